// The report run in-process: a fixture project on drive D:, the options set
// in memory, keys on the local console; the report file's bytes are checked.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/options_record.h"
#include "curvedb/curve_file.h"
#include "machine/machine.h"
#include "menu/chain_block.h"
#include "project/project_file.h"
#include "reports/report_output.h"
#include "reports/report_run.h"
#include "tests/support/test_directory.h"
#include "tests/support/fresh_machine.h"

namespace {

// Pads with blanks and cuts what does not fit, as fixed-width record fields need; an empty text
// clears the field.
template <size_t N>
void SetField(char (&field)[N], std::string_view text) {
  std::memset(field, ' ', N);
  std::memcpy(field, text.data(), std::min(N, text.size()));
}

// The search goes on one character after each hit, so overlapping hits count too: "XX" is found
// twice in "XXX".
size_t Count(const std::string& text, std::string_view what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// RunReports works on state shared by the whole process: the run object, the chain block and the
// machine. SetUp therefore puts all of it into a known state, and a test only changes the options
// it is about before it starts the run.
class ReportRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This comes first because the paths on D: used below need the drive mapped to the test
    // directory.
    kestra_test::ResetFreshMachine({{'D', root_.path}}, 'D');
    menu::ChainBlock& chain = menu::Chain();
    chain.ProjectPath.set("D:\\PLANT");
    // The report takes its name from this member when no output file name is given, so D:PLANT
    // leads to D:PLANT.RPT.
    chain.ProjectFileName.set("D:PLANT");
    WriteProject();
    reports::ReportRun& run = reports::Run();
    // Run() hands out the same object in each test, so options and handles of an earlier test
    // would otherwise carry over.
    run = reports::ReportRun{};
    // WriteProject has to come before this, since the general record is read from the file right
    // away. The handle stays open for the run and is closed in TearDown.
    run.project_file = machine::OpenRecordFile("D:\\PLANT.KPJ", project::kProjectRecordLength);
    std::array<uint8_t, project::kProjectRecordLength> bytes{};
    machine::ReadRecord(run.project_file, 1, bytes);
    run.general = project::DecodeGeneralProjectRecord(bytes);
    common::OptionsRecord& o = run.options;
    o = common::DefaultOptionsRecord();
    // A flag of 2 leaves the report out; each test switches on what it needs with 1.
    o.CoverPageFlag = o.GeneralDataReportFlag = o.DrawingDataReportFlag = 2;
    o.DeviceSettingsReportFlag = o.LibraryReportFlag = o.PlotAfterReportsFlag = 2;
    // Destination 3 writes to a file, here OUT.RPT in the test directory.
    o.OutputDestination = 3;
    o.FirstPageNumber = 1;
    // This margin is the 3 in the column counts of the tests below.
    o.LeftMargin = 3;
    SetField(o.OutputFileName, "OUT");
  }
  void TearDown() override {
    reports::ReportRun& run = reports::Run();
    // Checks the descriptor first, so that a handle that is not open is not closed.
    if (run.project_file.fd >= 0) machine::CloseRecordFile(run.project_file);
    machine::LocalClearConsole();
  }

