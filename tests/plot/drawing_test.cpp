// Whole drawings through the drawing driver, checked on the screen: curves in
// their slot colours inside the plot viewport and nowhere else, the hatch
// between the bands, tags at their text cells, the legend at the default axes
// only, and slots with bad data that draw nothing wrong.  Each drawing is kept
// as a PNG snapshot in the artefact directory.
#include <gtest/gtest.h>

#include <cmath>

#include "plot/plot_internal.h"
#include "tests/plot/plot_fixtures.h"
#include "tests/plot/plot_test_support.h"

namespace {

using plot_fixture::kColours;
using plot_fixture::kPatterns;
using plot_test::CountColour;

// The plot viewport of the editor's window, in pixels.
constexpr int kLeft = 234, kTop = 5, kRight = 589, kBottom = 391;

int Inside(int colour) { return CountColour(kLeft, kTop, kRight, kBottom, colour); }
int Outside(int colour) { return CountColour(0, 0, 639, 479, colour) - Inside(colour); }

void Draw(int tags = 0) {
  plot::PlotDrawingCurves(kColours, kPatterns, tags);
}

class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    plot_test::ResetEngine();
    database_ = std::make_unique<plot_fixture::FixtureDatabase>();
    plot_fixture::EmptyDrawing();
  }
  std::unique_ptr<plot_fixture::FixtureDatabase> database_;
};

TEST_F(Drawing, EmptyDrawingShowsTheGridAlone) {
  Draw(1);
  plot_test::Snapshot("drawing_empty");
  for (int colour = 1; colour < 16; ++colour) {
    if (colour == 8 || colour == 15) continue;
    EXPECT_EQ(CountColour(0, 0, 639, 479, colour), 0) << colour;
  }
  EXPECT_EQ(machine::GetPixel(233, 200), 15);
  EXPECT_EQ(plot_test::ScreenRow(0).substr(75, 4), "1000");
}

TEST_F(Drawing, OneDeviceOfEachTypeInItsColourInsideTheWindow) {
  for (int type = 1; type <= 9; ++type) plot_fixture::FillSlot(type - 1, type, type);
  Draw();
  plot_test::Snapshot("drawing_one_of_each_type");
  for (int type = 1; type <= 9; ++type) {
    const int colour = kColours[type];
    EXPECT_GT(Inside(colour), 20) << "type " << type;
    EXPECT_EQ(Outside(colour), 0) << "type " << type;
  }
}

TEST_F(Drawing, SlotsWithNamesButRecordZeroAreSkipped) {
  plot_fixture::FillSlot(0, curvedb::kFuse, 1);
  menu::Chain().DrawingBuffer.Slot[0].CurveRecordNumber = 0;
  plot_fixture::FillSlot(1, curvedb::kFixedBreaker, 2);
  plot_fixture::SetText(menu::Chain().DrawingBuffer.Slot[1].DeviceId, 14, "");
  Draw();
  EXPECT_EQ(Inside(kColours[1]), 0);
  EXPECT_EQ(Inside(kColours[2]), 0);
}

TEST_F(Drawing, HatchFillsTheBandBetweenMinimumMeltAndTotalClear) {
  plot_fixture::FillSlot(0, curvedb::kFuse, 1);  // fuse, bands 1 and 2 (O1 = 2), pattern AA / 55
  Draw();
  plot_test::Snapshot("drawing_fuse_hatch");
  // At 20 s the band runs from 300 A (minimum melt) to 390 A (total clear).
  double x1 = 0, y = 0, x2 = 0;
  plot::MapCurvePointPixels(20.0f, 300.0f, x1, y);
  plot::MapCurvePointPixels(20.0f, 390.0f, x2, y);
  const int mid = kLeft + static_cast<int>((x1 + x2) / 2);
  const int row = kTop + static_cast<int>(y);
  EXPECT_GT(CountColour(mid - 2, row - 2, mid + 2, row + 2, kColours[1]), 6);
  EXPECT_GT(CountColour(mid - 2, row - 2, mid + 2, row + 2, 0), 6);
  // Outside the band (at 150 A) nothing is painted.
  double x0 = 0;
  plot::MapCurvePointPixels(20.0f, 150.0f, x0, y);
  EXPECT_EQ(CountColour(kLeft + static_cast<int>(x0) - 2, row - 2, kLeft + static_cast<int>(x0) + 2, row + 2,
                        kColours[1]),
            0);
  // The same fuse with the hatch index of an empty pattern: lines only.
  plot_test::ResetEngine();
  plot_fixture::EmptyDrawing();
  plot_fixture::FillSlot(0, curvedb::kFuse, 1);
  menu::Chain().DrawingBuffer.Slot[0].HatchIndex = 0;
  Draw();
  EXPECT_EQ(CountColour(mid - 2, row - 2, mid + 2, row + 2, kColours[1]), 0);
}

