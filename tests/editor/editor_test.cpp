// Unit tests of the editor's pure parts and file steps: number formatting,
// settings panel lines, the I2T comparison, zoom limits, row picks, drawing
// defaults, device type defaults, the model search and drawing loading.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "fixture.h"

namespace {

using editor::FormatUsing;

// Rounding works on the decimal digits a single-precision value shows, not on its binary value:
// 0.285f is stored as about 0.28499999, yet the expected text is 0.29. Values that are not finite
// print as zero, and -0.4, which rounds to zero, prints without a minus sign.
TEST(EditorFormat, PrintUsingPatterns) {
  const struct {
    // The text is padded on the left to the pattern's width. 123456 needs seven characters with
    // its comma while "##,###" has six, so it comes out whole behind a percent sign instead of
    // being cut.
    const char* pattern;
    double value;
    const char* text;
  } cases[] = {
      {"##,###", 100, "   100"},       {"##,###", 12345, "12,345"},   {"######.###", 12.5, "    12.500"},
      {"##.#", 3.25, " 3.3"},          {"###,###", 500000, "500,000"}, {"##,###", 123456, "%123,456"},
      {"#####", 0, "    0"},           {"#,###.###", 1234.5, "1,234.500"},
      // Halves round up, away from zero, on the digits a single shows.
      {"###", 74.5, " 75"},            {"###", 73.5, " 74"},          {"##.##", 0.285f, " 0.29"},
      {"###", -2.5, " -3"},            {"###.##", 0.004, "  0.00"},   {"###", -0.4, "  0"},
      {"###", NAN, "  0"},             {"##,###", INFINITY, "     0"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatUsing(c.pattern, c.value), c.text) << c.pattern << " " << c.value;
}

// Builds a slot that counts as holding a device: record number 4 is non-zero, and an emptied slot
// has 0 there. The other fields keep the defaults of a new drawing's first slot until a test sets
// them.
project::DeviceSlot SlotOfType(int type) {
  project::DrawingRecord drawing = project::NewDrawingRecord(1);
  project::DeviceSlot slot = drawing.Slot[0];
  slot.DeviceType = static_cast<int16_t>(type);
  slot.CurveRecordNumber = 4;
  return slot;
}

TEST(EditorPanel, FuseLinesFollowTheI2tSwitch) {
  project::DrawingRecord drawing = project::NewDrawingRecord(1);
  project::DeviceSlot slot = SlotOfType(1);
  // Option 1 selects the average curve; the 2 set further down selects minimum melt with total
  // clear.
  slot.OptionValues[0] = 1;
  slot.SettingValues[13] = 200;
  slot.MeltI2t = 12.5f;
  slot.ClearI2t = 40;
  std::vector<std::string> lines = editor::SettingsPanelLines(slot, drawing, nullptr);
  // ASSERT ends the test on a wrong count, because the checks below index up to lines[4].
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "Display Average Curve");
  EXPECT_EQ(lines[1], "Trip Rating:       200 A");
  // Byte FD is the raised two of the PC character set. A hex escape takes in every hex digit
  // behind it, so the text that follows must not start with 0-9 or A-F; T is fine.
  EXPECT_EQ(lines[3], "MeltI\xFDT:     12.500 x10^3");
  EXPECT_EQ(lines[4], "ClearI\xFDT:    40.000 x10^3");
  // A check value of 2 turns the comparison off: the melt and clear lines go, and the fault
  // current from setting 14 is the last line, so five lines become three.
  drawing.I2tCheck = 2;
  slot.OptionValues[0] = 2;
  slot.SettingValues[14] = 25000;
  lines = editor::SettingsPanelLines(slot, drawing, nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"Display MinMelt+Tot Clear", "Trip Rating:       200 A",
                                              "Fault Current:   25000 A"}));
}