  // A project of two drawings: drawing 1 holds one fuse of FUSES.CRV.
  void WriteProject() {
    machine::RecordFile file = machine::OpenRecordFile("D:\\PLANT.KPJ", project::kProjectRecordLength);
    std::array<uint8_t, project::kProjectRecordLength> bytes{};
    project::GeneralProjectRecord general = project::NewGeneralProjectRecord("01-02-2030", "D:\\");
    SetField(general.ProjectName, "PLANT NORTH");
    project::EncodeGeneralProjectRecord(general, bytes);
    machine::WriteRecord(file, 1, bytes);
    // Records 2 to 4 are the cover pages; only the first has text, in its first line.
    for (int r = 2; r <= 4; ++r) {
      project::CoverPageRecord cover = project::NewCoverPageRecord();
      if (r == 2) SetField(cover.CoverLines[0], "COVER TITLE");
      // The same buffer serves every record, so each one is encoded and written before the next is
      // built.
      project::EncodeCoverPageRecord(cover, bytes);
      machine::WriteRecord(file, r, bytes);
    }
    // Drawing d is stored in record d + 4, so the two drawings take records 5 and 6.
    for (int d = 1; d <= 2; ++d) {
      project::DrawingRecord drawing = project::NewDrawingRecord(d);
      if (d == 1) {
        project::DeviceSlot& slot = drawing.Slot[0];
        SetField(slot.CurveFileName, "FUSES");
        SetField(slot.DeviceId, "JKS-100");
        // Must match the record written to FUSES.CRV below; the detailed drawing report finds the
        // manufacturer through it.
        slot.CurveRecordNumber = 4;
        slot.DeviceType = curvedb::kFuse;
      }
      project::EncodeDrawingRecord(drawing, bytes);
      machine::WriteRecord(file, d + 4, bytes);
    }
    machine::CloseRecordFile(file);
    curvedb::CreateCurveDatabase("D:\\FUSES.CRV");
    curvedb::CurveDatabase db = curvedb::OpenCurveDatabase("D:\\FUSES.CRV");
    curvedb::DeviceRecord device = curvedb::ReadDevice(db, 4);
    SetField(device.Model, "JKS-100");
    // Sixteen characters, a full manufacturer field, so that the report lines are tested at their
    // longest.
    SetField(device.Manufacturer, "MAKER ONE COMPNY");
    SetField(device.Comment, std::string(34, 'C'));  // makes the longest detail line
    curvedb::WriteDevice(db, 4, device);
    // The database is left here so that the run can open it by itself.
    curvedb::LeaveCurveDatabase(db);
  }

  std::string HostText(std::string_view name) const { return root_.Read(std::string(name)); }

  kestra_test::TestDirectory root_{"kestra-reports"};
};

TEST_F(ReportRunTest, NoReportSelectedCreatesEmptyFile) {
  reports::RunReports();
  EXPECT_TRUE(std::filesystem::exists(root_.path / "OUT.RPT"));
  // An empty file also means no header and no closing form feed.
  EXPECT_EQ(HostText("OUT.RPT"), "");
}

TEST_F(ReportRunTest, CoverPageThenFullHeader) {
  reports::ReportRun& run = reports::Run();
  run.options.CoverPageFlag = 1;
  run.options.GeneralDataReportFlag = 1;
  run.options.FirstPageNumber = 5;
  reports::RunReports();
  const std::string text = HostText("OUT.RPT");
  const std::string margin(3, ' ');
  // 60 cover lines of 78 characters after the margin; the last one is not
  // ended, the form feed follows it directly.
  const std::string first = margin + "  " + "COVER TITLE" + std::string(65, ' ') + "\r\n";
  ASSERT_EQ(text.substr(0, first.size()), first);
  const std::string blank_cover = margin + std::string(78, ' ');
  // A cover line takes 3 + 78 = 81 characters. Sixty of them with 59 line ends make 4860 + 118 =
  // 4978, the position of the form feed.
  const size_t cover_end = 60 * blank_cover.size() + 59 * 2;
  EXPECT_EQ(text.substr(cover_end - blank_cover.size(), blank_cover.size() + 1), blank_cover + "\x0C");
  // The next report opens with the full header as page 5, no form feed.
  const std::string after = text.substr(cover_end + 1);
  // The cover page does not use up a page number, so the first page after it carries the starting
  // number 5. The line is 3 + 78 characters and its line end, 83 in all, which is where the next
  // check looks.
  EXPECT_EQ(after.substr(0, 3 + 78 + 2), margin + std::string(72, ' ') + "PAGE 5\r\n");
  EXPECT_EQ(after.substr(83, 2), "\r\n");  // blank lines carry no margin
  EXPECT_NE(after.find(margin + "PROJECT NAME:           PLANT NORTH\r\n"), std::string::npos);
  EXPECT_EQ(Count(text, "\x0C"), 2u);  // the cover's and the run's closing one
  EXPECT_EQ(text.back(), '\x0C');
  // The page counter is not written back.
  EXPECT_EQ(run.options.FirstPageNumber, 5);
}