TEST_F(Drawing, FuseWithItsAverageCurve) {
  plot_fixture::FillSlot(0, curvedb::kFuse, 1);
  menu::Chain().DrawingBuffer.Slot[0].OptionValues[0] = 1;
  Draw();
  // Only the average band (1.15 x) is drawn, without hatch.
  double x = 0, y = 0;
  plot::MapCurvePointPixels(20.0f, 300.0f * 1.15f, x, y);
  EXPECT_GT(CountColour(kLeft + static_cast<int>(x) - 1, kTop + static_cast<int>(y) - 1,
                        kLeft + static_cast<int>(x) + 1, kTop + static_cast<int>(y) + 1, kColours[1]),
            0);
  plot::MapCurvePointPixels(20.0f, 300.0f, x, y);
  EXPECT_EQ(CountColour(kLeft + static_cast<int>(x) - 1, kTop + static_cast<int>(y) - 1,
                        kLeft + static_cast<int>(x) + 1, kTop + static_cast<int>(y) + 1, kColours[1]),
            0);
}

TEST_F(Drawing, VoltageScalingMovesTheCurrents) {
  plot_fixture::FillSlot(0, curvedb::kFuse, 1);
  project::DrawingRecord& drawing = menu::Chain().DrawingBuffer;
  drawing.Slot[0].VoltageScaling = 1;
  drawing.Slot[0].HatchIndex = 0;
  drawing.DrawingVoltage = 240;  // 480 V fuse on a 240 V drawing: currents doubled
  Draw();
  double x = 0, y = 0;
  plot::MapCurvePointPixels(20.0f, 600.0f, x, y);
  EXPECT_GT(CountColour(kLeft + static_cast<int>(x) - 1, kTop + static_cast<int>(y) - 1,
                        kLeft + static_cast<int>(x) + 1, kTop + static_cast<int>(y) + 1, kColours[1]),
            0);
}

// Ten devices: the nine types and a second fuse at four times the rating.
void TenDevices() {
  for (int type = 1; type <= 9; ++type) plot_fixture::FillSlot(type - 1, type, type);
  plot_fixture::FillSlot(9, curvedb::kFuse, 10);
  project::DrawingRecord& drawing = menu::Chain().DrawingBuffer;
  drawing.Slot[9].SettingValues[13] = 400;
  const int16_t sequence[10] = {6, 1, 3, 4, 7, 5, 8, 2, 9, 0};
  std::copy(sequence, sequence + 10, drawing.OneLineSequence);
  plot_fixture::SetText(drawing.Slot[0].LabelText, 13, "FUSE 100A");
  drawing.Slot[0].LabelCurrent = 250;
  drawing.Slot[0].LabelTime = 300;
  plot_fixture::SetText(drawing.Slot[4].LabelText, 13, "OL RELAY 3");
  drawing.Slot[4].LabelCurrent = 1000;
  drawing.Slot[4].LabelTime = 100;
  plot_fixture::SetText(drawing.Slot[2].LabelText, 13, "OFF THE AXES");
  drawing.Slot[2].LabelCurrent = 50000;
  drawing.Slot[2].LabelTime = 1;
}

// The text cell of a tag point, as the tag is placed.
void TagCell(float current, float time, int& row, int& column) {
  double vx = 0, vy = 0;
  plot::MapCurvePointVirtual(time, current, vx, vy);
  row = static_cast<int>(plot::Nint((10 + vy) / 33.33));
  column = static_cast<int>(plot::Nint((365 + vx) / 12.5));
}

TEST_F(Drawing, TenDevicesWithTagsAndLegend) {
  TenDevices();
  Draw(1);
  plot_test::Snapshot("drawing_ten_devices_tags_legend");
  int row = 0, column = 0;
  TagCell(250, 300, row, column);
  EXPECT_EQ(plot_test::ScreenRow(row).substr(column, 13), "FUSE 100A    ");
  // A tag near the right edge stands left of the time labels: its box ends
  // before column 75, and the label "100" and the axis title stay whole.
  TagCell(1000, 100, row, column);
  ASSERT_EQ(row, 5);
  ASSERT_GT(column, 61);
  column = 61;
  EXPECT_EQ(plot_test::ScreenRow(row).substr(column, 13), "OL RELAY 3   ");
  EXPECT_EQ(plot_test::ScreenRow(row).substr(75), "100 T");
  EXPECT_EQ(CountColour(75 * 8, 0, 639, 28 * 16, kColours[5]), 0);
  for (int r = 0; r < 30; ++r) EXPECT_EQ(plot_test::ScreenRow(r).find("OFF THE AXES"), std::string::npos);
  // The tag box is drawn around the text in the slot's colour.
  EXPECT_GT(CountColour(column * 8 - 3, row * 16 - 2, column * 8 + 105, row * 16 - 1, kColours[5]), 80);
  // The legend: nine rows of 50 units above virtual y 811, from x 370 to 420.
  const int top = static_cast<int>(std::lround((811 - 9 * 50) * 0.479));
  EXPECT_GT(CountColour(237, top, 267, top, 15), 25);
  EXPECT_GT(CountColour(237, top + 1, 267, 388, 15), 100);  // the symbols
  for (int type = 1; type <= 9; ++type) EXPECT_GT(Inside(kColours[type]), 20) << type;
}

