#include "wartool/commands/interrupt_watch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace talvanor::wartool {
namespace {

bool BecomesTrue(const InterruptWatch& watch) {
  for (int i = 0; i < 200 && !watch.interrupted(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return watch.interrupted();
}

// The program survives the signals and the watch notes them; afterwards the
// signals are handled as before.
TEST(InterruptWatchTest, NotesCtrlCAndTermInsteadOfEnding) {
  for (int signal : {SIGINT, SIGTERM}) {
    InterruptWatch watch;
    EXPECT_FALSE(watch.interrupted());
    ASSERT_EQ(kill(getpid(), signal), 0);
    EXPECT_TRUE(BecomesTrue(watch)) << signal;
  }
  sigset_t mask;
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  EXPECT_FALSE(sigismember(&mask, SIGINT));
  EXPECT_FALSE(sigismember(&mask, SIGTERM));
}

}  // namespace
}  // namespace talvanor::wartool