TEST(EditorPanel, CableShowsItsGaugeOnlyWhenTheAreaIsInTheTable) {
  const project::DrawingRecord drawing = project::NewDrawingRecord(1);
  project::DeviceSlot slot = SlotOfType(7);
  slot.OptionValues[0] = 1;
  slot.OptionValues[1] = 2;
  // 105600 is the table's area for 1/0, so the gauge name goes before the material. Option 0 picks
  // the material: 1 is copper, 2 aluminum.
  slot.SettingValues[2] = 105600;
  EXPECT_EQ(editor::SettingsPanelLines(slot, drawing, nullptr)[0], "1/0 Copper");
  // 100000 matches no gauge, so the first line shows the material alone rather than the nearest
  // size.
  slot.SettingValues[2] = 100000;
  slot.OptionValues[0] = 2;
  const std::vector<std::string> lines = editor::SettingsPanelLines(slot, drawing, nullptr);
  EXPECT_EQ(lines[0], "Aluminum");
  EXPECT_EQ(lines[4], "Cables/Phase:        2  ");
}

// The inrush follows from method and tap: RES/REACT at the 50 % tap gives 50 %, while AUTO XFMR at
// 65 % gives 0.65 x 0.65 = 0.4225, shown as 42 %. Method 4 has tap 3 set too, yet shows no tap
// line and 100 %, so a leftover tap must not count there.
TEST(EditorPanel, MotorShowsItsInrushAndATapOnlyForTappedMethods) {
  const project::DrawingRecord drawing = project::NewDrawingRecord(1);
  project::DeviceSlot slot = SlotOfType(8);
  slot.SettingValues[2] = 12.5f;
  const struct {
    int method, tap;
    std::vector<std::string> tail;  // the lines after the first two
  } cases[] = {
      {2, 0, {"Startup: 12.5S  WYE/DELTA", "Percent Inrush:     33 %"}},
      {4, 3, {"Startup: 12.5S  SERS/PARR", "Percent Inrush:    100 %"}},
      {5, 3, {"Startup: 12.5S  RES/REACT", "Voltage Tap:        50 %", "Percent Inrush:     50 %"}},
      {6, 2, {"Startup: 12.5S  AUTO XFMR", "Voltage Tap:        65 %", "Percent Inrush:     42 %"}},
  };
  for (const auto& c : cases) {
    slot.OptionValues[0] = static_cast<int16_t>(c.method);
    slot.OptionValues[1] = static_cast<int16_t>(c.tap);
    const std::vector<std::string> lines = editor::SettingsPanelLines(slot, drawing, nullptr);
    // begin() + 2 below needs at least two lines, so a shorter result has to end the test first.
    ASSERT_GE(lines.size(), 2u) << c.method;
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()), c.tail) << c.method;
  }
}

// Rating, impedance and connection come from the device record, which is why a record is passed
// here instead of nullptr; the inrush tick comes from the slot's option 1.
TEST(EditorPanel, TransformerReadsItsRecord) {
  const project::DrawingRecord drawing = project::NewDrawingRecord(1);
  project::DeviceSlot slot = SlotOfType(6);
  slot.OptionValues[1] = 1;
  curvedb::DeviceRecord record{};
  record.Settings[0] = 1500;
  record.Settings[2] = 5.75f;
  record.Options[0] = 3;
  const std::vector<std::string> lines = editor::SettingsPanelLines(slot, drawing, &record);
  EXPECT_EQ(lines, (std::vector<std::string>{"Xfmr Rating:     1,500 KVA", "Impedance:        5.75 %",
                                              "Connections:   DELTA/WYE", "[ ] ANSI Pt.  [\xFB] Inrush"}));
}

// A drawing with fuses in the given slots: rating, melt and clear I2T.
project::DrawingRecord FuseDrawing(const std::vector<std::array<float, 4>>& fuses) {
  project::DrawingRecord drawing = project::NewDrawingRecord(1);
  for (const auto& fuse : fuses) {
    // fuse[0] is a slot number counted from 1, so slot 3 is Slot[2]. It also forms the device id,
    // which lets the expected messages tell the slots apart.
    project::DeviceSlot& slot = drawing.Slot[static_cast<int>(fuse[0]) - 1];
    slot.DeviceType = curvedb::kFuse;
    slot.CurveRecordNumber = 4;
    slot.FuseRating = fuse[1];
    slot.MeltI2t = fuse[2];
    slot.ClearI2t = fuse[3];
    machine::SetFixedText(slot.DeviceId, "F" + std::to_string(static_cast<int>(fuse[0])));
  }
  return drawing;
}

