// Page headers, the disk-space estimate, output names, exit targets and the
// small text helpers of the reports.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "common/options_record.h"
#include "reports/report_output.h"
#include "reports/report_run.h"
#include "reports/report_viewer.h"
#include "reports/reports.h"

namespace {

// Fills a fixed-width field: the blanks go in first, then as much of the text as fits, with no
// terminating zero. "PLANT" in a field of 20 leaves 15 blanks after it, and an empty text leaves
// the field all blanks.
template <size_t N>
void SetField(char (&field)[N], std::string_view text) {
  std::memset(field, ' ', N);
  std::memcpy(field, text.data(), std::min(N, text.size()));
}

// The firm lines all differ, and so do the project date and today's date, so a test can tell from
// the output which text was used.
reports::HeaderTexts Texts() {
  reports::HeaderTexts texts;
  texts.firm[0] = "ACME PROTECTION";
  texts.firm[1] = "LINE TWO";
  texts.firm[2] = "LINE THREE";
  texts.firm[3] = "FOUR";
  texts.firm[4] = "FIVE";
  texts.general = project::NewGeneralProjectRecord();
  SetField(texts.general.ProjectName, "PLANT");
  SetField(texts.general.ProjectDate, "01-02-2030");
  texts.today = "12-31-2026";
  return texts;
}

TEST(PageHeader, FullHeaderColumns) {
  reports::HeaderTexts texts = Texts();
  texts.firm[0] = std::string(60, 'F');  // overwritten from column 48
  SetField(texts.general.ProjectName, "ABCDEFGHIJKLMNOPQRST");
  const auto lines = reports::FullHeaderLines(reports::kKindGeneralData, 5, texts);
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0].text, std::string(72, ' ') + "PAGE 5");
  EXPECT_TRUE(lines[1].blank);
  // Later texts overwrite earlier ones only where they overlap.
  EXPECT_EQ(lines[2].text, std::string(47, 'F') + "PROJECT:" + "FFF" + "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(lines[3].text.substr(0, 8), "LINE TWO");
  // 47 columns, the 7 of "CLIENT:" and 24 blanks make 78.
  EXPECT_EQ(lines[3].text.substr(47), "CLIENT:" + std::string(24, ' '));  // empty client: right part blank
  EXPECT_EQ(lines[4].text.substr(68), "01-02-2030");
  EXPECT_EQ(lines[6].text.substr(0, 29), std::string(reports::kReportBannerText));
  EXPECT_EQ(lines[9].text, "GENERAL PROJECT DATA REPORT");
  EXPECT_FALSE(lines[9].blank);
  for (const auto& line : lines) {
    // The title line is left out because it is not padded: "GENERAL PROJECT DATA REPORT" is 27
    // characters. It is recognised by its address, which works because the loop takes each line by
    // reference.
    if (!line.blank && &line != &lines[9]) {
      EXPECT_EQ(line.text.size(), 78u) << line.text;
    }
  }
}

