// The command interpreter on a fuzzed command line and a fuzzed batch file
// (the input split at "\n--\n": the line, then trun.bat, then tstats.dat). The
// game's programs are stubs; no executable can be started.
#include "fuzz/fuzz_support.h"
#include "platform/programs.h"

using namespace talvanor;

namespace {

void RegisterStubs(Machine& m) {
  m.programs.Register("vostrel", [](Machine& m) { m.files.Exists("results.dat"); });
  m.programs.Register("drelmoot", [](Machine& m) { m.RunProgram("vostrel"); });
  m.programs.Register("quorn", [](Machine& m) { m.EndProgram(static_cast<int>(m.CommandTail().size())); });
  m.programs.Register("design", [](Machine&) { throw DosError("File not found"); });
  m.programs.Register("doc", [](Machine& m) { m.screen.PrintText(m.CommandTail(), true); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::SplitInput(fuzz::AsText(data, size), 3);
  const auto machine = fuzz::FreshMachine();
  RegisterStubs(*machine);
  fuzz::WriteFile(machine->files.directory(), "trun.bat", parts[1]);
  fuzz::WriteFile(machine->files.directory(), "tstats.dat", parts[2]);
  fuzz::WriteFile(machine->files.directory(), "alpha.war", "army");
  fuzz::AsProgram([&] { machine->RunCommand(parts[0]); });
  return 0;
}
