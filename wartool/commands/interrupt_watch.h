// Ctrl+C (SIGINT) and SIGTERM as a question a long computation can ask
// between steps, instead of the end of the program: while a watch lives, the
// signals are held for a thread of its own, which only notes them.
#pragma once

#include <atomic>
#include <csignal>
#include <thread>

namespace talvanor::wartool {

class InterruptWatch {
 public:
  // Must be made before any other thread starts, so that every thread holds
  // the signals back.
  InterruptWatch();
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  bool interrupted() const { return interrupted_.load(); }

 private:
  sigset_t signals_;
  sigset_t old_mask_;
  std::atomic<bool> interrupted_{false};
  std::atomic<bool> ending_{false};
  std::thread watcher_;
};

}  // namespace talvanor::wartool
