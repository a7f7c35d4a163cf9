// The tournament organiser on its own fuzzed files: quorn.dat, quorn.cfg,
// results.dat, quorn.btl and quorn.nam (the input split at "\n--\n" in this
// order); the first byte of the input chooses the command it is run with, as
// trun.bat and the runner start it.
#include "fuzz/fuzz_support.h"
#include "tournament/quorn/quorn.h"

using namespace talvanor;

namespace {
constexpr const char* kCommands[] = {"CONTINUE", "RESULT 1 ALPHA.WAR BRAVO.WAR", "", "RESULT 3 CHARLIE.WAR ALPHA.WAR",
                                     "FIGHT 1 ALPHA.WAR BRAVO.WAR", "FIGHT 2 BRAVO.WAR ALPHA.WAR"};
constexpr size_t kCommandCount = sizeof kCommands / sizeof kCommands[0];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto parts = fuzz::SplitInput(fuzz::AsText(data + 1, size - 1), 5);
  const auto machine = fuzz::FreshMachine();
  const auto& dir = machine->files.directory();
  for (const char* army : {"alpha.war", "bravo.war", "charlie.war"}) fuzz::WriteFile(dir, army, "army");
  fuzz::WriteFile(dir, "quorn.dat", parts[0]);
  fuzz::WriteFile(dir, "quorn.cfg", parts[1]);
  if (!parts[2].empty()) fuzz::WriteFile(dir, "results.dat", parts[2]);
  if (!parts[3].empty()) fuzz::WriteFile(dir, "quorn.btl", parts[3]);
  if (!parts[4].empty()) fuzz::WriteFile(dir, "quorn.nam", parts[4]);
  machine->programs.Register("quorn", QuornMain);
  // A battle that names its south army the winner.
  machine->programs.Register("vostrel", [&](Machine& m) {
    const std::string tail = m.CommandTail();
    fuzz::WriteFile(dir, "results.dat", tail.substr(0, tail.find(' ')) + "\r\n");
  });
  fuzz::AsProgram([&] { RunProgramChain(*machine, "quorn", kCommands[data[0] % kCommandCount]); });
  return 0;
}
