// Screen tests of whole drawings: the editor kestra2 shows fixture drawings
// under the headless host, each is snapped to PNG and text, and the pictures
// are checked against positions worked out here from the plot window the
// editor sets (left 365, top 10, height 806, width 557 virtual units): the
// frame and decade lines, curve pixels in the slot's colour inside the window
// and nothing drawn outside it but the form's texts, the hatch between a
// fuse's bands, tags and axis labels at their text cells.  Each drawing is
// compared with one that has no devices; the PNGs stay as artefacts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plot_screen_geometry.h"

namespace {

using namespace plot_screen;  // NOLINT: the geometry of the screen under test

// The frame and the decade lines: white along their whole length at the
// computed pixel, the pixel rows (columns) beside them mostly not.
void ExpectGridLines(const Image& image) {
  const int x_division = static_cast<int>(std::nearbyint(kWidth / 5.0));
  const int y_division = static_cast<int>(std::nearbyint(kHeight / 5.0));
  const int left = LineX(kX0), right = LineX(kRight), top = LineY(kY0), bottom = LineY(kBottom);
  for (int i = 0; i <= 5; ++i) {
    const int y = LineY(i == 5 ? kBottom : kY0 + i * y_division);
    EXPECT_GE(WhiteShare(image, {left, y, right, y}), 0.85) << "row " << y;
    EXPECT_LT(WhiteShare(image, {left, y - 1, right, y - 1}), 0.15) << "row " << y - 1;
    EXPECT_LT(WhiteShare(image, {left, y + 1, right, y + 1}), 0.15) << "row " << y + 1;
    const int x = LineX(i == 5 ? kRight : kX0 + i * x_division);
    EXPECT_GE(WhiteShare(image, {x, top, x, bottom}), 0.85) << "column " << x;
    EXPECT_LT(WhiteShare(image, {x - 1, top, x - 1, bottom}), 0.15) << "column " << x - 1;
    EXPECT_LT(WhiteShare(image, {x + 1, top, x + 1, bottom}), 0.15) << "column " << x + 1;
  }
}

const std::vector<std::string> kDefaultTimes = {"1000", "100", "10", "1", "0.1", "0.01"};
const std::vector<std::string> kDefaultCurrents = {"0.1", "1", "10", "100", "1000", "10000"};

class DrawingScreens : public ::testing::Test {
 protected:
  ScreenFixture fixture_;
};

TEST_F(DrawingScreens, EmptyDrawingShowsTheGridAndTheAxisLabels) {
  const std::vector<Shot> shots = fixture_.Show({project::NewDrawingRecord(1)}, "empty");
  ASSERT_EQ(shots.size(), 1u) << fixture_.log();
  const Image& image = shots[0].image;
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 480);
  ExpectGridLines(image);
  // Inside the window only the grid's white and grey on black.
  int other = 0;
  for (int y = kWindow.y0; y <= kWindow.y1; ++y) {
    for (int x = kWindow.x0; x <= kWindow.x1; ++x) {
      const uint32_t c = image.At(x, y);
      other += c != 0 && c != kWhite && c != kGrey;
    }
  }
  EXPECT_EQ(other, 0);
  EXPECT_GT(Count(image, kWindow, kGrey), 1000);  // minor lines and ticks
  ExpectLabels(shots[0], kDefaultTimes, kDefaultCurrents);
}

// One device of each type on its own drawing, after a drawing without one.
class EachDeviceType : public DrawingScreens, public ::testing::WithParamInterface<int> {};

TEST_P(EachDeviceType, CurvesLieInsideThePlotWindow) {
  const int type = GetParam();
  const std::vector<Shot> shots = fixture_.Show(
      {project::NewDrawingRecord(1), ScreenFixture::DrawingWith({{0, type, 1, 0}})}, "type" + std::to_string(type));
  ASSERT_EQ(shots.size(), 2u) << fixture_.log();
  const uint32_t colour = kRgb[kSlotColour[1]];
  EXPECT_EQ(Count(shots[0].image, kWindow, colour), 0);
  EXPECT_GE(Count(shots[1].image, kWindow, colour), 40);
  EXPECT_EQ(StrayDifferences(shots[0].image, shots[1].image), 0);
}

INSTANTIATE_TEST_SUITE_P(Types, EachDeviceType, ::testing::Range(1, 10));

// The fuse of the engine's fixtures: six points a band, band 2 at 1.3 times
// band 1's currents.
constexpr double kFuseMultiple[6] = {1.5, 2.0, 3.0, 6.0, 15.0, 40.0};
constexpr double kFuseTime[6] = {600.0, 100.0, 20.0, 1.0, 0.1, 0.01};