TEST_F(ReportRunTest, DrawingAndLibraryReports) {
  reports::ReportRun& run = reports::Run();
  run.options.DrawingDataReportFlag = 1;
  run.options.DeviceSettingsReportFlag = 1;
  run.options.LibraryReportFlag = 1;
  run.options.LibraryReportKind = 1;
  // Selects drawing 1, the one that holds the fuse.
  run.options.DrawingSelection[0] = 1;
  SetField(run.options.LibraryReportDatabase, "FUSES");
  // Blank bounds on both sides take every model in the database.
  SetField(run.options.LibraryLowModel, "");
  SetField(run.options.LibraryHighModel, "");
  reports::RunReports();
  const std::string text = HostText("OUT.RPT");
  EXPECT_NE(text.find("DRAWING SUMMARY REPORT:"), std::string::npos);
  // Later reports start with a form feed and the continuation header.
  EXPECT_NE(text.find("\x0C   ****** SELECTIVE COORDINATION PROGRAM BY "), std::string::npos);
  EXPECT_NE(text.find(std::string(26, '*') + " DETAILED DRAWING REPORT "), std::string::npos);
  EXPECT_NE(text.find("MANUFACTURER: MAKER ONE"), std::string::npos);
  EXPECT_NE(text.find(" DEVICE LIBRARY DATA SUMMARY REPORT: (FUSES.CRV) "), std::string::npos);
  EXPECT_NE(text.find("JKS-100        MAKER ONE"), std::string::npos);
  // The extra 1 allows for a form feed, which stands in front of the margin on the first line of a
  // later page.
  for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    EXPECT_LE(end - at, 3u + 1u + 78u) << text.substr(at, end - at);
}

TEST_F(ReportRunTest, MissingLibraryDatabaseIsReported) {
  reports::ReportRun& run = reports::Run();
  run.options.LibraryReportFlag = 1;
  // A database that is not there must give a line in the report and let the run finish.
  SetField(run.options.LibraryReportDatabase, "NOSUCH");
  reports::RunReports();
  EXPECT_NE(HostText("OUT.RPT").find("** CURVE DATABASE FILE 'NOSUCH.CRV' IS MISSING! **"), std::string::npos);
}

TEST_F(ReportRunTest, EscapeStopsTheRun) {
  reports::ReportRun& run = reports::Run();
  run.options.GeneralDataReportFlag = 1;
  run.options.DrawingDataReportFlag = 1;
  // The key is queued beforehand because RunReports does not return until the run is over. 27 is
  // Esc.
  machine::LocalQueueKey({27, 0, 0});
  reports::RunReports();
  const std::string text = HostText("OUT.RPT");
  EXPECT_NE(text.find("PROJECT NAME:"), std::string::npos);  // the first line stays
  EXPECT_EQ(text.find("DRAWING SUMMARY"), std::string::npos);
  // A run that reaches its end closes with a form feed; a stopped one must not.
  EXPECT_EQ(Count(text, "\x0C"), 0u);
}

TEST_F(ReportRunTest, PageBreakAfterFiftySevenLines) {
  int status = reports::kKindGeneralData;
  int count = 0;
  // The paging functions are called directly here, without RunReports, so the test opens the
  // output and sets the flag itself.
  reports::Run().output = machine::OpenChannel("D:\\PAGES.RPT");
  reports::Run().output_open = true;
  reports::PrintPageHeader(status, "", count);
  EXPECT_EQ(count, 10);
  // The count stands at 10 after the header, and 47 more lines bring it to 57. That last line
  // triggers the new page, whose five header lines are then the whole count.
  for (int i = 0; i < 47; ++i) reports::ReportLine(status, count, "X");
  EXPECT_EQ(count, 5);  // a continuation header was written
  // With this value the counter must stay as it is and no page may start; the single form feed
  // counted at the end confirms it.
  count = reports::kPagingOff;
  reports::NextLineCheckPage(status, "", count);
  EXPECT_EQ(count, reports::kPagingOff);
  // Closed before the file is read back, and the flag follows so that the shared run object
  // matches.
  machine::CloseChannel(reports::Run().output);
  reports::Run().output_open = false;
  EXPECT_EQ(Count(HostText("PAGES.RPT"), "\x0C"), 1u);
}