TEST(EditorI2t, ComparisonPicksTheDownstreamFuse) {
  // Equal ratings: the adjusted fuse counts as downstream.
  project::DrawingRecord drawing = FuseDrawing({{1, 100, 50, 30}, {2, 100, 30, 60}});
  // With slot 2 adjusted F2 is downstream, and its clear value of 60 is above F1's melt value of
  // 50.
  EXPECT_EQ(editor::I2tComparisonLines(drawing, 2),
            (std::vector<std::string>{"DEVICE 'F2' CLEAR I\xFDT EXCEEDS 'F1' MELT I\xFDT."}));
  // With slot 1 adjusted F1 is downstream, and its clear value of 30 equals F2's melt value of 30:
  // equality is reported as well.
  EXPECT_EQ(editor::I2tComparisonLines(drawing, 1),
            (std::vector<std::string>{"DEVICE 'F1' CLEAR I\xFDT EXCEEDS 'F2' MELT I\xFDT."}));
  // The smaller rating is downstream whichever slot is adjusted.
  drawing = FuseDrawing({{1, 200, 50, 90}, {3, 100, 10, 60}});
  // F3 has the smaller rating, 100 against 200, and its clear value of 60 is above F1's melt value
  // of 50.
  const std::vector<std::string> expected{"DEVICE 'F3' CLEAR I\xFDT EXCEEDS 'F1' MELT I\xFDT."};
  EXPECT_EQ(editor::I2tComparisonLines(drawing, 1), expected);
  EXPECT_EQ(editor::I2tComparisonLines(drawing, 3), expected);
  // A fuse without a melt value takes part in no comparison.
  drawing = FuseDrawing({{1, 200, 0, 90}, {3, 100, 10, 600}});
  // F1's melt value of 0 means that none is known. Taken as a number, F3's clear value of 600
  // would exceed it and give a message.
  EXPECT_TRUE(editor::I2tComparisonLines(drawing, 1).empty());
  EXPECT_TRUE(editor::I2tComparisonLines(drawing, 3).empty());
  drawing.I2tCheck = 2;
  // A check that is turned off answers with a line of its own, so it can be told from a comparison
  // that found nothing to report.
  EXPECT_EQ(editor::I2tComparisonLines(drawing, 3), (std::vector<std::string>{"I\xFDT COMPARISON WAS NOT PERFORMED."}));
}

// The least width is a ratio of 1.5 between maximum and minimum. Corners at 90 and 100 become 90
// to 135; corners at 8000 and 9000 would reach 12000, beyond the limit of 10000, so the maximum
// stops there and the minimum moves down to 10000 / 1.5, about 6667.
TEST(EditorZoom, LimitsAreOrderedWidenedAndClamped) {
  const struct {
    float i1, t1, i2, t2;
    float min_i, max_i, min_t, max_t;
  } cases[] = {
      {100, 10, 10, 1, 10, 100, 1, 10},             // corners as given
      {10, 1, 100, 10, 10, 100, 1, 10},             // the other order
      {100, 10, 90, 9, 90, 135, 9, 13.5f},          // narrower than 1.5: widened from the minimum
      {50000, 5000, 0.01f, 0.001f, 0.1f, 10000, 0.01f, 1000},  // never beyond the full range
      // Both corners at an end of the axes: the window is moved inside the
      // limits, never closed.
      {10000, 1000, 10000, 1000, 10000 / 1.5f, 10000, 1000 / 1.5f, 1000},
      {9999.99f, 999.999f, 9999.98f, 999.998f, 10000 / 1.5f, 10000, 1000 / 1.5f, 1000},
      {0.1f, 0.01f, 0.1f, 0.01f, 0.1f, 0.15f, 0.01f, 0.015f},
      {0.05f, 0.005f, 0.05f, 0.005f, 0.1f, 0.15f, 0.01f, 0.015f},
      {9000, 900, 8000, 800, 10000 / 1.5f, 10000, 1000 / 1.5f, 1000},
  };
  for (const auto& c : cases) {
    const plot::AxisRanges a = editor::ZoomLimits(c.i1, c.t1, c.i2, c.t2);
    // FLOAT_EQ allows for the last bits, since limits such as 10000 / 1.5 have no exact binary
    // form.
    EXPECT_FLOAT_EQ(a.AxisMinCurrent, c.min_i) << c.i1 << " " << c.i2;
    EXPECT_FLOAT_EQ(a.AxisMaxCurrent, c.max_i) << c.i1 << " " << c.i2;
    EXPECT_FLOAT_EQ(a.AxisMinTime, c.min_t) << c.t1 << " " << c.t2;
    EXPECT_FLOAT_EQ(a.AxisMaxTime, c.max_t) << c.t1 << " " << c.t2;
  }
}

