// Reading and writing the options file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "common/options_file.h"
#include "tests/support/run_time_failure.h"
#include "tests/support/scoped_syscalls.h"
#include "tests/support/test_files.h"
#include "toolkit_fixture.h"

namespace {

using namespace toolkit_test;

class OptionsFile : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    menu::Chain().ProjectFileName.set("C:PLANT");
  }
  std::uintmax_t FileSize() { return std::filesystem::file_size(root_.path / "KESTRA.OPT"); }
  // OutputFileName as the options file holds it.
  std::string StoredOutputFileName() {
    std::array<uint8_t, 667> bytes{};
    machine::RecordFile file = machine::OpenRecordFile("KESTRA.OPT", 667);
    machine::ReadRecord(file, 1, bytes);
    machine::CloseRecordFile(file);
    return std::string(reinterpret_cast<const char*>(&bytes[112]), 10);
  }
};

TEST_F(OptionsFile, MissingOrWrongLengthFilesAreBuiltWithTheDefaults) {
  for (const int length : {-1, 0, 666, 668}) {
    std::filesystem::remove(root_.path / "KESTRA.OPT");
    if (length >= 0) WriteHostFile("KESTRA.OPT", std::string(length, '\x55'));
    common::OptionsRecord options{};
    common::ReadOptionsRecord(options);
    EXPECT_EQ(FileSize(), 667u) << length;
    EXPECT_EQ(options.CoverPageFlag, 2) << length;
    EXPECT_FLOAT_EQ(options.AxisMaxCurrent, 10000.0f) << length;
    for (int slot = 0; slot < 12; ++slot) {
      const int expected = slot < 10 ? slot + 1 : 1;
      EXPECT_EQ(options.CurvePen[slot], expected) << slot;
      EXPECT_EQ(options.CurveLineType[slot], expected) << slot;
    }
    EXPECT_EQ(std::string(options.SearchModel, 16), std::string(16, ' '));
    EXPECT_EQ(std::string(options.OutputFileName, 10), "C:PLANT   ");
    // The new file stores the project's name too.
    EXPECT_EQ(StoredOutputFileName(), "C:PLANT   ") << length;
  }
}

TEST_F(OptionsFile, OutputFileNameComesFromTheProjectOnEveryRead) {
  common::OptionsRecord options{};
  common::ReadOptionsRecord(options);
  options.LeftMargin = 7;
  std::memcpy(options.OutputFileName, "OTHER     ", 10);
  common::WriteOptionsRecord(options);
  // The stored record keeps the written name until the next write.
  EXPECT_EQ(StoredOutputFileName(), "OTHER     ");

  common::OptionsRecord again{};
  common::ReadOptionsRecord(again);
  EXPECT_EQ(again.LeftMargin, 7);
  EXPECT_EQ(std::string(again.OutputFileName, 10), "C:PLANT   ");
  EXPECT_EQ(FileSize(), 667u);
}

// A full disk while the options are saved: the run-time error, and the file
// keeps its old record whole (no short file, no temporary file left), and a
// temporary file left by a run that was ended is cleaned up by the next read.
TEST_F(OptionsFile, AFailedWriteKeepsTheOldFile) {
  common::OptionsRecord options{};
  common::ReadOptionsRecord(options);
  const std::string before = kestra_test::ReadText(root_.path / "KESTRA.OPT");
  options.LeftMargin = 9;
  {
    const kestra_test::ScopedSyscalls injected;
    // The disk takes the first 300 bytes of a file.
    injected.table().pwrite = [](int fd, const void* data, size_t size, off_t offset) -> ssize_t {
      if (offset >= 300) {
        errno = ENOSPC;
        return -1;
      }
      return ::pwrite(fd, data, std::min<size_t>(size, static_cast<size_t>(300 - offset)), offset);
    };
    EXPECT_EQ(kestra_test::RunTimeNumberOf([&] { common::WriteOptionsRecord(options); }), machine::kDiskFull);
  }
  EXPECT_TRUE(kestra_test::ReadText(root_.path / "KESTRA.OPT") == before);
  EXPECT_FALSE(std::filesystem::exists(root_.path / "KESTRA.$TM"));
  WriteHostFile("KESTRA.$TM", "HALF");
  common::ReadOptionsRecord(options);
  EXPECT_EQ(options.LeftMargin, 2);
  EXPECT_FALSE(std::filesystem::exists(root_.path / "KESTRA.$TM"));
}

// A protected options file is never replaced: the user is told that the
// settings are not saved and the program goes on with them.
TEST_F(OptionsFile, AReadOnlyOptionsFileIsKeptAndTheRunGoesOn) {
  common::OptionsRecord options{};
  common::ReadOptionsRecord(options);
  const std::string before = kestra_test::ReadText(root_.path / "KESTRA.OPT");
  std::filesystem::permissions(root_.path / "KESTRA.OPT", std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::group_read |
                                                              std::filesystem::perms::others_read);
  options.LeftMargin = 9;
  // The message waits for a key ...
  try {
    common::WriteOptionsRecord(options);
    ADD_FAILURE() << "the write went on without telling the user";
  } catch (const machine::ConsoleExhausted&) {
    EXPECT_NE(ScreenText().find("'KESTRA.OPT' IS READ-ONLY: THE SETTINGS ARE NOT SAVED.  PRESS ANY KEY: "),
              std::string::npos)
        << ScreenText();
  }
  // ... and after it the program goes on, the screen as it was.
  machine::LocalClearConsole();
  const std::string screen = ScreenText();
  machine::LocalQueueKey(machine::KeyPress{' ', 57, 0});
  EXPECT_EQ(kestra_test::RunTimeNumberOf([&] { common::WriteOptionsRecord(options); }), 0);
  EXPECT_EQ(ScreenText(), screen);
  EXPECT_TRUE(kestra_test::ReadText(root_.path / "KESTRA.OPT") == before);
  EXPECT_FALSE(std::filesystem::exists(root_.path / "KESTRA.$TM"));
}

}  // namespace