TEST_F(ReportRunTest, PortsAndPrinterNotReady) {
  reports::ReportRun& run = reports::Run();
  run.options.GeneralDataReportFlag = 1;
  run.options.OutputDestination = 2;
  run.options.OutputPort = 5;
  // Port 5 is COM2, and the array counts from 0, hence index 1.
  machine::PortTarget& com2 = machine::Memory().ports.com[1];
  com2.kind = machine::PortKind::kFile;
  std::snprintf(com2.target, sizeof com2.target, "%s", (root_.path / "serial.out").c_str());
  reports::RunReports();
  const std::string serial = HostText("serial.out");
  EXPECT_NE(serial.find("   PROJECT NAME:"), std::string::npos);  // the margin is kept on ports

  // LPT2 is not mapped: the message, then Esc prints nothing.
  run.options.OutputPort = 2;
  // Answers the printer message with Esc; without a queued key the run would have nothing to
  // answer it with.
  machine::LocalQueueKey({27, 0, 0});
  reports::RunReports();
  // Room for 80 columns and a terminating zero in each row.
  char lines[machine::kTextRows][81];
  machine::ScreenTextLines(lines, machine::kTextRows);
  // Rows count from 0 here, so this is the tenth row of the screen.
  EXPECT_NE(std::string(lines[9]).find("YOUR PRINTER IS NOT READY.  CORRECT THE ERROR AND"), std::string::npos);
}

TEST_F(ReportRunTest, ScreenDestinationHasNoMargin) {
  reports::ReportRun& run = reports::Run();
  run.options.GeneralDataReportFlag = 1;
  run.options.OutputDestination = 1;
  machine::LocalQueueKey({27, 0, 0});  // leaves the viewer
  reports::RunReports();
  const std::string text = HostText("KESTRA.RPT");
  // The options still ask for a margin of 3, but the line starts at column 1: 78 characters and
  // the line end make 80.
  EXPECT_EQ(text.substr(0, 80), std::string(72, ' ') + "PAGE 1\r\n");
  EXPECT_NE(text.find("\r\nPROJECT NAME:"), std::string::npos);
}

// Every line of a report, without its margin and line end.
std::vector<std::string> ReportLines(const std::string& text) {
  // Cuts off a leading form feed and the line end. The left margin stays in the line, which is why
  // the callers count 3 columns more. Text after the last line end is not returned.
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(text[at] == '\x0C' ? at + 1 : at, end - at - (text[at] == '\x0C' ? 1 : 0)));
  return lines;
}

