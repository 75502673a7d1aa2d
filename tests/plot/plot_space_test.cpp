// Plot space: axis scales, the mapping of curve points, the two pixel
// conversions, interpolation, fill tiles and the axis label format.
#include <gtest/gtest.h>

#include <cmath>

#include "machine/machine.h"
#include "tests/plot/plot_test_support.h"

namespace {

using plot_test::ResetEngine;

struct CornerCase {
  float time;
  float current;
  int vx;  // virtual, relative to the plot corner
  int vy;
};

// The third case sits three of five decades from the left and from the top: log10(100 / 0.1) = 3
// gives 334, log10(1000 / 1) = 3 gives 484. Time grows upwards, so 1000 s has vy 0. Expected
// pixels go through ScaleToScreen, so only the log mapping is tested here.
TEST(PlotSpace, EditorWindowCornersAndCentreMapAsTheAxesSay) {
  ResetEngine();
  const CornerCase cases[] = {
      {1000.0f, 10000.0f, 557, 0},  // top-right
      {0.01f, 0.1f, 0, 806},        // bottom-left
      {1.0f, 100.0f, 334, 484},     // nint(557 x 3/5), nint(806 x 3/5)
  };
  for (const CornerCase& c : cases) {
    int16_t px = 0, py = 0;
    plot::MapCurvePoint(c.time, c.current, px, py);
    int16_t ex = 0, ey = 0;
    plot::ScaleToScreen(static_cast<int16_t>(c.vx), static_cast<int16_t>(c.vy), ex, ey);
    EXPECT_EQ(px, ex) << c.time << " s, " << c.current << " A";
    EXPECT_EQ(py, ey) << c.time << " s, " << c.current << " A";
  }
}

TEST(PlotSpace, MultiplierTenShiftsTheAxisToOneToHundredThousandAmperes) {
  ResetEngine();
  // The multiplier scales both current limits, so 0.1 to 10000 A becomes 1 to 100000 A. Without it
  // 1 A would land one decade in, at virtual 111, not at 0.
  menu::Chain().Plot.CurrentMultiplier = 10;
  int16_t px = 0, py = 0, ex = 0, ey = 0;
  plot::MapCurvePoint(1000.0f, 100000.0f, px, py);
  plot::ScaleToScreen(557, 0, ex, ey);
  EXPECT_EQ(px, ex);
  plot::MapCurvePoint(0.01f, 1.0f, px, py);
  EXPECT_EQ(px, 0);
}

TEST(PlotSpace, AxisScalesOfTheDefaultAndAZoomedAxis) {
  ResetEngine();
  // A reference, not a copy: the checks after SetAxes read the recomputed scales through it.
  const plot::PlotState& state = menu::Chain().Plot;
  EXPECT_NEAR(state.TimeStepRatio, 10.0f, 1e-4);
  EXPECT_NEAR(state.CurrentDecades, 5.0f, 1e-5);
  EXPECT_NEAR(state.InvLn10, 1.0 / std::log(10.0), 1e-7);
  plot_test::SetAxes(1.0f, 100.0f, 1.0f, 100.0f);
  // Five divisions share the two decades, so neighbouring time labels differ by 100^(1/5), about
  // 2.51.
  EXPECT_NEAR(state.TimeStepRatio, std::pow(100.0, 0.2), 1e-5);
  EXPECT_NEAR(state.TimeDecades, 2.0f, 1e-5);
}

TEST(PlotSpace, FarPointsStayInTheInt16Range) {
  ResetEngine();
  plot_test::SetAxes(1.0f, 1.5f, 1.0f, 1.5f);  // 0.18 decades over the window
  int16_t px = 0, py = 0;
  // About 121700 virtual units across and 138100 down. Both still exceed 32767 once scaled to
  // pixels, so the result must be clamped rather than wrap to a negative coordinate.
  plot::MapCurvePoint(1e-30f, 3e38f, px, py);
  EXPECT_EQ(px, 32767);
  EXPECT_EQ(py, 32767);
}

TEST(PlotSpace, ScaleToScreenRoundsAndReachesTheScreenEdge) {
  int16_t px = 0, py = 0;
  // 640 and 480 are one past the last column and row of the 640 x 480 screen.
  plot::ScaleToScreen(999, 999, px, py);
  EXPECT_EQ(px, 640);
  EXPECT_EQ(py, 480);
  plot::ScaleToScreen(365, 10, px, py);
  EXPECT_EQ(px, 234);  // 233.8
  EXPECT_EQ(py, 5);    // 4.8
}

TEST(PlotSpace, LinesUseTheOtherConversion) {
  ResetEngine();
  // Virtual 999 lands on pixel 638.4 for a line, not 640.
  plot::DrawLine(999, 0, 999, 999, 15);
  EXPECT_EQ(machine::GetPixel(638, 100), 15);
  EXPECT_EQ(machine::GetPixel(639, 100), 0);
  plot::DrawLine(0, 999, 500, 999, 12);
  EXPECT_EQ(machine::GetPixel(100, 479), 12);  // 478.5 rounds to 479, ScaleToScreen gives 480
}

TEST(PlotSpace, GridLinePatternsByStyle) {
  EXPECT_EQ(plot::GridLinePattern(0), 0xFFFF);
  EXPECT_EQ(plot::GridLinePattern(1), 0xFF00);
  EXPECT_EQ(plot::GridLinePattern(2), 0xF0F0);
  EXPECT_EQ(plot::GridLinePattern(3), 0x8888);
  ResetEngine();
  menu::Chain().Plot.GridLineStyle = 3;
  plot::DrawGridLine(0, 501, 999, 501);  // one pixel in four, colour 8
  // 0x8888 sets one bit in four. The line ends at column 638, so columns 0, 4, ... 636 make the
  // 160 pixels counted.
  const int row = 240;  // 501 x 0.479
  EXPECT_EQ(plot_test::CountColour(0, row, 639, row, 8), 160);
}

TEST(PlotSpace, InterpolateLinear) {
  // The arguments run x1, x, x2, y1, y2: x = 2 is halfway from 1 to 3, hence 20 between 10 and 30.
  // Equal x values would divide by zero and are answered separately below.
  EXPECT_FLOAT_EQ(plot::InterpolateLinear(1, 2, 3, 10, 30), 20);
  EXPECT_FLOAT_EQ(plot::InterpolateLinear(1, 5, 1, 7, 7), 7);  // x1 = x2, y1 = y2
  EXPECT_FLOAT_EQ(plot::InterpolateLinear(1, 5, 1, 7, 8), 0);  // x1 = x2, y1 != y2
  EXPECT_NEAR(plot::Log10(1000.0f), 3.0f, 1e-6);
}

TEST(PlotSpace, FillTilesByColour) {
  // Each row becomes four bytes, one for each colour bit from the lowest up, holding the row's
  // pattern where that bit is set. Colour 4 is binary 0100, so only the third byte of each group
  // is filled.
  const int16_t rows[2] = {0xAA, 0x55};
  const std::array<uint8_t, 8> none{};
  EXPECT_EQ(plot::BuildFillTile(rows, 0), none);
  const std::array<uint8_t, 8> white{0xAA, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0x55};
  EXPECT_EQ(plot::BuildFillTile(rows, 15), white);
  const std::array<uint8_t, 8> red{0, 0, 0xAA, 0, 0, 0, 0x55, 0};  // colour 4
  EXPECT_EQ(plot::BuildFillTile(rows, 4), red);
  const std::array<uint8_t, 8> light_cyan{0xAA, 0xAA, 0, 0xAA, 0x55, 0x55, 0, 0x55};  // 11
  EXPECT_EQ(plot::BuildFillTile(rows, 11), light_cyan);
}

TEST(PlotSpace, ClearPlotClearsOnlyThePlotRectangle) {
  ResetEngine();
  // Colour 9 everywhere first, so that untouched pixels can be told from cleared ones.
  machine::ClearViewport(9);
  plot::ClearPlot(0);
  EXPECT_EQ(machine::GetPixel(300, 200), 0);   // inside (234..591, 5..392)
  EXPECT_EQ(machine::GetPixel(100, 200), 9);   // left of it
  EXPECT_EQ(machine::GetPixel(300, 450), 9);   // below it
  plot::ClearPlot(1);
  EXPECT_EQ(machine::GetPixel(100, 200), 0);
}

TEST(PlotSpace, GraphicsModeRoutines) {
  ResetEngine();
  menu::ChainBlock& chain = menu::Chain();
  // Two different values, so that swapped foreground and background would show.
  chain.ForegroundColours[1] = 14;
  chain.BackgroundColours[1] = 1;
  plot::LeaveGraphicsMode();
  EXPECT_EQ(chain.Toolkit.ScreenMode, 0);
  EXPECT_EQ(machine::VideoMode(), machine::kModeText);
  EXPECT_EQ(machine::TextForeground(), 14);
  EXPECT_EQ(machine::TextBackground(), 1);
  plot::SelectVgaGraphicsMode();
  EXPECT_EQ(chain.Toolkit.ScreenMode, 12);
  plot::EnterGraphicsMode();
  EXPECT_EQ(machine::VideoMode(), machine::kModeGraphics);
}

struct FormatCase {
  float value;
  float length;
  const char* text;
};

TEST(AxisNumbers, FormatAxisNumber) {
  const FormatCase cases[] = {
      {1000.0f, 4, "1000"},   {0.01f, 4, "0.01"},   {0.001f, 5, "0.001"}, {0.1f, 4, "0.1"},
      {1.0f, 4, "1"},         {10.0f, 4, "10"},     {100.0f, 4, "100"},   {10000.0f, 5, "10000"},
      {0.1f, 5, "0.1"},       {39.81072f, 4, "39.8"}, {15.84893f, 4, "15.8"}, {6.309573f, 4, "6.3"},
      {2.511886f, 4, "2.51"}, {0.0158489f, 4, "0.01"}, {0.0251189f, 5, "0.025"}, {1.5f, 4, "1.5"},
      {0.00501f, 5, "0.005"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(plot::FormatAxisNumber(c.value, c.length), c.text) << c.value << ", " << c.length;
  }
}

}  // namespace