// The ten row picks 120 to 129 stand for ten slots. The two ends fit a step of two fields per
// slot, 5 + 2 x 9 = 23, and picks just outside give 0 for no field.
TEST(EditorLoop, MouseRowPicksSelectSlotModelFields) {
  EXPECT_EQ(editor::FieldOfRowPick(119), 0);
  EXPECT_EQ(editor::FieldOfRowPick(120), 5);
  EXPECT_EQ(editor::FieldOfRowPick(129), 23);
  EXPECT_EQ(editor::FieldOfRowPick(130), 0);
}

TEST(EditorDrawing, ZeroLimitsAndGridWordsTakeTheOptions) {
  project::DrawingRecord drawing = project::NewDrawingRecord(1);
  // A new drawing comes with limits of its own, so they are zeroed first: zero is what marks a
  // value as not set and lets the option replace it.
  drawing.MinCurrent = drawing.MaxCurrent = drawing.MinTime = drawing.MaxTime = 0;
  drawing.GridDensity = drawing.GridLineStyle = drawing.CurrentMultiplier = 0;
  common::OptionsRecord options = common::DefaultOptionsRecord();
  options.AxisMinCurrent = 1;
  options.AxisMaxCurrent = 1000;
  options.AxisMinTime = 0.1f;
  options.AxisMaxTime = 100;
  options.GridDivisions = 3;
  options.GridLineType = 1;
  options.AmpereScaleFactor = 10;
  editor::FillDrawingDefaults(drawing, options);
  EXPECT_EQ(drawing.MinCurrent, 1);
  EXPECT_EQ(drawing.MaxCurrent, 1000);
  EXPECT_FLOAT_EQ(drawing.MinTime, 0.1f);
  EXPECT_EQ(drawing.MaxTime, 100);
  EXPECT_EQ(drawing.GridDensity, 3);
  EXPECT_EQ(drawing.GridLineStyle, 1);
  EXPECT_EQ(drawing.CurrentMultiplier, 10);
}

TEST(EditorDefaults, PickedFuseTakesItsRating) {
  project::DeviceSlot slot = project::NewDrawingRecord(1).Slot[0];
  const curvedb::DeviceRecord record = editor_test::Fuse("F100", 100, 10, 30);
  editor::TakeDeviceIntoSlot(slot, 5, record);
  EXPECT_EQ(slot.CurveRecordNumber, 5);
  EXPECT_EQ(slot.DeviceType, curvedb::kFuse);
  EXPECT_EQ(slot.OptionValues[0], 1);
  EXPECT_EQ(slot.SettingValues[12], 100);
  // The trip rating in setting 13 starts as the device's rating in setting 12; the user can enter
  // another one later.
  EXPECT_EQ(slot.SettingValues[13], 100);
  EXPECT_EQ(slot.FuseRating, 100);
  EXPECT_EQ(slot.MeltI2t, 10);
  EXPECT_EQ(slot.ClearI2t, 30);
  EXPECT_EQ(slot.VoltageScaling, 2);
  // A blank model id empties the slot again.
  slot.LabelCurrent = 5;
  editor::ClearSlotDevice(slot);
  EXPECT_EQ(slot.CurveRecordNumber, 0);
  EXPECT_EQ(slot.DeviceType, 0);
  EXPECT_EQ(slot.SettingValues[12], 0);
  EXPECT_EQ(slot.OptionValues[0], 0);
  EXPECT_EQ(slot.LabelCurrent, 0);
  // The label is a fixed field of 13 characters padded with blanks, so the length is given rather
  // than relying on a terminator.
  EXPECT_EQ(std::string(slot.LabelText, 13), std::string(13, ' '));
}

