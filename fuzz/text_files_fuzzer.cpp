// The text files the programs read item by item (snd.dat, final.dat,
// warlist.dat): the first byte chooses the file and the reads, the rest is
// the file. Reading stops at the first DosError ("Input past end of file").
#include "fuzz/fuzz_support.h"
#include "platform/number_format.h"

using namespace talvanor;

namespace {
constexpr const char* kNames[] = {"snd.dat", "final.dat", "warlist.dat", "results.dat"};
constexpr int kMaxReads = 64;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t plan = data[0];
  static DosFiles files(fuzz::ScratchPath());
  const std::string name = kNames[plan & 3];
  fuzz::WriteFile(files.directory(), name, fuzz::AsText(data + 1, size - 1));
  fuzz::AsProgram([&] {
    files.OpenForReading(name, 1);
    if (files.FileLength(1) != static_cast<int64_t>(size - 1)) std::abort();
    for (int k = 0; k < kMaxReads && !files.AtEnd(1); ++k) {
      // Two bits of the plan per read, as the programs mix them.
      switch ((plan >> (2 + 2 * (k % 3))) & 3) {
        case 0: FormatNumber(files.ReadNumber(1)); break;
        case 1: files.ReadText(1); break;
        case 2: files.ReadLine(1); break;
        default: FormatNumber(files.ReadNumber(1)); break;
      }
    }
  });
  files.CloseAll();
  return 0;
}
