// Time in periods of the PC timer's input clock (1193182 Hz). A real clock
// follows the wall clock; a virtual clock (TALVANOR_FAST) moves only when the
// program waits, so waits and tones keep their order but take no real time.
#pragma once

#include <cstdint>

namespace talvanor {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t NowPit() const = 0;
  // Lets time pass until `pit`. The caller keeps the back-end alive while waiting
  // (Machine::SleepUntil), so a real clock only sleeps a short slice per call.
  virtual void SleepUntil(int64_t pit) = 0;
  virtual bool is_virtual() const = 0;
  // Seconds since midnight with hundredths, as a 32-bit float.
  virtual float SecondsSinceMidnight() const;
};

class RealClock final : public Clock {
 public:
  RealClock();
  int64_t NowPit() const override;
  void SleepUntil(int64_t pit) override;
  bool is_virtual() const override { return false; }

 private:
  int64_t origin_ns_;
};

class VirtualClock final : public Clock {
 public:
  int64_t NowPit() const override { return now_; }
  void SleepUntil(int64_t pit) override {
    if (pit > now_) now_ = pit;
  }
  void Advance(int64_t pit) { now_ += pit; }
  bool is_virtual() const override { return true; }

 private:
  int64_t now_ = 0;
};

}  // namespace talvanor
