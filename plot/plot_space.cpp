// Plot space and axis scaling: the virtual 0..999 square, the axis scale
// values, the mapping of (time, current) to pixels and the small drawing
// primitives every picture of the engine is made of.  Rests on the engine state
// in the chain block and on the graphics services of machine/video.h.
//
// Two pixel conversions exist on purpose: lines hand real positions (x 0.639,
// y 0.479) to the graphics layer, while points and rectangles take the nearest
// whole pixel of x 640/999, y 480/999.
#include <algorithm>
#include <cmath>

#include "machine/machine.h"
#include "menu/chain_block.h"
#include "plot/plot.h"
#include "plot/plot_internal.h"

namespace plot {

// Halves go to the even neighbour (2.5 gives 2, 3.5 gives 4) as long as the floating-point
// rounding mode is the default one.
double Nint(double value) { return std::nearbyint(value); }

// The limits are tested before the cast because converting a double outside int's range is
// undefined.
int NintInt(double value) {
  if (!(value > -1e9)) return -1000000000;  // also NaN
  if (value > 1e9) return 1000000000;
  return static_cast<int>(std::nearbyint(value));
}

namespace {

// Both limits must be positive and distinct: the scales take the logarithm of high / low and later
// divide by it, so equal limits would divide by zero.
bool AxisUsable(float low, float high) {
  return std::isfinite(low) && std::isfinite(high) && low > 0 && low < high;
}

}  // namespace

// One bad axis sends both back to the defaults, so limits from the two sources never mix. The
// derived scales are not touched here; ComputeAxisScales has to run afterwards.
void TakeDrawingAxes(const project::DrawingRecord& drawing) {
  PlotState& state = menu::Chain().Plot;
  if (AxisUsable(drawing.MinCurrent, drawing.MaxCurrent) && AxisUsable(drawing.MinTime, drawing.MaxTime)) {
    state.Axis = {drawing.MinCurrent, drawing.MaxCurrent, drawing.MinTime, drawing.MaxTime};
  } else {
    state.Axis = {kDefaultMinCurrent, kDefaultMaxCurrent, kDefaultMinTime, kDefaultMaxTime};
  }
  state.GridDensity = drawing.GridDensity;
  state.GridLineStyle = drawing.GridLineStyle;
  // A multiplier of zero or less becomes 1, which keeps the logarithm in MapCurvePointVirtual
  // defined.
  state.CurrentMultiplier = drawing.CurrentMultiplier > 0 ? drawing.CurrentMultiplier : int16_t{1};
}

// Must run again after each change of Axis, before any curve point is mapped. The step ratios
// split an axis into five equal logarithmic steps: 0.01 to 1000 seconds is a ratio of 100000, so
// TimeStepRatio is about 10 and TimeDecades about 5.
void ComputeAxisScales() {
  PlotState& state = menu::Chain().Plot;
  const AxisRanges& axis = state.Axis;
  const float time_ratio = axis.AxisMaxTime / axis.AxisMinTime;
  const float current_ratio = axis.AxisMaxCurrent / axis.AxisMinCurrent;
  state.TimeStepRatio = std::exp(std::log(time_ratio) / 5.0f);
  state.CurrentStepRatio = std::exp(std::log(current_ratio) / 5.0f);
  // Set before the two decade counts, which use it.
  state.InvLn10 = 1.0f / std::log(10.0f);
  state.CurrentDecades = std::log(current_ratio) * state.InvLn10;
  state.TimeDecades = std::log(time_ratio) * state.InvLn10;
}

void MapCurvePointVirtual(float time, float current, double& vx, double& vy) {
  const PlotState& state = menu::Chain().Plot;
  const float width = state.Window.PlotWidth;
  const float height = state.Window.PlotHeight;
  // The axis limit is in axis units while the curve's current is in amperes, so the multiplier
  // brings them together.
  const float max_amperes = state.Axis.AxisMaxCurrent * static_cast<float>(state.CurrentMultiplier);
  // The maximum current lands on the right edge. With a width of 800 and 4 decades, a current one
  // decade lower gives 800 - 800 / 4 = 600. A current of zero gives minus infinity, later held at
  // -1e6.
  const float x = width - std::log(max_amperes / current) * width * state.InvLn10 / state.CurrentDecades;
  // Measured down from the top edge, where the maximum time lies; shorter times give larger y.
  const float y = std::log(state.Axis.AxisMaxTime / time) * height * state.InvLn10 / state.TimeDecades;
  // Far-off points (and a degenerate axis) are held at a distance that keeps
  // every later conversion finite.
  vx = std::clamp(Nint(std::isnan(x) ? 0.0 : x), -1e6, 1e6);
  // NaN is replaced first because std::clamp would pass it through; a negative time, for example,
  // ends up at 0.
  vy = std::clamp(Nint(std::isnan(y) ? 0.0 : y), -1e6, 1e6);
}

// Virtual 999 gives 640, one past the last column of a 640-pixel screen, so callers that need a
// screen pixel clamp the result.
double ScaleToScreenX(double vx) { return Nint(vx * 640.0 / 999.0); }
double ScaleToScreenY(double vy) { return Nint(vy * 480.0 / 999.0); }

// Rounds twice, first to a whole virtual unit and then to a pixel, so the result can differ from a
// direct conversion.
void MapCurvePointPixels(float time, float current, double& px, double& py) {
  double vx = 0;
  double vy = 0;
  MapCurvePointVirtual(time, current, vx, vy);
  px = ScaleToScreenX(vx);
  py = ScaleToScreenY(vy);
}

// Far-off points reach about 640641 pixels, well beyond int16_t, so they are held at its limits
// instead of wrapping round.
static int16_t ToInt16(double value) {
  return static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0));
}