// The polygon between the fuse's band 1 and band 2, in screen pixels.
std::vector<std::pair<double, double>> FuseBandPolygon(const Axes& axes) {
  std::vector<std::pair<double, double>> polygon;
  for (int band = 0; band < 2; ++band) {
    for (int k = 0; k < 6; ++k) {
      const int p = band == 0 ? k : 5 - k;
      int x = 0, y = 0;
      CurvePixel(axes, kFuseTime[p], 100.0 * kFuseMultiple[p] * (band == 0 ? 1.0 : 1.3), x, y);
      polygon.emplace_back(x, y);
    }
  }
  return polygon;
}

// Inside the polygon or within 1.5 pixels of an edge.
bool InPolygon(const std::vector<std::pair<double, double>>& polygon, double x, double y) {
  bool inside = false;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const auto [ax, ay] = polygon[i];
    const auto [bx, by] = polygon[(i + 1) % polygon.size()];
    if ((ay <= y) != (by <= y) && x < ax + (y - ay) * (bx - ax) / (by - ay)) inside = !inside;
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0, 1.0) : 0.0;
    if (std::hypot(ax + t * dx - x, ay + t * dy - y) <= 1.5) return true;
  }
  return inside;
}

TEST_F(DrawingScreens, HatchFillsTheBandBetweenMeltAndClear) {
  const std::vector<Shot> shots = fixture_.Show(
      {ScreenFixture::DrawingWith({{0, 1, 1, 0}}), ScreenFixture::DrawingWith({{0, 1, 1, 3}})}, "hatch");
  ASSERT_EQ(shots.size(), 2u) << fixture_.log();
  const uint32_t colour = kRgb[kSlotColour[1]];
  const Axes axes;
  // Every stored point of both bands above the window's bottom edge is on
  // the drawn lines.
  for (const double scale : {1.0, 1.3}) {
    for (int p = 0; p < 5; ++p) {
      int x = 0, y = 0;
      CurvePixel(axes, kFuseTime[p], 100.0 * kFuseMultiple[p] * scale, x, y);
      EXPECT_TRUE(NearColour(shots[0].image, x, y, colour)) << scale << " " << p;
    }
  }
  // The tile's set bits take the slot's colour, its clear bits black: every
  // pixel it changes lies between the bands.
  const auto polygon = FuseBandPolygon(axes);
  int painted = 0, outside = 0;
  for (int y = kWindow.y0; y <= kWindow.y1; ++y) {
    for (int x = kWindow.x0; x <= kWindow.x1; ++x) {
      const uint32_t before = shots[0].image.At(x, y), after = shots[1].image.At(x, y);
      if (before == after) continue;
      painted += after == colour;
      outside += !InPolygon(polygon, x, y);
    }
  }
  EXPECT_GE(painted, 150);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(StrayDifferences(shots[0].image, shots[1].image), 0);
}

