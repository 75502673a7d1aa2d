// Curve drawing: one slot's bands on the log-log axes.  The generated points
// are cleaned (empty and meaningless points removed), sorted by current,
// raised to 0.01 s where faster, scaled to the drawing's voltage, and drawn as
// lines in the slot's colour inside a viewport on the plot rectangle; the band
// between minimum melt and total clear is painted with the slot's hatch tile.
// Rests on curve generation, the plot space primitives and machine/video.h.
#include <algorithm>
#include <cmath>
#include <vector>

#include "machine/machine.h"
#include "menu/chain_block.h"
#include "plot/plot.h"
#include "plot/plot_internal.h"

namespace plot {
namespace {

struct Pixel {
  double x;
  double y;
};

// Beyond this distance (pixels) a segment is cut to a margin around the
// viewport before it is handed to the graphics layer.
constexpr double kFarPixels = 4096.0;
constexpr double kClipMargin = 16.0;

bool UsablePoint(float current, float time) {
  return std::isfinite(current) && std::isfinite(time) && current > 0.0f && time > 0.0f &&
         current != kEmptyCurrent && time != kEmptyCurrent;
}

// Liang-Barsky: cuts the segment a-b to the rectangle; false when nothing of
// it lies inside.
bool ClipSegment(Pixel& a, Pixel& b, double x0, double y0, double x1, double y1) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  double t0 = 0.0;
  double t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - x0, x1 - a.x, a.y - y0, y1 - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0.0) {
      t0 = std::max(t0, r);
    } else {
      t1 = std::min(t1, r);
    }
    if (t0 > t1) return false;
  }
  const Pixel start{a.x + t0 * dx, a.y + t0 * dy};
  const Pixel end{a.x + t1 * dx, a.y + t1 * dy};
  a = start;
  b = end;
  return true;
}

// Viewport size in pixels (relative coordinates run from 0 to these).
void ViewportSize(double& width, double& height) {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  PlotViewportPixels(x0, y0, x1, y1);
  width = x1 - x0;
  height = y1 - y0;
}

void DrawSegment(Pixel a, Pixel b, int colour) {
  const bool far = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)}) > kFarPixels;
  if (far) {
    double width = 0, height = 0;
    ViewportSize(width, height);
    if (!ClipSegment(a, b, -kClipMargin, -kClipMargin, width + kClipMargin, height + kClipMargin)) return;
  }
  machine::DrawPatternLine(a.x, a.y, b.x, b.y, colour, 0xFFFF);
}

std::vector<Pixel> BandPixels(const PreparedBand& band) {
  std::vector<Pixel> pixels(static_cast<size_t>(band.Count));
  for (int i = 0; i < band.Count; ++i) {
    MapCurvePointPixels(band.Time[i], band.Current[i], pixels[i].x, pixels[i].y);
  }
  return pixels;
}

// A point strictly inside the polygon and inside the viewport, at least 2
// pixels from its edges along a row, and not already in `colour`; false when
// the polygon is too thin.
bool FindFillSeed(const std::vector<Pixel>& polygon, int colour, int& seed_x, int& seed_y) {
  double width = 0, height = 0;
  ViewportSize(width, height);
  double low = height, high = 0.0;
  for (const Pixel& p : polygon) {
    low = std::min(low, p.y);
    high = std::max(high, p.y);
  }
  low = std::max(low, 0.0);
  high = std::min(high, height);
  struct Candidate {
    double span;
    int x;
    int y;
  };
  std::vector<Candidate> candidates;
  std::vector<double> crossings;
  for (int y = static_cast<int>(std::ceil(low)); y <= static_cast<int>(high); y += 2) {
    const double row = y + 0.25;  // never exactly on a vertex
    crossings.clear();
    for (size_t i = 0; i < polygon.size(); ++i) {
      const Pixel& a = polygon[i];
      const Pixel& b = polygon[(i + 1) % polygon.size()];
      if ((a.y <= row) != (b.y <= row)) crossings.push_back(a.x + (row - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      const double left = std::max(crossings[i], 0.0);
      const double right = std::min(crossings[i + 1], width);
      if (right - left >= 5.0) candidates.push_back({right - left, NintInt((left + right) / 2), y});
    }
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.span > b.span; });
  for (const Candidate& c : candidates) {
    if (machine::GetPixel(c.x, c.y) != colour) {
      seed_x = c.x;
      seed_y = c.y;
      return true;
    }
  }
  return false;
}

// Closes the band between band 1 and band 2 with lines joining their ends and
// paints it with the tile.
void FillBetweenBands(const std::vector<Pixel>& lower, const std::vector<Pixel>& upper, int colour,
                      const std::array<uint8_t, 8>& tile) {
  DrawSegment(lower.front(), upper.front(), colour);
  DrawSegment(lower.back(), upper.back(), colour);
  std::vector<Pixel> polygon(lower);
  polygon.insert(polygon.end(), upper.rbegin(), upper.rend());
  int x = 0, y = 0;
  if (FindFillSeed(polygon, colour, x, y)) machine::PaintTile(x, y, tile, colour);
}

}  // namespace

