// The master menu's rules that need no screen: the selection check, the
// pairing of format and port, the program directory's form, the highlight
// after each entry and the special key characters.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "common/options_record.h"
#include "machine/memory.h"
#include "menu/chain_block.h"
#include "menu/installation.h"
#include "menu/master_menu.h"
#include "menu/print_plot.h"

namespace {

using menu::SelectionResult;

// The six flags are copied into the options record, where 1 means chosen; the cases show that 0
// and 2 both count as not chosen. marked_drawing counts from 1, and drawing_count is the number of
// drawings the project is said to have.
struct SelectionCase {
  const char* name;
  int cover, general, drawing_data, device_settings, plots_after, library;
  int marked_drawing;  // 0 = none
  int drawing_count;
  SelectionResult expected;
};

TEST(PrintPlotSelection, CheckPassesOnlyWithSomethingToPrint) {
  const SelectionCase cases[] = {
      {"nothing chosen", 2, 2, 2, 2, 2, 2, 0, 3, SelectionResult::kNoReports},
      {"zero flags are not chosen", 0, 0, 0, 0, 0, 0, 1, 3, SelectionResult::kNoReports},
      {"device settings, no drawing", 2, 2, 2, 1, 2, 2, 0, 3, SelectionResult::kNoDrawings},
      {"plots after reports, no drawing", 2, 2, 2, 2, 1, 2, 0, 3, SelectionResult::kNoDrawings},
      {"device settings, drawing 2 of 3", 2, 2, 2, 1, 2, 2, 2, 3, SelectionResult::kPasses},
      {"device settings, drawing 5 of 3 only", 2, 2, 2, 1, 2, 2, 5, 3, SelectionResult::kNoDrawings},
      {"drawing data alone needs no drawing", 2, 2, 1, 2, 2, 2, 0, 3, SelectionResult::kPasses},
      {"cover page", 1, 2, 2, 2, 2, 2, 0, 0, SelectionResult::kPasses},
      {"general data", 2, 1, 2, 2, 2, 2, 0, 0, SelectionResult::kPasses},
      {"library", 2, 2, 2, 2, 2, 1, 0, 0, SelectionResult::kPasses},
  };
  for (const SelectionCase& c : cases) {
    common::OptionsRecord o = common::DefaultOptionsRecord();
    o.CoverPageFlag = static_cast<int16_t>(c.cover);
    o.GeneralDataReportFlag = static_cast<int16_t>(c.general);
    o.DrawingDataReportFlag = static_cast<int16_t>(c.drawing_data);
    o.DeviceSettingsReportFlag = static_cast<int16_t>(c.device_settings);
    o.PlotAfterReportsFlag = static_cast<int16_t>(c.plots_after);
    o.LibraryReportFlag = static_cast<int16_t>(c.library);
    // The default marks are cleared first, so the outcome depends on the one drawing the case
    // marks.
    for (int16_t& selected : o.DrawingSelection) selected = 2;
    // Drawing numbers count from 1 and the array from 0. Drawing 5 sets element 4, which lies
    // beyond a project of three drawings, so the check must answer kNoDrawings although a mark is
    // present.
    if (c.marked_drawing > 0) o.DrawingSelection[c.marked_drawing - 1] = 1;
    EXPECT_EQ(menu::CheckSelection(o, c.drawing_count), c.expected) << c.name;
  }
}

// A PCX picture is a file the capture program writes: plots in that format
// to a printer or plotter port are refused; reports alone, or a file, pass.
TEST(PrintPlotSelection, PcxPlotsToAPortAreRefused) {
  struct Case {
    int destination, format, plots_after;
    SelectionResult expected;
  };
  // The first case is the refused one: destination 2, format 8 and plots chosen. The others each
  // change a single value of it, which shows that all three conditions are needed together.
  const Case cases[] = {
      {2, 8, 1, SelectionResult::kPictureToPort}, {3, 8, 1, SelectionResult::kPasses},
      {1, 8, 1, SelectionResult::kPasses},        {2, 8, 2, SelectionResult::kPasses},
      {2, 5, 1, SelectionResult::kPasses},        {2, 7, 1, SelectionResult::kPasses},
  };
  for (const Case& c : cases) {
    common::OptionsRecord o = common::DefaultOptionsRecord();
    o.OutputDestination = static_cast<int16_t>(c.destination);
    o.PlotFormat = static_cast<int16_t>(c.format);
    o.PlotAfterReportsFlag = static_cast<int16_t>(c.plots_after);
    // With a drawing marked, a missing drawing cannot be the reason for a refusal.
    o.DrawingSelection[0] = 1;
    EXPECT_EQ(menu::CheckSelection(o, 3), c.expected) << c.destination << " " << c.format << " " << c.plots_after;
  }
}

TEST(PrintPlotSelection, PrinterFormatsTakeAParallelPort) {
  struct Case {
    int format, port, expected_port;
  };
  // Formats 1 and 4 cannot keep ports 4 and 7 and fall back to port 1. The other formats keep the
  // port they were given: format 5 stays on port 4, for example.
  const Case cases[] = {{1, 4, 1}, {4, 7, 1}, {2, 3, 3}, {3, 2, 2}, {5, 4, 4}, {6, 5, 5}, {7, 6, 6}, {9, 1, 1}};
  for (const Case& c : cases) {
    common::OptionsRecord o = common::DefaultOptionsRecord();
    o.PlotFormat = static_cast<int16_t>(c.format);
    o.OutputPort = static_cast<int16_t>(c.port);
    menu::PairFormatAndPort(o);
    EXPECT_EQ(o.OutputPort, c.expected_port) << "format " << c.format << " port " << c.port;
    // The pairing gives way on the port only; the chosen format must survive it.
    EXPECT_EQ(o.PlotFormat, c.format);
  }
}

TEST(PrintPlotSelection, ReportFileFollowsTheOutputFileName) {
  // The report name depends on the chain block, which lives in the emulated memory, so the memory
  // is reset before the project name is set.
  machine::ResetMemoryForTesting();
  menu::Chain().ProjectFileName.set("D:PLANT");
  common::OptionsRecord o = common::DefaultOptionsRecord();
  EXPECT_EQ(menu::ReportFileName(o), "D:PLANT.RPT");
  // The name field is ten characters padded with blanks and has no terminator, so exactly ten
  // bytes are copied. The padding must not reach the result: "OTHER" and five blanks give
  // OTHER.RPT, and the project name no longer matters.
  std::memcpy(o.OutputFileName, "OTHER     ", 10);
  EXPECT_EQ(menu::ReportFileName(o), "OTHER.RPT");
}

TEST(InstallationOptions, ProgramDirectoryStartsAndEndsWithABackslash) {
  // Outer blanks are dropped, letters are raised to capitals and a backslash is added only where
  // one is lacking. So " \bin\kestra " becomes \BIN\KESTRA\, while an empty text and a single
  // backslash both give one backslash, not two.
  const std::pair<const char*, const char*> cases[] = {
      {"", "\\"}, {"\\", "\\"}, {"kestra", "\\KESTRA\\"}, {" \\bin\\kestra ", "\\BIN\\KESTRA\\"}, {"A\\", "\\A\\"}};
  for (const auto& [given, expected] : cases) EXPECT_EQ(menu::NormalProgramDirectory(given), expected) << given;
}

TEST(MasterMenu, HighlightAfterEachEntryAndKeyCodes) {
  EXPECT_EQ(menu::MenuChoiceAfter(menu::kEntryProjectSettings), menu::kEntryEditor);
  EXPECT_EQ(menu::MenuChoiceAfter(menu::kEntryPrintPlot), menu::kEntryProjectSettings);
  EXPECT_EQ(menu::MenuChoiceAfter(menu::kEntryInstallation), menu::kEntryProjectSettings);

  machine::ResetMemoryForTesting();
  menu::SetKeyCodes();
  // The codes come in pairs whose second value is 64 above the first, such as 176 and 240. The
  // order matters, because each code is checked at its own index.
  const int expected[12] = {176, 240, 161, 225, 162, 226, 144, 208, 160, 224, 163, 227};
  for (int i = 0; i < 12; ++i) {
    // The length is asserted before the character is read, as an empty entry would have no
    // meaningful first character.
    ASSERT_EQ(menu::Chain().KeyCodes[i].length, 1) << i;
    // All the codes are above 127, so the cast is needed where char is signed; without it 176
    // would compare as -80.
    EXPECT_EQ(static_cast<uint8_t>(menu::Chain().KeyCodes[i].text[0]), expected[i]) << i;
  }
}

}  // namespace
