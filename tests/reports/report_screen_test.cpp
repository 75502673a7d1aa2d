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
#include <sstream>
#include <string>

#include "common/options_record.h"
#include "project/project_file.h"
#include "tests/support/host_run.h"
#include "tests/support/test_directory.h"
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
  void SetUp() override { WriteProject(""); }

  // The fixture project with `comment` as its project comment.
  void WriteProject(std::string_view comment) {
    std::filesystem::create_directories(dir_.path / "data");
    std::filesystem::create_directories(dir_.path / "programs");
    std::ofstream project(dir_.path / "data" / "PLANT.KPJ", std::ios::binary);
    std::array<uint8_t, project::kProjectRecordLength> bytes{};
    project::GeneralProjectRecord general = project::NewGeneralProjectRecord("01-02-2030", "D:\\");
    SetField(general.ProjectName, "PLANT NORTH");
    SetField(general.ProjectComment, comment);
    project::EncodeGeneralProjectRecord(general, bytes);
    project.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (int r = 2; r <= 4; ++r) {
      project::EncodeCoverPageRecord(project::NewCoverPageRecord(), bytes);
      project.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    project::EncodeDrawingRecord(project::NewDrawingRecord(1), bytes);
    project.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

  void WriteOptions(const common::OptionsRecord& options) {
    std::array<uint8_t, common::kOptionsRecordLength> bytes{};
    common::EncodeOptionsRecord(options, bytes);
    std::ofstream(dir_.path / "KESTRA.OPT", std::ios::binary)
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
    std::ofstream(dir_.path / "run.keys") << script;
    const kestra_test::HostRun run = kestra_test::RunKestra(
        dir_.path, kestra_test::HeadlessScript(dir_.path / "run.keys", dir_.path,
                                               {"--drive", "D=" + (dir_.path / "data").string(), "--drive",
                                                "K=" + (dir_.path / "programs").string(), "--project", "D:\\PLANT",
                                                "--", "kestra3"}));
    log_ = run.Log();
    return run.status;
  }

  kestra_test::TestDirectory dir_{"kestra-report-screens"};
  std::string log_;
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
  EXPECT_EQ(status, 0) << log_;
  const std::string report = ReadText(dir_.path / "KESTRA.RPT");
  EXPECT_NE(report.find("\r\nPROJECT NAME:"), std::string::npos);  // no margin on the screen
  EXPECT_EQ(report.back(), '\x0C');
}

TEST_F(ReportScreens, ViewerShowsTheWholeFileAndNoLineForTheClosingFormFeed) {
  // A byte 26 in the comment must not end the report on the screen.
  WriteProject("BEFORE\x1A" "AFTER");
  common::OptionsRecord o = NoReports();
  o.GeneralDataReportFlag = 1;
  o.OutputDestination = 1;
  WriteOptions(o);
  const int status = RunScript(
      "expect LINES 1-21 OF 27\n"
      "key End\n"
      "expect AFTER\n"
      "expect NUMBER OF DRAWINGS:     1\n"
      "expect LINES 7-27 OF 27\n"
      "key Esc\n"
      "expect ** FILE 'KESTRA1.EXE' IS MISSING! **\n"
      "key Esc\n"
      "end\n");
  EXPECT_EQ(status, 0) << log_;
  // 27 lines ended by CR LF, then the closing form feed alone.
  const std::string report = ReadText(dir_.path / "KESTRA.RPT");
  size_t lines = 0;
  for (size_t at = report.find("\r\n"); at != std::string::npos; at = report.find("\r\n", at + 1)) ++lines;
  EXPECT_EQ(lines, 27u);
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
  EXPECT_EQ(status, 0) << log_;
  // The output was opened all the same: the project's name + ".RPT", empty.
  ASSERT_TRUE(std::filesystem::exists(dir_.path / "data" / "PLANT.RPT"));
  EXPECT_EQ(std::filesystem::file_size(dir_.path / "data" / "PLANT.RPT"), 0u);
}

// A printer that takes nothing never hangs the report: after the port
// time-out the run-time error screen names Device Timeout and the program
// ends, the printer command with it.
TEST_F(ReportScreens, APrinterThatNeverReadsEndsWithDeviceTimeout) {
  common::OptionsRecord o = NoReports();
  o.GeneralDataReportFlag = 1;
  o.OutputDestination = 2;
  o.OutputPort = 1;
  WriteOptions(o);
  std::ofstream(dir_.path / "kestra.ini") << "[ports]\nLPT1 = command:sleep 1000\ntimeout = 1\n";
  const int status = RunScript(
      "expect 24 -Device Timeout Occurred\n"
      "end\n");
  EXPECT_EQ(status, 0) << log_;
}

}  // namespace
