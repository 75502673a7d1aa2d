// Zoom, locator and labels: the cross-hair locator over the graph with its
// time and current readout (F3, and the corner picks of F9 and F6), zooming
// into a picked rectangle, unzooming to the drawing's own axes, and placing a
// slot's tag.  Zooming changes only the plot engine's shared axis limits,
// never the drawing's stored limits.  Rests on the plot engine's mapping and
// the machine's graphics pixels.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/keys.h"
#include "common/prompts.h"
#include "editor/editor.h"
#include "machine/byte_codec.h"
#include "machine/machine.h"
#include "menu/chain_block.h"

namespace editor {
namespace {

constexpr int kArm = 12;  // cross-hair arm length, pixels

struct PixelRect {
  int x0, y0, w, h;
};

PixelRect PlotPixels() {
  const plot::PlotWindow& w = menu::Chain().Plot.Window;
  int16_t x0, y0, x1, y1;
  plot::ScaleToScreen(w.PlotX0, w.PlotY0, x0, y0);
  plot::ScaleToScreen(static_cast<int16_t>(w.PlotX0 + w.PlotWidth), static_cast<int16_t>(w.PlotY0 + w.PlotHeight), x1,
                      y1);
  return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

// The pixels under the cross-hair, kept so that moving it leaves the graph
// as it was.
struct SavedPixel {
  int x, y, colour;
};

std::vector<SavedPixel> DrawCross(const LocatorPoint& p, const PixelRect& r) {
  std::vector<SavedPixel> saved;
  auto put = [&](int x, int y) {
    if (x < r.x0 || x > r.x0 + r.w || y < r.y0 || y > r.y0 + r.h) return;
    saved.push_back({x, y, machine::GetPixel(x, y)});
    machine::SetPixel(x, y, 15);
  };
  for (int d = -kArm; d <= kArm; ++d) {
    put(p.x + d, p.y);
    if (d != 0) put(p.x, p.y + d);
  }
  return saved;
}

void EraseCross(const std::vector<SavedPixel>& saved) {
  for (auto it = saved.rbegin(); it != saved.rend(); ++it) machine::SetPixel(it->x, it->y, it->colour);
}

// A readout figure in 10 characters: four significant digits, in whole
// units from 10000 on (the right end of the current axis reads 10000, not
// an exponent form).
std::string ReadoutNumber(double value) {
  char text[40];
  std::snprintf(text, sizeof text, std::fabs(value) >= 9999.5 ? "%10.0f" : "%10.4g", value);
  return text;
}

std::string Readout(const LocatorPoint& p) {
  float current = 0, time = 0;
  PixelToCurve(p, current, time);
  const double amps = static_cast<double>(current) * menu::Chain().Plot.CurrentMultiplier;
  return "TIME: " + ReadoutNumber(time) + " S   AMPS: " + ReadoutNumber(amps) + " A";
}

float Ratio(float low, float high) { return std::pow(high / low, 0.2f); }

constexpr float kNarrowestZoom = 1.5f;  // maximum / minimum of a zoomed axis at least

// One axis of a zoom: widened to 1.5 times its minimum, then held within the
// limits.  A window that the limits would close (both corners at an end of
// the axis) is moved inside them instead, so that 0 < minimum < maximum.
void FitZoomAxis(float& minimum, float& maximum, float lowest, float highest) {
  if (!(maximum > kNarrowestZoom * minimum)) maximum = kNarrowestZoom * minimum;
  if (!(minimum >= lowest)) minimum = lowest;
  if (!(maximum <= highest)) maximum = highest;
  if (maximum >= kNarrowestZoom * minimum) return;
  if (maximum == highest) minimum = highest / kNarrowestZoom;
  else maximum = minimum * kNarrowestZoom;
}

}  // namespace

void PixelToCurve(const LocatorPoint& point, float& current, float& time) {
  const plot::AxisRanges& axis = menu::Chain().Plot.Axis;
  const PixelRect r = PlotPixels();
  current = axis.AxisMinCurrent *
            std::pow(Ratio(axis.AxisMinCurrent, axis.AxisMaxCurrent), 5.0f * static_cast<float>(point.x - r.x0) / r.w);
  time = axis.AxisMaxTime *
         std::pow(Ratio(axis.AxisMinTime, axis.AxisMaxTime), 5.0f * static_cast<float>(r.y0 - point.y) / r.h);
}

LocatorPoint RunLocator(common::OptionsRecord& options, int& mode) {
  static LocatorPoint last{-1, -1};
  const PixelRect r = PlotPixels();
  const int step = options.EditorOption263 > 0 ? options.EditorOption263 : 5;
  LocatorPoint p = last;
  if (p.x < r.x0 || p.x > r.x0 + r.w || p.y < r.y0 || p.y > r.y0 + r.h) p = {r.x0 + r.w / 2, r.y0 + r.h / 2};
  plot::ResetPlotViewport();
  const char* hint = mode == 2 ? "SECOND CORNER" : "LOCATOR";
  for (;;) {
    const std::vector<SavedPixel> saved = DrawCross(p, r);
    common::ClearScreenLine(kMessageRow);
    common::PrintAtColour(common::kHighlightColour, kMessageRow, 3, std::string(hint) + "  " + Readout(p) + "  ENTER/ESC");
    const int key = common::GetKey();
    EraseCross(saved);
    int dx = 0, dy = 0;
    switch (key) {
      case common::kKeyLeft: dx = -step; break;
      case common::kKeyRight: dx = step; break;
      case common::kKeyUp: dy = -step; break;
      case common::kKeyDown: dy = step; break;
      case common::kKeyHome: dx = -8 * step; break;
      case common::kKeyEnd: dx = 8 * step; break;
      case common::kKeyPageUp: dy = -8 * step; break;
      case common::kKeyPageDown: dy = 8 * step; break;
      case common::kKeyEnter:
        common::ClearScreenLine(kMessageRow);
        last = p;
        return p;
      case common::kKeyEsc:
        common::ClearScreenLine(kMessageRow);
        mode = common::kKeyEsc;
        return p;
      default: break;
    }
    p.x = std::clamp(p.x + dx, r.x0, r.x0 + r.w);
    p.y = std::clamp(p.y + dy, r.y0, r.y0 + r.h);
  }
}

plot::AxisRanges ZoomLimits(float current1, float time1, float current2, float time2) {
  plot::AxisRanges a{};
  a.AxisMaxCurrent = current1;
  a.AxisMaxTime = time1;
  a.AxisMinCurrent = current2;
  a.AxisMinTime = time2;
  if (a.AxisMaxCurrent < a.AxisMinCurrent) std::swap(a.AxisMaxCurrent, a.AxisMinCurrent);
  if (a.AxisMaxTime < a.AxisMinTime) std::swap(a.AxisMaxTime, a.AxisMinTime);
  FitZoomAxis(a.AxisMinCurrent, a.AxisMaxCurrent, plot::kDefaultMinCurrent, plot::kDefaultMaxCurrent);
  FitZoomAxis(a.AxisMinTime, a.AxisMaxTime, plot::kDefaultMinTime, plot::kDefaultMaxTime);
  return a;
}

void ZoomInWindow() {
  EditorState& state = State();
  state.options.EditorOption263 = 5;
  int mode = 1;
  const LocatorPoint first = RunLocator(state.options, mode);
  if (mode == common::kKeyEsc) {
    DrawGraph();
    return;
  }
  float i1 = 0, t1 = 0, i2 = 0, t2 = 0;
  PixelToCurve(first, i1, t1);
  mode = 2;
  const LocatorPoint second = RunLocator(state.options, mode);
  if (mode == common::kKeyEsc) {
    DrawGraph();
    return;
  }
  PixelToCurve(second, i2, t2);
  menu::Chain().Plot.Axis = ZoomLimits(i1, t1, i2, t2);
  plot::ComputeAxisScales();
  RefreshGraphReadout();
  DrawGraph();
}

bool GraphZoomed() {
  const menu::ChainBlock& chain = menu::Chain();
  const plot::AxisRanges& a = chain.Plot.Axis;
  const project::DrawingRecord& d = chain.DrawingBuffer;
  return a.AxisMinCurrent != d.MinCurrent || a.AxisMaxCurrent != d.MaxCurrent || a.AxisMinTime != d.MinTime ||
         a.AxisMaxTime != d.MaxTime;
}

void ApplyAxesAndRedraw() {
  ApplyDrawingAxisDefaults();
  RefreshGraphReadout();
  DrawGraph();
}

void RefreshGraphReadout() { plot::ClearAxisLabels(); }

void PlaceDeviceLabel(int slot) {
  if (slot < 1 || slot > project::kSlotCount) return;
  menu::ChainBlock& chain = menu::Chain();
  project::DeviceSlot& device = chain.DrawingBuffer.Slot[slot - 1];
  if (device.CurveRecordNumber <= 0) return;
  int mode = 1;
  const LocatorPoint point = RunLocator(State().options, mode);
  if (mode == common::kKeyEsc) return;
  float current = 0, time = 0;
  PixelToCurve(point, current, time);
  device.LabelCurrent = current * static_cast<float>(chain.Plot.CurrentMultiplier);
  device.LabelTime = time;
  if (Trimmed(device.LabelText).empty()) machine::SetFixedText(device.LabelText, Trimmed(device.DeviceId));
}

}  // namespace editor
