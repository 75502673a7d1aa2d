// Screens of the report program under the headless host: a fixture project
// on drive D:, the options file in the working directory (drive C:), and the
// program drive K: mapped to an empty directory, so that the hand-over at the
// end meets the missing-file prompt naming the program it would start.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "common/options_record.h"
#include "project/project_file.h"
#include "tests/support/test_files.h"

namespace {

template <size_t N>
void SetField(char (&field)[N], std::string_view text) {
  std::memset(field, ' ', N);
  std::memcpy(field, text.data(), std::min(N, text.size()));
}

using kestra_test::ReadText;

class ReportScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("kestra-report-screens-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_ / "data");
    std::filesystem::create_directories(dir_ / "programs");
    std::ofstream project(dir_ / "data" / "PLANT.KPJ", std::ios::binary);
    std::array<uint8_t, project::kProjectRecordLength> bytes{};
    project::GeneralProjectRecord general = project::NewGeneralProjectRecord("01-02-2030", "D:\\");
    SetField(general.ProjectName, "PLANT NORTH");
    project::EncodeGeneralProjectRecord(general, bytes);
    project.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (int r = 2; r <= 4; ++r) {
      project::EncodeCoverPageRecord(project::NewCoverPageRecord(), bytes);
      project.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    project::EncodeDrawingRecord(project::NewDrawingRecord(1), bytes);
    project.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  void TearDown() override {
    std::error_code ignored;
    if (dir_.string().rfind("/tmp/", 0) == 0) std::filesystem::remove_all(dir_, ignored);
  }

  void WriteOptions(const common::OptionsRecord& options) {
    std::array<uint8_t, common::kOptionsRecordLength> bytes{};
    common::EncodeOptionsRecord(options, bytes);
    std::ofstream(dir_ / "KESTRA.OPT", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  static common::OptionsRecord NoReports() {
    common::OptionsRecord o = common::DefaultOptionsRecord();
    o.CoverPageFlag = o.GeneralDataReportFlag = o.DrawingDataReportFlag = 2;
    o.DeviceSettingsReportFlag = o.LibraryReportFlag = o.PlotAfterReportsFlag = 2;
    o.FirstPageNumber = 1;
    return o;
  }

  // Runs kestra3 with the script; the exit status of kestra.
  int RunScript(const std::string& script) {
    std::ofstream(dir_ / "run.keys") << script;
    const std::string command = "cd '" + dir_.string() + "' && '" KESTRA_PROGRAM_DIR "/kestra' --headless --script '" +
                                (dir_ / "run.keys").string() + "' --snapshots '" + dir_.string() + "' --drive 'D=" +
                                (dir_ / "data").string() + "' --drive 'K=" + (dir_ / "programs").string() +
                                "' --project 'D:\\PLANT' -- kestra3 > '" + (dir_ / "log.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::filesystem::path dir_;
};

TEST_F(ReportScreens, ScreenReportInViewerThenMasterMenu) {
  common::OptionsRecord o = NoReports();
  o.GeneralDataReportFlag = 1;
  o.OutputDestination = 1;
  o.LeftMargin = 4;
  WriteOptions(o);
  const int status = RunScript(
      "expect OUTPUT REPORTS\n"
      "expect PROJECT NAME:           PLANT NORTH\n"
      "expect LINES 1-21 OF\n"
      "key PgDn\n"
      "expect-not LINES 1-21 OF\n"
      "key Home\n"
      "expect LINES 1-21 OF\n"
      "key Esc\n"
      "expect ** FILE 'KESTRA1.EXE' IS MISSING! **\n"
      "key Esc\n"
      "end\n");
  EXPECT_EQ(status, 0) << ReadText(dir_ / "log.txt");
  const std::string report = ReadText(dir_ / "KESTRA.RPT");
  EXPECT_NE(report.find("\r\nPROJECT NAME:"), std::string::npos);  // no margin on the screen
  EXPECT_EQ(report.back(), '\x0C');
}

TEST_F(ReportScreens, NothingPrintedStillGoesToHardcopy) {
  common::OptionsRecord o = NoReports();
  o.PlotAfterReportsFlag = 1;
  o.OutputDestination = 3;
  WriteOptions(o);
  const int status = RunScript(
      "expect ** FILE 'KESTRA4.EXE' IS MISSING! **\n"
      "key Esc\n"
      "end\n");
  EXPECT_EQ(status, 0) << ReadText(dir_ / "log.txt");
  // The output was opened all the same: the project's name + ".RPT", empty.
  ASSERT_TRUE(std::filesystem::exists(dir_ / "data" / "PLANT.RPT"));
  EXPECT_EQ(std::filesystem::file_size(dir_ / "data" / "PLANT.RPT"), 0u);
}

}  // namespace