float SlotCurrentScale(int slot, const curvedb::DeviceRecord& record) {
  const project::DrawingRecord& drawing = menu::Chain().DrawingBuffer;
  if (slot < 0 || slot >= project::kSlotCount || drawing.Slot[slot].VoltageScaling != 1) return 1.0f;
  const float factor = record.Voltage / drawing.DrawingVoltage;
  return (std::isfinite(factor) && factor > 0.0f) ? factor : 1.0f;
}

PreparedCurves PrepareDeviceBands(const CurveSet& curves, float current_scale) {
  PreparedCurves prepared{};
  for (int band = 1; band <= kBands; ++band) {
    PreparedBand& out = prepared.Band[band - 1];
    int order[kPoints];
    float currents[kPoints];
    float times[kPoints];
    int count = 0;
    for (int point = 1; point <= kPoints; ++point) {
      const float current = curves.CurveCurrents[band][point];
      const float time = curves.CurveTimes[band][point];
      if (!UsablePoint(current, time)) continue;
      const float scaled = current * current_scale;
      if (!std::isfinite(scaled) || !(scaled > 0.0f)) continue;
      currents[count] = scaled;
      times[count] = std::max(time, kShortestTime);
      order[count] = count;
      ++count;
    }
    std::stable_sort(order, order + count, [&](int a, int b) { return currents[a] < currents[b]; });
    out.Count = count;
    for (int i = 0; i < count; ++i) {
      out.Current[i] = currents[order[i]];
      out.Time[i] = times[order[i]];
    }
  }
  return prepared;
}

void DrawCurveSet(const PreparedCurves& curves, int colour, const std::array<bool, kBands>& bands,
                  const std::array<uint8_t, 8>* tile) {
  SetPlotViewport();
  std::vector<Pixel> pixels[kBands];
  for (int band = 0; band < kBands; ++band) {
    if (!bands[band] || curves.Band[band].Count < 2) continue;
    pixels[band] = BandPixels(curves.Band[band]);
    for (size_t i = 0; i + 1 < pixels[band].size(); ++i) DrawSegment(pixels[band][i], pixels[band][i + 1], colour);
  }
  if (tile != nullptr && pixels[0].size() >= 2 && pixels[1].size() >= 2) {
    FillBetweenBands(pixels[0], pixels[1], colour, *tile);
  }
  ResetPlotViewport();
}

PreparedCurves PrepareSlotCurves(int slot, int colour, bool* hatched) {
  PlotState& state = menu::Chain().Plot;
  const curvedb::DeviceRecord record = curvedb::DecodeDeviceRecord(
      std::span<const uint8_t, kDeviceRecordBytes>(state.DeviceBuffer, kDeviceRecordBytes));
  const float scale = SlotCurrentScale(slot, record);
  CurveSet curves{};
  GenerateDeviceCurve(record, curves, colour, scale);
  PreparedCurves prepared = PrepareDeviceBands(curves, scale);
  const int type = record.DeviceType;
  // A fuse whose O1 is 1 shows its average curve alone, when it has one.
  std::array<bool, kBands> bands{true, true, true};
  const bool average = type == curvedb::kFuse && state.O[0] == 1 && prepared.Band[2].Count >= 2;
  if (type == curvedb::kFuse) bands = average ? std::array<bool, kBands>{false, false, true}
                                 : std::array<bool, kBands>{true, true, false};
  for (int band = 0; band < kBands; ++band) {
    if (!bands[band] || prepared.Band[band].Count < 2) prepared.Band[band].Count = 0;
  }
  if (hatched != nullptr) {
    *hatched = !average && ((type >= curvedb::kFuse && type <= curvedb::kElectronicBreaker) ||
                            type == curvedb::kSpecialDevice);
  }
  return prepared;
}

PreparedCurves PlotDevice(int slot, int colour, const FillPattern* pattern) {
  bool hatched = false;
  const PreparedCurves prepared = PrepareSlotCurves(slot, colour, &hatched);
  std::array<uint8_t, 8> tile{};
  const bool has_tile = hatched && pattern != nullptr && (pattern->Row[0] & 0xFF) + (pattern->Row[1] & 0xFF) != 0;
  if (has_tile) tile = BuildFillTile(pattern->Row, colour);
  DrawCurveSet(prepared, colour, {true, true, true}, has_tile ? &tile : nullptr);
  return prepared;
}

}  // namespace plot