void MapCurvePoint(float time, float current, int16_t& px, int16_t& py) {
  double x = 0;
  double y = 0;
  MapCurvePointPixels(time, current, x, y);
  px = ToInt16(x);
  py = ToInt16(y);
}

void ScaleToScreen(int16_t vx, int16_t vy, int16_t& px, int16_t& py) {
  px = ToInt16(ScaleToScreenX(vx));
  py = ToInt16(ScaleToScreenY(vy));
}

// Virtual 999 becomes 638.361 here, so a line to the far edge stays on the screen without
// clamping.
double LineX(double vx) { return vx * 0.639; }
double LineY(double vy) { return vy * 0.479; }

void DrawLine(int x1, int y1, int x2, int y2, int colour) {
  machine::DrawPatternLine(LineX(x1), LineY(y1), LineX(x2), LineY(y2), colour, 0xFFFF);
}

// Set bits come in runs of eight, four or one, with gaps of eight, four or three. Style 0 and
// unknown styles give a solid line.
uint16_t GridLinePattern(int style) {
  switch (style) {
    case 1: return 0xFF00;
    case 2: return 0xF0F0;
    case 3: return 0x8888;
    default: return 0xFFFF;
  }
}

void DrawGridLine(int x1, int y1, int x2, int y2) {
  machine::DrawPatternLine(LineX(x1), LineY(y1), LineX(x2), LineY(y2), 8,
                           GridLinePattern(menu::Chain().Plot.GridLineStyle));
}

// The pixel rectangle of two virtual corners, kept on the screen.
static void ScreenRectangle(int x1, int y1, int x2, int y2, int& px1, int& py1, int& px2, int& py2) {
  px1 = std::clamp(static_cast<int>(ScaleToScreenX(x1)), 0, machine::kGraphicsWidth - 1);
  py1 = std::clamp(static_cast<int>(ScaleToScreenY(y1)), 0, machine::kGraphicsHeight - 1);
  px2 = std::clamp(static_cast<int>(ScaleToScreenX(x2)), 0, machine::kGraphicsWidth - 1);
  py2 = std::clamp(static_cast<int>(ScaleToScreenY(y2)), 0, machine::kGraphicsHeight - 1);
}

void ClearPlotRectangle(int x1, int y1, int x2, int y2) {
  int px1 = 0, py1 = 0, px2 = 0, py2 = 0;
  ScreenRectangle(x1, y1, x2, y2, px1, py1, px2, py2);
  // The corners may come in any order; they are sorted here.
  machine::SetViewport(std::min(px1, px2), std::min(py1, py2), std::max(px1, px2),
                       std::max(py1, py2), false);
  machine::ClearViewport(0);
  // This also drops a viewport set before the call, so SetPlotViewport must be called again before
  // clipped drawing goes on.
  machine::ResetViewport();
}

