// The log-log grid at its computed pixels, the grid densities, and the axis
// labels and titles at their text cells.
#include <gtest/gtest.h>

#include <cmath>

#include "machine/machine.h"
#include "tests/plot/plot_test_support.h"

namespace {

using plot_test::CountColour;
using plot_test::ResetEngine;
using plot_test::ScreenRow;

// Editor window (365, 10, 806, 557): frame at pixels x 233 and 589 (virtual
// 365 and 922 x 0.639), y 5 and 391; vertical division lines at virtual
// 365 + 111 i; horizontal ones at 10 + 161 i.
TEST(Grid, FrameAndDivisionLinesAtTheirPixels) {
  ResetEngine();
  plot::DrawLogLogGrid(0);
  for (int x : {233, 589, 304, 375, 446, 517}) EXPECT_EQ(machine::GetPixel(x, 200), 15) << "x " << x;
  for (int y : {5, 391, 82, 159, 236, 313}) EXPECT_EQ(machine::GetPixel(400, y), 15) << "y " << y;
  EXPECT_EQ(machine::GetPixel(232, 200), 0);
  EXPECT_EQ(machine::GetPixel(590, 200), 0);
  // Ticks in colour 8 at log10(5) of the first division (virtual 365 + 78).
  EXPECT_EQ(machine::GetPixel(283, 6), 8);
  EXPECT_EQ(machine::GetPixel(283, 390), 8);
  plot_test::Snapshot("grid_lines_only");
}

struct DensityCase {
  int density;
  bool at5, at2, at7;
};

TEST(Grid, DensityAddsTheMinorLinesAtFiveThenTwoThenSeven) {
  // First division's minor lines: k = 2 at pixel 254, 5 at 283, 7 at 293;
  // 3 (at 267) is only ever a tick.
  const DensityCase cases[] = {{0, false, false, false}, {1, true, false, false}, {2, true, true, false},
                               {3, true, true, true}};
  for (const DensityCase& c : cases) {
    ResetEngine();
    menu::Chain().Plot.GridDensity = static_cast<int16_t>(c.density);
    menu::Chain().Plot.GridLineStyle = 0;
    plot::DrawLogLogGrid(0);
    SCOPED_TRACE(c.density);
    EXPECT_EQ(CountColour(283, 20, 283, 380, 8) > 300, c.at5);
    EXPECT_EQ(CountColour(254, 20, 254, 380, 8) > 300, c.at2);
    EXPECT_EQ(CountColour(293, 20, 293, 380, 8) > 300, c.at7);
    EXPECT_LT(CountColour(267, 20, 267, 380, 8), 30);  // where horizontal lines cross it
    EXPECT_EQ(machine::GetPixel(267, 6), 8);  // its tick
  }
}

TEST(Grid, DefaultLabelsOfTheEditorWindow) {
  ResetEngine();
  plot::DrawLogLogGrid(1);
  plot_test::Snapshot("grid_default_labels");
  // Time labels in column 75 at rows 0, 5, 10, 15, 20 and the minimum at 24.
  const char* times[] = {"1000", "100 ", "10  ", "1   ", "0.1 "};
  const int rows[] = {0, 5, 10, 15, 20};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ScreenRow(rows[i]).substr(75, 4), times[i]) << rows[i];
  EXPECT_EQ(ScreenRow(24).substr(75, 4), "0.01");
  // Current labels on row 25, centred on the division lines.
  const std::string row = ScreenRow(25);
  EXPECT_EQ(row.substr(28, 3), "0.1");
  EXPECT_EQ(row.substr(38, 1), "1");
  EXPECT_EQ(row.substr(72, 5), "10000");  // nint(74 - 2.5): halves go to even
  EXPECT_NE(row.find("1000 "), std::string::npos);
  EXPECT_EQ(ScreenRow(26).substr(39, 26), "CURRENT IN AMPERES (X 1)  ");
  const std::string title = "TIME IN SECONDS";
  for (int i = 0; i < 15; ++i) EXPECT_EQ(ScreenRow(5 + i)[79], title[i]) << i;
}

TEST(Grid, ModesStopAfterLinesOrTimeLabels) {
  ResetEngine();
  plot::DrawLogLogGrid(0);
  EXPECT_EQ(ScreenRow(0).substr(75, 4), "    ");
  ResetEngine();
  plot::DrawLogLogGrid(2);
  EXPECT_EQ(ScreenRow(0).substr(75, 4), "1000");
  EXPECT_EQ(ScreenRow(25), std::string(80, ' '));
}

TEST(Grid, ZoomedTimeAxisShowsTheDivisionValues) {
  ResetEngine();
  plot_test::SetAxes(0.1f, 10000.0f, 1.0f, 100.0f);
  plot::DrawLogLogGrid(1);
  plot_test::Snapshot("grid_zoomed_1_to_100_s");
  // The divisions are 100 x 0.398^n s: 100, 39.81, 15.85, 6.31, 2.51.  The
  // label keeps the first four characters of each value's text.
  const char* labels[] = {"100 ", "39.8", "15.8", "6.3 ", "2.51"};
  const int rows[] = {0, 5, 10, 15, 20};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ScreenRow(rows[i]).substr(75, 4), labels[i]) << rows[i];
  EXPECT_NEAR(std::pow(menu::Chain().Plot.TimeStepRatio, 2.0f), 6.31f, 0.005f);
  EXPECT_EQ(ScreenRow(24).substr(75, 4), "1   ");
  // The minor lines still sit at log10(k) of a division (density 2: k = 2, 5).
  menu::Chain().Plot.GridLineStyle = 0;
  plot::DrawLogLogGrid(0);
  EXPECT_GT(CountColour(283, 20, 283, 380, 8), 300);
}

// A zoomed current axis: the top division reads its limit, although five
// steps of the single-precision ratio fall just short of it.
TEST(Grid, ZoomedCurrentAxisEndsOnItsLimit) {
  ResetEngine();
  plot_test::SetAxes(10.0f, 1000.0f, 0.01f, 1000.0f);
  plot::DrawLogLogGrid(1);
  const std::string row = ScreenRow(25);
  EXPECT_NE(row.find("1000"), std::string::npos) << row;
  EXPECT_EQ(row.find("999"), std::string::npos) << row;
  EXPECT_NE(row.find("25.1"), std::string::npos) << row;
}

TEST(Grid, CurrentTitleByHostAndMultiplier) {
  ResetEngine();
  menu::ChainBlock& chain = menu::Chain();
  chain.Plot.HostNumber = 5;
  chain.Plot.CurrentMultiplier = 10;
  plot_test::SetWindow(50, 10, 840, 844);
  plot::DrawLogLogGrid(1);
  // Bottom 850: current labels at row nint(860 / 33.33) = 26, title at 27.
  EXPECT_EQ(ScreenRow(27).substr(26, 27), "CURRENT IN AMPERES (X 10)  ");
  EXPECT_EQ(ScreenRow(26).substr(2, 3), "0.1");  // nint(4 - 1.5) = 2
}

}  // namespace
