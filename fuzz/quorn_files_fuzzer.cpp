// The tournament organiser on its own fuzzed files: quorn.dat, quorn.cfg and
// results.dat (the input split at "\n--\n" in this order); the first byte of
// the input chooses the command it is run with, as trun.bat and the runner
// start it.
#include "fuzz/fuzz_support.h"
#include "tournament/quorn/quorn.h"

using namespace talvanor;

namespace {
constexpr const char* kCommands[] = {"CONTINUE", "RESULT 1 ALPHA.WAR BRAVO.WAR", "", "RESULT 3 CHARLIE.WAR ALPHA.WAR"};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto parts = fuzz::SplitInput(fuzz::AsText(data + 1, size - 1), 3);
  const auto machine = fuzz::FreshMachine();
  const auto& dir = machine->files.directory();
  for (const char* army : {"alpha.war", "bravo.war", "charlie.war"}) fuzz::WriteFile(dir, army, "army");
  fuzz::WriteFile(dir, "quorn.dat", parts[0]);
  fuzz::WriteFile(dir, "quorn.cfg", parts[1]);
  if (!parts[2].empty()) fuzz::WriteFile(dir, "results.dat", parts[2]);
  machine->programs.Register("quorn", QuornMain);
  fuzz::AsProgram([&] { RunProgramChain(*machine, "quorn", kCommands[data[0] & 3]); });
  return 0;
}