void ClearPlot(int mode) {
  if (mode == 0) {
    const PlotWindow& window = menu::Chain().Plot.Window;
    ClearPlotRectangle(window.PlotX0, window.PlotY0, window.PlotX0 + window.PlotWidth,
                       window.PlotY0 + window.PlotHeight);
    return;
  }
  machine::ResetViewport();
  machine::ClearScreen();
}

// With PlotX0 100 and PlotWidth 800, the left edge is pixel 64 and the right edge 577 - 2 = 575.
void PlotViewportPixels(int& x0, int& y0, int& x1, int& y1) {
  const PlotWindow& window = menu::Chain().Plot.Window;
  const int right = static_cast<int>(ScaleToScreenX(window.PlotX0 + window.PlotWidth)) - 2;
  const int bottom = static_cast<int>(ScaleToScreenY(window.PlotY0 + window.PlotHeight)) - 1;
  x0 = std::clamp(static_cast<int>(ScaleToScreenX(window.PlotX0)), 0, machine::kGraphicsWidth - 1);
  y0 = std::clamp(static_cast<int>(ScaleToScreenY(window.PlotY0)), 0, machine::kGraphicsHeight - 1);
  // x0 is the lower bound, so it must be computed first; a very narrow plot shrinks to one column
  // rather than turning inside out.
  x1 = std::clamp(right, x0, machine::kGraphicsWidth - 1);
  y1 = std::clamp(bottom, y0, machine::kGraphicsHeight - 1);
}

void SetPlotViewport() {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  PlotViewportPixels(x0, y0, x1, y1);
  machine::SetViewport(x0, y0, x1, y1, true);
}

void ResetPlotViewport() { machine::ResetViewport(); }

// Row and column count from 0 here but from 1 in Locate. The foreground is left at 15, whatever it
// was before.
void PrintAtCell(int colour, int row, int column, std::string_view text) {
  machine::SetTextForeground(colour);
  machine::Locate(row + 1, column + 1);
  machine::Print(text);
  machine::SetTextForeground(15);
}

// Only records the choice in the chain block; the screen changes when EnterGraphicsMode reads it.
void SelectVgaGraphicsMode() { menu::Chain().Toolkit.ScreenMode = kGraphicsScreenMode; }

void EnterGraphicsMode() {
  const bool graphics = menu::Chain().Toolkit.ScreenMode == kGraphicsScreenMode;
  machine::SetVideoMode(graphics ? machine::kModeGraphics : machine::kModeText);
}

void LeaveGraphicsMode() {
  menu::ChainBlock& chain = menu::Chain();
  chain.Toolkit.ScreenMode = 0;
  machine::SetVideoMode(machine::kModeText);
  machine::SetTextColour(chain.ForegroundColours[1], chain.BackgroundColours[1]);
}

float InterpolateLinear(float x1, float x, float x2, float y1, float y2) {
  // Equal x values would divide by zero: a common y is returned, otherwise 0. Elsewhere an x
  // outside x1..x2 extrapolates.
  if (x1 == x2) return y1 == y2 ? y1 : 0.0f;
  return y1 + (y2 - y1) * (x - x1) / (x2 - x1);
}

float Log10(float x) { return std::log(x) / std::log(10.0f); }

std::array<uint8_t, 8> BuildFillTile(const int16_t rows[2], int colour) {
  // Planes in the order blue, green, red, intensity.
  const bool planes[4] = {(colour & 1) != 0, (colour & 2) != 0, (colour & 4) != 0, colour > 7};
  std::array<uint8_t, 8> tile{};
  for (int row = 0; row < 2; ++row) {
    for (int plane = 0; plane < 4; ++plane) {
      // Each row takes four bytes, one per plane. Colour 9 (blue and intensity) puts the row's low
      // byte in bytes 0 and 3 and zero in 1 and 2.
      tile[row * 4 + plane] = planes[plane] ? static_cast<uint8_t>(rows[row] & 0xFF) : 0;
    }
  }
  return tile;
}

}  // namespace plot