TEST_F(ReportRunTest, EveryStoredValueIsPrintedWhole) {
  // A drawing and a device whose values need every digit a single holds.
  machine::RecordFile file = machine::OpenRecordFile("D:\\PLANT.KPJ", project::kProjectRecordLength);
  // Record 5 is drawing 1. It is read, changed and written back, so the slot set up by the fixture
  // keeps its file name and record number.
  std::array<uint8_t, project::kProjectRecordLength> bytes{};
  machine::ReadRecord(file, 5, bytes);
  project::DrawingRecord drawing = project::DecodeDrawingRecord(bytes);
  drawing.DrawingVoltage = -1234.568f;
  drawing.MinCurrent = 0.0001234567f;
  drawing.MaxCurrent = 1234567.0f;
  drawing.Slot[0].MeltI2t = -1.234567e20f;
  drawing.Slot[0].ClearI2t = 99999.99f;
  // Fills all settings of the slot, so the widest numbers stand side by side and would run into
  // each other if a column were too narrow.
  for (int i = 0; i < project::kSlotValues; ++i) drawing.Slot[0].SettingValues[i] = -1.234567e-20f;
  project::EncodeDrawingRecord(drawing, bytes);
  machine::WriteRecord(file, 5, bytes);
  machine::CloseRecordFile(file);
  curvedb::CurveDatabase db = curvedb::OpenCurveDatabase("D:\\FUSES.CRV");
  curvedb::DeviceRecord device = curvedb::ReadDevice(db, 4);
  SetField(device.Manufacturer, std::string(16, 'M'));
  device.Voltage = 1234567.0f;
  device.ClearI2t = 99999.99f;
  device.MeltI2t = -1.234567e20f;
  for (float& value : device.Settings) value = -9876543.0f;
  curvedb::WriteDevice(db, 4, device);
  curvedb::LeaveCurveDatabase(db);

  reports::ReportRun& run = reports::Run();
  run.options.DrawingDataReportFlag = 1;
  run.options.DeviceSettingsReportFlag = 1;
  run.options.LibraryReportFlag = 1;
  run.options.DrawingSelection[0] = 1;
  SetField(run.options.LibraryReportDatabase, "FUSES");
  // Kind 1 is the summary and kind 2 the detailed library report; both must hold the same wide
  // values.
  for (int kind : {1, 2}) {
    run.options.LibraryReportKind = static_cast<int16_t>(kind);
    reports::RunReports();
    const std::string text = HostText("OUT.RPT");
    // The blanks belong to the search text: they make sure a number does not touch the text before
    // it, and where one follows, that no further digits come after it.
    for (const char* whole : {" -1234.568", " 0.0001234567 ", " 1234567 ", " -1.234567E+20 ", " 99999.99", " -1.234567E-20",
                              " -9876543"}) {
      if (kind == 1 && std::string_view(whole) == " -9876543") continue;  // settings are in the detailed report
      EXPECT_NE(text.find(whole), std::string::npos) << kind << ": " << whole;
    }
    // The form feed is already cut off, so the limit is just the margin and 78 columns.
    for (const std::string& line : ReportLines(text)) {
      EXPECT_LE(line.size(), 3u + 78u) << line;
      // Every label stands after a blank (or at the start of its line).
      for (const char* label : {"RATING:", "CLEAR I2T:", "VOLTAGE:", "MANUFACTURER:", "COMMENT:"}) {
        const size_t at = line.find(label);
        // A label at position 0 has no character before it, so line[at - 1] must not be read then.
        if (at != std::string::npos && at > 0) {
          EXPECT_EQ(line[at - 1], ' ') << line;
        }
      }
    }
  }
  // The comment stands on a line of its own under the manufacturer.
  const std::string text = HostText("OUT.RPT");
  // The text comes from the last pass of the loop, the detailed report. The comment line is
  // indented by 4 after the margin of 3.
  EXPECT_NE(text.find("    MANUFACTURER: " + std::string(16, 'M') + "\r\n   " + "    COMMENT: " + std::string(34, 'C') + "\r\n"),
            std::string::npos);
}

TEST_F(ReportRunTest, LibraryRangeTakesModelsByPrefixOfTheHighBound) {
  curvedb::CurveDatabase db = curvedb::OpenCurveDatabase("D:\\FUSES.CRV");
  for (const char* model : {"A100", "C200", "CZ", "D1", "Z100", "ZZZ", "0AB"}) {
    // The position is taken from the current count in each pass, so every device goes in after
    // those already there.
    const int record = curvedb::AddDevice(db, db.index.count + 1);
    curvedb::DeviceRecord device = curvedb::ReadDevice(db, record);
    SetField(device.Model, model);
    curvedb::WriteDevice(db, record, device);
  }
  curvedb::LeaveCurveDatabase(db);
  reports::ReportRun& run = reports::Run();
  run.options.LibraryReportFlag = 1;
  run.options.LibraryReportKind = 1;
  SetField(run.options.LibraryReportDatabase, "FUSES");
  // The fixture's JKS-100 is in the database as well. With A to C, CZ is listed because it begins
  // with C, while D1 is past the bound. With B to CZ, A100 falls below the low bound.
  struct Case {
    const char* low;
    const char* high;
    std::vector<std::string> listed;
    std::vector<std::string> left_out;
  } cases[] = {{"0", "Z", {"A100", "C200", "Z100", "ZZZ", "0AB", "JKS-100"}, {}},
               {"A", "C", {"A100", "C200", "CZ"}, {"D1", "Z100", "0AB", "JKS-100"}},
               {"B", "CZ", {"C200", "CZ"}, {"A100", "D1"}},
               {"", "", {"A100", "ZZZ", "0AB"}, {}}};
  for (const Case& c : cases) {
    SetField(run.options.LibraryLowModel, c.low);
    SetField(run.options.LibraryHighModel, c.high);
    reports::RunReports();
    std::string models;
    // Keeps the margin and the 15 columns of the model, with a bar before each line. Searching for
    // the bar, the margin, the model and a blank then finds whole models at the start of a line,
    // not the same letters elsewhere.
    for (const std::string& line : ReportLines(HostText("OUT.RPT"))) models += "|" + line.substr(0, 3 + 15);
    for (const std::string& m : c.listed)
      EXPECT_NE(models.find("|   " + m + " "), std::string::npos) << c.low << "-" << c.high << ": " << m;
    for (const std::string& m : c.left_out)
      EXPECT_EQ(models.find("|   " + m + " "), std::string::npos) << c.low << "-" << c.high << ": " << m;
  }
}

