// ArmyFile::FromBytes on any bytes, and the round trip through ToBytes: the
// fields come back bit for bit and the designer's bytes between them are kept.
#include <bit>
#include <cstdlib>
#include <cstring>

#include "battle/rules/army_file.h"
#include "fuzz/fuzz_support.h"

using namespace talvanor;

namespace {

bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

bool SameFields(const ArmyFile& a, const ArmyFile& b) {
  for (int k = 0; k < kArmyCells; ++k)
    if (!SameBits(a.cells[k], b.cells[k])) return false;
  return a.author == b.author && SameBits(a.wins, b.wins) && SameBits(a.losses, b.losses);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  const ArmyFile army = ArmyFile::FromBytes(bytes);
  if (army.author.size() != static_cast<size_t>(kAuthorLength)) std::abort();
  const std::vector<uint8_t> saved = army.ToBytes();
  if (saved.size() != std::max(size, static_cast<size_t>(kArmyFileLength))) std::abort();
  // Unchanged fields save as the very bytes that were read.
  if (size >= static_cast<size_t>(kArmyFileLength) && std::memcmp(saved.data(), data, size) != 0) std::abort();
  if (!SameFields(army, ArmyFile::FromBytes(saved))) std::abort();
  return 0;
}