TEST(PageHeader, EmptyDateAndTitles) {
  reports::HeaderTexts texts = Texts();
  // With a blank project date the header falls back to today's date.
  SetField(texts.general.ProjectDate, "");
  EXPECT_EQ(reports::FullHeaderLines(2, 1, texts)[4].text.substr(68), "12-31-2026");
  // A never written record's zero bytes read as blanks.
  reports::HeaderTexts zeroed = texts;
  std::memset(zeroed.general.ProjectDate, 0, sizeof zeroed.general.ProjectDate);
  EXPECT_EQ(reports::FullHeaderLines(2, 1, zeroed)[4].text.substr(68), "12-31-2026");
  // Zero bytes must not reach the output of the continuation header either.
  EXPECT_EQ(reports::ContinuationHeaderLines(2, 1, zeroed)[2].text.find('\0'), std::string::npos);
  const auto more = reports::ContinuationHeaderLines(2, 7, texts);
  ASSERT_EQ(more.size(), 5u);
  EXPECT_EQ(more[0].text, "****** SELECTIVE COORDINATION PROGRAM BY " + std::string(reports::kReportMakerText) +
                              " ******");
  // 4 + 70 + 4 characters make the full width of 78.
  EXPECT_EQ(more[1].text, "FOUR" + std::string(70, ' ') + "FIVE");
  // The first 15 blanks fill up the 20 columns of the name; 5 + 46 + 21 + 6 makes 78.
  EXPECT_EQ(more[2].text, "PLANT" + std::string(15 + 11 + 20, ' ') + std::string(21, ' ') + "PAGE 7");
  EXPECT_EQ(more[3].text, std::string(27, '*') + " DRAWING SUMMARY REPORT " + std::string(27, '*'));
  EXPECT_TRUE(more[4].blank);
  // The cover page kind has no title line; other titles are 78 wide.
  EXPECT_EQ(reports::ContinuationHeaderLines(0, 1, texts).size(), 4u);
  EXPECT_EQ(reports::FullHeaderLines(0, 1, texts)[9].text, "");
  // The stars fill the line up to 78. When their number is odd, the extra one goes to the right:
  // the title of kind 1 takes 29 columns with its blanks, leaving 49 stars, 24 before and 25
  // after. Kind 3 shows "(.CRV)" because no database name is set yet.
  const struct {
    int kind;
    std::string line;
  } titles[] = {{1, std::string(24, '*') + " GENERAL PROJECT DATA REPORT " + std::string(25, '*')},
                {5, std::string(26, '*') + " DETAILED DRAWING REPORT " + std::string(27, '*')},
                {3, std::string(17, '*') + " DEVICE LIBRARY DATA SUMMARY REPORT: (.CRV) " + std::string(17, '*')}};
  for (const auto& c : titles) {
    const auto lines = reports::ContinuationHeaderLines(c.kind, 1, texts);
    EXPECT_EQ(lines[3].text, c.line) << c.kind;
    EXPECT_EQ(lines[3].text.size(), 78u) << c.kind;
  }
  texts.library_database = "FUSES";
  EXPECT_EQ(reports::FullHeaderLines(4, 1, texts)[9].text, "DEVICE LIBRARY DATA DETAILED REPORT: (FUSES.CRV)");
}

TEST(ReportRunRules, DiskSpaceEstimate) {
  common::OptionsRecord o = common::DefaultOptionsRecord();
  // In these flags 2 leaves a report out and 1 selects it. With nothing selected the estimate is
  // still 2000.
  o.CoverPageFlag = o.GeneralDataReportFlag = o.DrawingDataReportFlag = 2;
  o.DeviceSettingsReportFlag = o.LibraryReportFlag = 2;
  EXPECT_EQ(reports::DiskSpaceEstimate(o), 2000);
  EXPECT_FALSE(reports::AnyReportSelected(o));
  o.CoverPageFlag = o.GeneralDataReportFlag = o.DrawingDataReportFlag = 1;
  o.DeviceSettingsReportFlag = o.LibraryReportFlag = 1;
  // Each selected report adds its own amount to the base of 2000, 39921 in all.
  EXPECT_EQ(reports::DiskSpaceEstimate(o), 2000 + 4800 + 2400 + 721 + 15000 + 15000);
  EXPECT_TRUE(reports::AnyReportSelected(o));
}

TEST(ReportRunRules, OutputNames) {
  // Destination 1 ignores the file name and the port. Destination 2 goes by the port, where 4 and
  // 5 stand for COM1 and COM2. Destination 3 adds .RPT to the typed name, or to the project's file
  // name when the typed one is blank.
  const struct {
    int destination, port;
    std::string file, expected;
  } cases[] = {{1, 1, "X", "KESTRA.RPT"}, {2, 1, "", "LPT1:BIN"},  {2, 3, "", "LPT3:BIN"},
               {2, 4, "", "COM1:"},        {2, 5, "", "COM2:"},     {3, 1, "MINE", "MINE.RPT"},
               {3, 1, "", "D:PLANT.RPT"}};
  for (const auto& c : cases) {
    common::OptionsRecord o = common::DefaultOptionsRecord();
    o.OutputDestination = static_cast<int16_t>(c.destination);
    o.OutputPort = static_cast<int16_t>(c.port);
    SetField(o.OutputFileName, c.file);
    EXPECT_EQ(reports::ReportOutputName(o, "D:PLANT"), c.expected) << c.destination << " " << c.port;
  }
}