// Ten devices with tags two text rows apart and the device legend.
TEST_F(DrawingScreens, TenDevicesWithTagsAndTheLegend) {
  project::DrawingRecord base = project::NewDrawingRecord(1);
  for (int i = 0; i < 9; ++i) base.OneLineSequence[i] = static_cast<int16_t>(i + 1);
  std::vector<Device> devices;
  for (int s = 0; s < 10; ++s) devices.push_back({s, s < 9 ? s + 1 : 2, s + 1, s + 1});
  project::DrawingRecord drawing = ScreenFixture::DrawingWith(devices, base);
  const int tag_column = 44;
  for (int s = 0; s < 10; ++s) {
    project::DeviceSlot& slot = drawing.Slot[s];
    machine::SetFixedText(slot.LabelText, "TAG " + std::to_string(s + 1));
    // A point in the middle of the tag's text cell.
    const double vx = tag_column * 12.5 - kX0;
    const double vy = (2 + 2 * s) * 33.33 - kY0;
    slot.LabelCurrent = static_cast<float>(10000.0 * std::pow(10.0, -(kWidth - vx) * 5.0 / kWidth));
    slot.LabelTime = static_cast<float>(1000.0 * std::pow(10.0, -vy * 5.0 / kHeight));
  }
  const std::vector<Shot> shots = fixture_.Show({base, drawing}, "ten");
  ASSERT_EQ(shots.size(), 2u) << fixture_.log();
  const Image& image = shots[1].image;
  EXPECT_EQ(StrayDifferences(shots[0].image, image), 0);
  // The legend: a white box of nine 50-unit rows in the window's lower-left
  // corner, with no curve inside it.
  const Rect legend{LineX(kX0 + 5), LineY(kBottom - 5 - 9 * 50), LineX(kX0 + 55), LineY(kBottom - 5)};
  for (const Shot& shot : shots) {
    EXPECT_GE(WhiteShare(shot.image, {legend.x0, legend.y0, legend.x0, legend.y1}), 0.95);
    EXPECT_GE(WhiteShare(shot.image, {legend.x1, legend.y0, legend.x1, legend.y1}), 0.95);
    EXPECT_GE(WhiteShare(shot.image, {legend.x0, legend.y0, legend.x1, legend.y0}), 0.95);
    EXPECT_GE(WhiteShare(shot.image, {legend.x0, legend.y1, legend.x1, legend.y1}), 0.95);
  }
  const Rect inner{legend.x0 + 1, legend.y0 + 1, legend.x1 - 1, legend.y1 - 1};
  EXPECT_GT(Count(image, inner, kWhite), 100);  // the symbols
  for (int s = 0; s < 10; ++s) {
    const uint32_t colour = kRgb[kSlotColour[s + 1]];
    const project::DeviceSlot& slot = drawing.Slot[s];
    // The tag's text cell, from the tag point's virtual position.
    const Axes axes;
    const double vx = kX0 + std::nearbyint(kWidth - std::log10(axes.max_current / slot.LabelCurrent) * kWidth / 5.0);
    const double vy = kY0 + std::nearbyint(std::log10(axes.max_time / slot.LabelTime) * kHeight / 5.0);
    const int row = static_cast<int>(std::nearbyint(vy / 33.33));
    const int column = static_cast<int>(std::nearbyint(vx / 12.5));
    EXPECT_EQ(row, 2 + 2 * s);
    const std::string tag = "TAG " + std::to_string(s + 1);
    EXPECT_EQ(TextAt(shots[1], row, column, 13), tag + std::string(13 - tag.size(), ' ')) << s;
    if (colour == kWhite) continue;
    EXPECT_EQ(Count(image, inner, colour), 0) << s;
    EXPECT_GE(Count(image, kWindow, colour), 40) << s;
    // The top edge of the tag's box, in the slot's colour.
    const int top = LineY(std::nearbyint(row * 33.33) - 3);
    const Rect edge{LineX(std::nearbyint(column * 12.5) - 4) + 1, top,
                    LineX(std::nearbyint((column + 13) * 12.5) + 3) - 1, top};
    EXPECT_GE(Count(image, edge, colour), (edge.x1 - edge.x0 + 1) * 7 / 10) << s;
  }
}

// Time limits of 1-100 s: the time labels follow them, the curves are cut at
// the window, and the legend (default axes only) is left out.
TEST_F(DrawingScreens, ZoomedLimitsCutTheCurvesAtTheWindow) {
  project::DrawingRecord base = project::NewDrawingRecord(1);
  base.MinTime = 1;
  base.MaxTime = 100;
  for (int i = 0; i < 9; ++i) base.OneLineSequence[i] = static_cast<int16_t>(i + 1);
  const project::DrawingRecord drawing = ScreenFixture::DrawingWith({{0, 1, 1, 3}, {1, 3, 2, 0}}, base);
  const std::vector<Shot> shots = fixture_.Show({base, drawing}, "zoomed");
  ASSERT_EQ(shots.size(), 2u) << fixture_.log();
  const Image& image = shots[1].image;
  ExpectGridLines(shots[0].image);
  ExpectLabels(shots[1], {"100", "39.8", "15.8", "6.3", "2.51", "1"}, kDefaultCurrents);
  EXPECT_EQ(StrayDifferences(shots[0].image, image), 0);
  for (const int index : {1, 2}) EXPECT_GE(Count(image, kWindow, kRgb[kSlotColour[index]]), 100) << index;
  const Axes axes{0.1, 10000, 1, 100};
  for (const double scale : {1.0, 1.3}) {
    int x = 0, y = 0;
    CurvePixel(axes, 20.0, 300.0 * scale, x, y);
    EXPECT_TRUE(NearColour(image, x, y, kRgb[kSlotColour[1]])) << scale;
  }
  const Rect legend_edge{LineX(kX0 + 5), LineY(kBottom - 5 - 9 * 50), LineX(kX0 + 5), LineY(kBottom - 5)};
  EXPECT_LT(WhiteShare(image, legend_edge), 0.5);
}

}  // namespace
