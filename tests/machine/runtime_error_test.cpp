// The run-time error screen: the line it prints for known and unknown
// failure numbers, and the end of the program that it brings.
#include "common/runtime_error.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <new>
#include <string>

#include "machine/machine.h"

namespace {

// Each case is run in order: a number outside the table keeps the text that
// the last known number set.
TEST(RunTimeErrorScreen, LineOfEachNumber) {
  struct Case {
    int number;
    const char* line;
  };
  const Case cases[] = {
      {53, "Error:   53 -File Not Found Occurred!"},
      {61, "Error:   61 -Disk Full Occurred!"},
      {3, "Error:   3 -Disk Full Occurred!"},
      {-7, "Error:  -7 -Disk Full Occurred!"},
      {88, "Error:   88 -Database Needs Repair Occurred!"},
      {1000, "Error:   1000 -Database Needs Repair Occurred!"},
  };
  for (const Case& c : cases) EXPECT_EQ(common::RunTimeErrorLine(c.number), c.line) << c.number;
}

// Without a host the line goes to standard output too; the death tests send
// that to standard error, where they read it.  The "threadsafe" style starts
// the test afresh, so the failure text starts empty.
TEST(RunTimeErrorScreen, AnUnknownFirstNumberPrintsAnEmptyText) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        common::HandleRunTimeError(3);
      },
      testing::ExitedWithCode(3), "Error:   3 - Occurred!");
}

TEST(RunTimeErrorScreen, DiskFullEndsTheProgramBeforeAnythingElseRuns) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        common::RunMenuProgram([] {
          machine::RaiseRunTimeError(machine::kDiskFull);
          machine::EndProgram(0);
        });
        machine::EndProgram(0);
      },
      testing::ExitedWithCode(61), "Error:   61 -Disk Full Occurred!");
}

// Exceptions of the language's library end on the same screen, not in an
// abort.
TEST(RunTimeErrorScreen, LibraryExceptionsEndOnTheScreen) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        common::RunMenuProgram([] { (void)std::string("PLANT").substr(9); });
      },
      testing::ExitedWithCode(9), "Error:   9 -Subscript Out of Range Occurred!");
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        common::RunMenuProgram([] { throw std::bad_alloc(); });
      },
      testing::ExitedWithCode(7), "Error:   7 -Out of Memory Occurred!");
}

}  // namespace