TEST(ReportRunRules, ExitTargets) {
  // A plot flag of 1 leads to KESTRA4.EXE and keeps the status. Otherwise an incoming status of 2
  // leads to KESTRA2.EXE and becomes 0, and the other statuses tried lead to KESTRA1.EXE and
  // become 3.
  const struct {
    int plot_after, status_in;
    std::string target;
    int status_out;
  } cases[] = {{1, 2, "KESTRA4.EXE", 2}, {2, 2, "KESTRA2.EXE", 0}, {2, 0, "KESTRA1.EXE", 3}, {0, 5, "KESTRA1.EXE", 3}};
  for (const auto& c : cases) {
    common::OptionsRecord o = common::DefaultOptionsRecord();
    o.PlotAfterReportsFlag = static_cast<int16_t>(c.plot_after);
    // ExitTarget reads this variable and also changes it, so it is checked after the call.
    int16_t status = static_cast<int16_t>(c.status_in);
    EXPECT_EQ(reports::ExitTarget(o, status), c.target) << c.plot_after << " " << c.status_in;
    EXPECT_EQ(status, c.status_out);
  }
}

TEST(ReportText, Helpers) {
  // The width decides the form. 10000000 has 8 characters, so it is plain at width 13 and 1E+07 at
  // width 7. 0.0001234567 has 12, so width 11 turns it to exponent form, which keeps all its
  // digits although it is 12 long itself. A NaN prints as a question mark.
  struct ValueCase {
    float value;
    size_t width;
    const char* text;
  } values[] = {{480, 13, "480"},           {0.1f, 13, "0.1"},
                {99999.99f, 13, "99999.99"}, {1234567, 13, "1234567"},
                {-1234.568f, 13, "-1234.568"}, {1.5e6f, 13, "1500000"},
                {1e7f, 13, "10000000"},       {1e7f, 7, "1E+07"},
                {-1.234567e20f, 13, "-1.234567E+20"}, {0.0001234567f, 13, "0.0001234567"},
                {0.0001234567f, 11, "1.234567E-04"}, {0, 13, "0"},
                {-32768, 13, "-32768"},       {std::nanf(""), 13, "?"}};
  for (const ValueCase& c : values) EXPECT_EQ(reports::ValueText(c.value, c.width), c.text) << c.value;
  // The bound is matched without regard to case, and an empty high bound sets no upper limit.
  EXPECT_TRUE(reports::ModelInRange("JKS-100 ", "jks", ""));
  EXPECT_TRUE(reports::ModelInRange("ANY", "", ""));
  EXPECT_FALSE(reports::ModelInRange("ZZ", "A", "M"));
  EXPECT_FALSE(reports::ModelInRange("A", "B", ""));
  // Plain text order would put Z100 after Z; it is taken because it begins with the high bound.
  EXPECT_TRUE(reports::ModelInRange("Z100", "0", "Z"));
  EXPECT_TRUE(reports::ModelInRange("C200", "A", "C"));
  EXPECT_FALSE(reports::ModelInRange("D", "A", "C"));
  // Form feeds are dropped and open no line of their own, empty lines stay, and the 90 X's are cut
  // to the 80 columns of the screen. The escape \x0C ends before TWO because T is not a
  // hexadecimal digit.
  const auto lines = reports::ReportScreenLines("ONE\r\n\x0CTWO\r\n\r\n" + std::string(90, 'X') + "\x0C");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "TWO");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3].size(), 80u);
}

}  // namespace
