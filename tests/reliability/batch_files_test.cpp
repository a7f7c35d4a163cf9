// Batch files are outside input too: a trun.bat damaged or written by hand
// may run itself. Every command line ends after a bounded number of batch
// files, also when a batch file runs itself several times over (which once
// made the work grow as 3 to the power of the nesting depth).
#include <gtest/gtest.h>

#include "platform/programs.h"
#include "tests/support/test_support.h"

namespace talvanor {
namespace {

TEST(SelfRunningBatchTest, EndsAfterABoundedNumberOfBatchFiles) {
  struct Case {
    const char* name;
    const char* batch;
  };
  const Case kCases[] = {
      {"runs itself once", "count\r\nloop.bat\r\n"},
      {"runs itself three times", "count\r\nloop.bat\r\nloop.bat\r\nloop\r\n"},
      {"runs itself by its short name", "count\r\nloop\r\nloop\r\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    testing::ScratchDir dir;
    dir.Write("loop.bat", c.batch);
    MachineOptions options;
    options.external_programs = false;
    auto machine = Machine::ForTest(dir.path(), options);
    int runs = 0;
    machine->programs.Register("count", [&](Machine&) { ++runs; });
    machine->RunCommand("loop.bat");
    EXPECT_EQ(runs, 16);
  }
}

}  // namespace
}  // namespace talvanor
