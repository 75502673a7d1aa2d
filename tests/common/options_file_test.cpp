// Reading and writing the options file.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "common/options_file.h"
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

}  // namespace
