#include "wartool/commands/interrupt_watch.h"

#include <pthread.h>

#include <ctime>

namespace talvanor::wartool {

InterruptWatch::InterruptWatch() {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals_, &old_mask_);
  watcher_ = std::thread([this] {
    const timespec tick{0, 50'000'000};
    while (!ending_.load()) {
      if (sigtimedwait(&signals_, nullptr, &tick) > 0) interrupted_ = true;
    }
  });
}

InterruptWatch::~InterruptWatch() {
  ending_ = true;
  watcher_.join();
  // A signal that came after the watcher's last look is taken here, so that
  // it does not end the program once the signals are let through again.
  const timespec now{0, 0};
  while (sigtimedwait(&signals_, nullptr, &now) > 0) interrupted_ = true;
  pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
}

}  // namespace talvanor::wartool