TEST_F(ReportRunTest, FreeSpaceIsTestedOnTheDriveOfTheReportFile) {
  // The current drive C: is not ready; the report goes to the project's D:.
  machine::MapDrive('C', (root_.path / "no-such-directory").string());
  // Drives count from 0 for A: here, so 2 is C: and 3 is D:. OutputDriveNumber below counts from
  // 1, so D: is 4, and 0 means the name has no drive letter.
  machine::SetCurrentDrive(2);
  reports::ReportRun& run = reports::Run();
  run.options.GeneralDataReportFlag = 1;
  // With a blank name the report becomes D:PLANT.RPT, after the project's file name in the chain
  // block.
  SetField(run.options.OutputFileName, "");
  reports::RunReports();
  EXPECT_NE(HostText("PLANT.RPT").find("PROJECT NAME:"), std::string::npos);
  // A report file on a drive without space is refused before it is opened.
  machine::SetCurrentDrive(3);
  SetField(run.options.OutputFileName, "C:OUT");
  // Queued for the message about the drive. The check on PollKey below finds the queue empty only
  // if the run really took this key.
  machine::LocalQueueKey({' ', 57, 0});
  reports::RunReports();
  // The refusal must come before the output is opened, not after a failed write.
  EXPECT_FALSE(reports::Run().output_open);
  machine::KeyPress key;
  EXPECT_FALSE(machine::PollKey(key)) << "the message waits for its key";
  EXPECT_EQ(reports::OutputDriveNumber("D:PLANT.RPT"), 4);
  EXPECT_EQ(reports::OutputDriveNumber("KESTRA.RPT"), 0);
}

TEST_F(ReportRunTest, EmptyCommentIsAnEmptyLineAndAShortProjectGivesBlankCoverLines) {
  // The project file ends after its first record: no cover records at all.
  machine::CloseRecordFile(reports::Run().project_file);
  // The file is cut while no handle is open on it and then opened again, so the run works on the
  // short file and TearDown closes the new handle.
  std::filesystem::resize_file(root_.path / "PLANT.KPJ", project::kProjectRecordLength);
  reports::ReportRun& run = reports::Run();
  run.project_file = machine::OpenRecordFile("D:\\PLANT.KPJ", project::kProjectRecordLength);
  // Changed in memory only: SetUp has already decoded the general record, and the report prints
  // from this copy.
  SetField(run.general.ProjectComment, "");
  run.options.CoverPageFlag = 1;
  run.options.GeneralDataReportFlag = 1;
  reports::RunReports();
  const std::string text = HostText("OUT.RPT");
  // Cover records beyond the end of the file must come out as blanks, not as zero bytes.
  EXPECT_EQ(text.find('\0'), std::string::npos);
  // The first cover line is still printed at full width: 3 + 78 blanks and the line end.
  EXPECT_EQ(text.substr(0, 3 + 78 + 2), std::string(3 + 78, ' ') + "\r\n");
  EXPECT_NE(text.find("   COMMENT:\r\n\r\n\r\n"), std::string::npos);
}

}  // namespace
