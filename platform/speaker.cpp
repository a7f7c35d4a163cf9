#include "platform/speaker.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/types.h"

namespace talvanor {

int64_t Speaker::ToneLengthPit(float ticks) {
  // Far beyond any tone a program plays; keeps the arithmetic in range.
  const double bounded = std::clamp(static_cast<double>(ticks), 0.0, 1e9);
  const int64_t k = std::llround(22.0 * bounded);
  return (k + k / 2) * kPitPerToneStep;
}

int64_t Speaker::ReadyAtPit(int64_t now_pit) const {
  std::lock_guard lock(mutex_);
  // The tone before may still have one step to play when the next is queued.
  return std::max(now_pit, queue_end_pit_ - kPitPerToneStep);
}

void Speaker::Queue(int64_t now_pit, int freq_hz, int64_t length_pit) {
  std::lock_guard lock(mutex_);
  if (length_pit <= 0) {
    // Stops the sound at once: cut a sounding tone short, drop the rest.
    while (!tones_.empty() && tones_.back().start_pit >= now_pit) tones_.pop_back();
    if (!tones_.empty() && tones_.back().end_pit > now_pit) tones_.back().end_pit = now_pit;
    queue_end_pit_ = now_pit;
    return;
  }
  const int64_t start = std::max(now_pit, queue_end_pit_);
  tones_.push_back({start, start + length_pit, freq_hz, next_number_++});
  queue_end_pit_ = start + length_pit;
}

std::vector<Tone> Speaker::TonesBetween(int64_t from_pit, int64_t to_pit) const {
  std::lock_guard lock(mutex_);
  std::vector<Tone> found;
  for (const Tone& tone : tones_)
    if (tone.start_pit < to_pit && tone.end_pit > from_pit) found.push_back(tone);
  return found;
}

std::vector<Tone> Speaker::TonesFrom(int64_t number) const {
  std::lock_guard lock(mutex_);
  // Numbers rise along the queue: the wanted tones are at its end.
  auto first = tones_.end();
  while (first != tones_.begin() && std::prev(first)->number >= number) --first;
  return {first, tones_.end()};
}

void Speaker::Forget(int64_t pit) {
  std::lock_guard lock(mutex_);
  while (!tones_.empty() && tones_.front().end_pit < pit) tones_.pop_front();
}

int64_t Speaker::queue_end_pit() const {
  std::lock_guard lock(mutex_);
  return queue_end_pit_;
}

}  // namespace talvanor
