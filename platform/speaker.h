// The PC speaker's tone queue. Tones are timed in steps of 2048 timer periods;
// a tone of t ticks lasts k + floor(k / 2) steps with k = round(22 t).
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace talvanor {

struct Tone {
  int64_t start_pit;
  int64_t end_pit;
  int freq_hz;     // 0: silence
  int64_t number;  // counts the tones queued, from 0
};

class Speaker {
 public:
  // Length of a tone of `ticks` clock ticks, in timer periods.
  static int64_t ToneLengthPit(float ticks);

  // The queueing rule without the wait: given the time now, the time until
  // which the caller must first wait (now if no wait is needed).
  int64_t ReadyAtPit(int64_t now_pit) const;
  // Queues a tone starting when the one before it ends (or now). A length of
  // 0 stops the sound at once and empties the queue.
  void Queue(int64_t now_pit, int freq_hz, int64_t length_pit);

  // The tones that overlap [from, to), for the audio back-end (thread-safe).
  std::vector<Tone> TonesBetween(int64_t from_pit, int64_t to_pit) const;
  // The tones still held whose number is `number` or later, in order (thread-safe).
  std::vector<Tone> TonesFrom(int64_t number) const;
  // Drops tones that ended before `pit`.
  void Forget(int64_t pit);
  int64_t queue_end_pit() const;

 private:
  mutable std::mutex mutex_;
  std::deque<Tone> tones_;
  int64_t queue_end_pit_ = 0;
  int64_t next_number_ = 0;
};

}  // namespace talvanor