TEST_F(Drawing, ZoomedDrawingClipsTheCurvesAndHasNoLegend) {
  TenDevices();
  for (project::DeviceSlot& slot : menu::Chain().DrawingBuffer.Slot) slot.LabelCurrent = 0;
  plot_test::SetAxes(100.0f, 2000.0f, 0.1f, 100.0f);
  Draw(1);
  plot_test::Snapshot("drawing_zoomed");
  for (int colour = 1; colour <= 10; ++colour) EXPECT_EQ(Outside(kColours[colour]), 0) << colour;
  EXPECT_GT(Inside(kColours[1]), 50);
  const int top = static_cast<int>(std::lround((811 - 9 * 50) * 0.479));
  EXPECT_EQ(CountColour(237, top, 267, top, 15), 0);
  EXPECT_EQ(plot_test::ScreenRow(0).substr(75, 4), "100 ");
}

TEST_F(Drawing, BadSlotsDrawNothingAndLeaveTheRestIntact) {
  curvedb::DeviceRecord nan_fuse = plot_fixture::StoredCurveRecord(1, 100);
  nan_fuse.CurveCurrent[3][1] = NAN;
  database_->Write(20, nan_fuse);
  curvedb::DeviceRecord infinite = plot_fixture::StoredCurveRecord(2, 100);
  infinite.CurveTime[2][0] = INFINITY;
  database_->Write(21, infinite);
  curvedb::DeviceRecord negative = plot_fixture::StoredCurveRecord(9, 100);
  for (auto& point : negative.CurveCurrent) {
    for (float& value : point) value = -value;
  }
  database_->Write(22, negative);
  database_->Write(23, plot_fixture::TransformerRecord(1000, 0, 5.75f, 3));

  plot_fixture::FillSlot(0, curvedb::kFuse, 1, "NOFILE");  // database missing
  plot_fixture::FillSlot(1, curvedb::kFuse, 2);
  menu::Chain().DrawingBuffer.Slot[1].CurveRecordNumber = 999;  // beyond the file
  const int bad_records[4] = {20, 21, 22, 23};
  for (int i = 0; i < 4; ++i) {
    plot_fixture::FillSlot(2 + i, i == 3 ? 6 : 1, 3 + i);
    menu::Chain().DrawingBuffer.Slot[2 + i].CurveRecordNumber = static_cast<int16_t>(bad_records[i]);
  }
  menu::Chain().DrawingBuffer.Slot[3].SettingValues[12] = 100;
  plot_fixture::FillSlot(6, curvedb::kFuse, 7);  // a good fuse after the bad slots
  plot_fixture::FillSlot(7, curvedb::kFuse, 8);
  menu::Chain().DrawingBuffer.Slot[7].ColourIndex = 99;  // no such colour: drawn in 15
  menu::Chain().DrawingBuffer.Slot[7].HatchIndex = -4;
  menu::Chain().DrawingBuffer.Slot[7].SettingValues[13] = NAN;
  Draw(1);
  plot_test::Snapshot("drawing_bad_slots");
  for (int index = 1; index <= 6; ++index) EXPECT_EQ(CountColour(0, 0, 639, 479, kColours[index]), 0) << index;
  EXPECT_GT(Inside(kColours[7]), 50);
  EXPECT_EQ(Outside(kColours[7]), 0);
  EXPECT_EQ(machine::GetPixel(233, 200), 15);
  EXPECT_EQ(plot_test::ScreenRow(25).substr(28, 3), "0.1");
}

TEST_F(Drawing, NegativeRecordNumberDrawsTheRecordAlreadyInTheBuffer) {
  plot_fixture::FillSlot(0, curvedb::kFuse, 1);
  plot_fixture::FillSlot(1, curvedb::kFuse, 2);
  menu::Chain().DrawingBuffer.Slot[1].CurveRecordNumber = -1;
  menu::Chain().DrawingBuffer.Slot[1].SettingValues[13] = 400;  // the same fuse at 4 x
  Draw();
  double x = 0, y = 0;
  plot::MapCurvePointPixels(20.0f, 1200.0f, x, y);
  EXPECT_GT(CountColour(kLeft + static_cast<int>(x) - 1, kTop + static_cast<int>(y) - 1,
                        kLeft + static_cast<int>(x) + 1, kTop + static_cast<int>(y) + 1, kColours[2]),
            0);
}

}  // namespace