// Tests that use the screen, files or shared editor state run on this fixture, which resets the
// machine and maps C: to a temporary directory before each one.
class EditorFiles : public editor_test::MachineTest {};

TEST_F(EditorFiles, SettingsPanelFrameSpansItsTextCells) {
  // The frame runs from the top left corner of cell (2, 17) to that of
  // cell (29, 25): pixels 8,256 to 224,384.
  machine::SetVideoMode(machine::kModeGraphics);
  editor::BuildCurveColours();
  // DrawSettingsPanel takes just a slot number and finds the drawing in the shared chain block, so
  // the drawing has to be there before the call.
  menu::Chain().DrawingBuffer = project::NewDrawingRecord(1);
  editor::DrawSettingsPanel(1);
  const int frame = editor::State().colours[1];
  // Cells are 8 by 16 pixels and count from 1: column 29 starts at 28 x 8 = 224 and row 25 at 24 x
  // 16 = 384. The checks take the left, right and bottom edges, then points outside the frame.
  EXPECT_EQ(machine::GetPixel(8, 300), frame);
  EXPECT_EQ(machine::GetPixel(224, 300), frame);
  EXPECT_EQ(machine::GetPixel(100, 384), frame);
  EXPECT_EQ(machine::GetPixel(232, 300), 0);
  EXPECT_EQ(machine::GetPixel(100, 399), 0);
}

TEST_F(EditorFiles, ModelSearchFollowsTheListOrder) {
  editor_test::WriteDatabase("C:\\TESTDB.CRV", {editor_test::Fuse("A1", 10, 1, 2), editor_test::Fuse("B2", 20, 3, 4),
                                               editor_test::Fuse("B2", 30, 5, 6)});
  curvedb::CurveDatabase database = curvedb::OpenCurveDatabase("C:\\TESTDB.CRV");
  curvedb::DeviceRecord record{};
  const int number = editor::FindDeviceByModel(database, "  B2 ", record);
  // The result is the record number from the index, not the list position. Of the two B2 devices
  // the first in the list wins, with rating 20, and blanks around the typed name do not matter.
  EXPECT_EQ(number, database.index.entry[2]);
  EXPECT_EQ(record.Rating, 20);
  EXPECT_EQ(editor::FindDeviceByModel(database, "C3", record), 0);
  machine::CloseRecordFile(database.file);
}

TEST_F(EditorFiles, LoadingBeyondTheLastDrawingWritesBlankDrawingsFirst) {
  editor_test::WriteProject("C:\\PLANT.KPJ", 3, "TESTDB");
  editor::EditorState& state = editor::State();
  // The loader works on the shared state, so the options and the open project must be set before
  // the call.
  state.options = common::DefaultOptionsRecord();
  state.project = machine::OpenRecordFile("C:\\PLANT.KPJ", project::kProjectRecordLength);
  machine::SetVideoMode(machine::kModeText);
  menu::Chain().Plot.CurrentDrawing = 5;
  editor::LoadDrawingRecord();
  EXPECT_EQ(state.DrawingCount, 5);
  EXPECT_EQ(machine::FixedTextTrimmed(menu::Chain().DrawingBuffer.DrawingTitle), "DRAWING #5");
  std::array<uint8_t, project::kProjectRecordLength> bytes{};
  // The first four records are the general record and three cover pages, so drawing 4 is record 4
  // + 4 = 8. Asking for drawing 5 of 3 has to write this one as well, or the file would have a
  // gap.
  machine::ReadRecord(state.project, 8, bytes);
  EXPECT_EQ(machine::FixedTextTrimmed(project::DecodeDrawingRecord(bytes).DrawingTitle), "DRAWING #4");
  EXPECT_EQ(menu::Chain().Plot.Axis.AxisMaxCurrent, 10000);
  machine::CloseRecordFile(state.project);
}

}  // namespace
