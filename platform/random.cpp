#include "platform/random.h"

#include <bit>

namespace talvanor {

float Rng::RandomOf(float n) {
  if (n == 0) return static_cast<float>(state_) * (1.0f / 16777216.0f);
  if (n < 0) {
    // A negative argument restarts the sequence from the bits of the number.
    const uint32_t b = std::bit_cast<uint32_t>(n);
    set_state((b & 0xFFFFu) + ((b >> 16 & 0xFFu) << 16) + (b >> 24));
  }
  return Random();
}

void Rng::SeedRandom(double x) {
  const uint64_t bits = std::bit_cast<uint64_t>(x);
  const uint32_t w3 = bits >> 48 & 0xFFFFu;
  const uint32_t w2 = bits >> 32 & 0xFFFFu;
  state_ = (state_ & 0xFFu) | ((w3 ^ w2) << 8);
}

}  // namespace talvanor
