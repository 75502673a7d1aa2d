// The hardcopy graph composer: lays out one drawing in the device units of
// the plot window (y growing downward) and hands every line and text to the
// output dispatch of the current format (Job().output).  The grid fills the
// window; the axis labels lie outside it, to the right and below, and the
// title block below the current labels, all inside the frame.  Rests on the
// plot engine's axis mapping and curve preparation and the chain block.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/prompts.h"
#include "curvedb/curve_file.h"
#include "hardcopy/hardcopy.h"
#include "menu/chain_block.h"
#include "plot/plot.h"
#include "plot/plot_internal.h"

namespace hardcopy {
namespace {

struct Point {
  double x;
  double y;
};

const plot::PlotWindow& Window() { return menu::Chain().Plot.Window; }

void Line(int x1, int y1, int x2, int y2, int mode = 1) {
  const OutputPrimitives& out = Job().output;
  if (out.line != nullptr) out.line(x1, y1, x2, y2, mode);
}

void SelectPen(int pen) {
  const OutputPrimitives& out = Job().output;
  if (out.pen != nullptr) out.pen(pen);
}

double RowUnits() {
  const OutputPrimitives& out = Job().output;
  return out.row_units != nullptr ? out.row_units() : 20.0;
}
double ColumnUnits() {
  const OutputPrimitives& out = Job().output;
  return out.column_units != nullptr ? out.column_units() : 15.0;
}

bool MinorLineDrawn(int density, int k) {
  return (density > 0 && k == 5) || (density > 1 && k == 2) || (density > 2 && k == 7);
}

// Device position of (time, current) in the window.
Point Map(float time, float current) {
  double vx = 0;
  double vy = 0;
  plot::MapCurvePointVirtual(time, current, vx, vy);
  return {vx + Window().PlotX0, vy + Window().PlotY0};
}

// Clips the segment a-b to the window; false when nothing of it is inside.
bool ClipToWindow(Point& a, Point& b) {
  const plot::PlotWindow& w = Window();
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  double t0 = 0.0;
  double t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - w.PlotX0, w.PlotX0 + w.PlotWidth - a.x, a.y - w.PlotY0, w.PlotY0 + w.PlotHeight - a.y};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0.0) {
      if (q[k] < 0.0) return false;
    } else if (p[k] < 0.0) {
      t0 = std::max(t0, q[k] / p[k]);
    } else {
      t1 = std::min(t1, q[k] / p[k]);
    }
  }
  if (t0 > t1) return false;
  const Point start{a.x + t0 * dx, a.y + t0 * dy};
  b = {a.x + t1 * dx, a.y + t1 * dy};
  a = start;
  return true;
}

int Whole(double value) { return plot::NintInt(value); }

// Device units of one screen pixel in marks and symbols: 1.5625 virtual
// units, times the format's size factor.
double PixelUnits() { return 1.5625 * Job().scale; }

// The line of a mark, clipped to the plot window as the screen clips it.
void ClippedLine(Point a, Point b) {
  if (ClipToWindow(a, b)) Line(Whole(a.x), Whole(a.y), Whole(b.x), Whole(b.y));
}

// A circle as 24 chords, clipped to the window when `clip` is set.
void Circle(double x, double y, double radius, bool clip) {
  constexpr int kChords = 24;
  Point last{x + radius, y};
  for (int k = 1; k <= kChords; ++k) {
    const double angle = 2.0 * M_PI * k / kChords;
    const Point next{x + radius * std::cos(angle), y + radius * std::sin(angle)};
    if (clip) {
      ClippedLine(last, next);
    } else {
      Line(Whole(last.x), Whole(last.y), Whole(next.x), Whole(next.y));
    }
    last = next;
  }
}

// A transformer mark at (time, current): a diagonal cross of 4 pixels and a
// circle of 6 pixels, as the screen draws it.
void TransformerMark(float time, float current) {
  if (!(current > 0.0f) || !(time > 0.0f) || !std::isfinite(current) || !std::isfinite(time)) return;
  const Point at = Map(time, current);
  const double cross = 4 * PixelUnits();
  ClippedLine({at.x - cross, at.y - cross}, {at.x + cross, at.y + cross});
  ClippedLine({at.x - cross, at.y + cross}, {at.x + cross, at.y - cross});
  Circle(at.x, at.y, 6 * PixelUnits(), true);
}

void ComposeTransformerMarks(int slot) {
  const plot::PlotState& state = menu::Chain().Plot;
  const curvedb::DeviceRecord record = curvedb::DecodeDeviceRecord(
      std::span<const uint8_t, curvedb::kCurveRecordLength>(state.DeviceBuffer, curvedb::kCurveRecordLength));
  plot::TransformerMarks marks{};
  if (!plot::TransformerMarkPoints(record, plot::SlotCurrentScale(slot, record), marks)) return;
  for (int i = 0; i < marks.count; ++i) TransformerMark(marks.time[i], marks.current[i]);
  if (marks.line_current > 0.0f && std::isfinite(marks.line_current)) {
    ClippedLine(Map(1000.0f, marks.line_current), Map(800.0f, marks.line_current));
  }
}

// The legend symbols in device units.
void SymbolLine(int x1, int y1, int x2, int y2) { Line(x1, y1, x2, y2); }
void SymbolCircle(int x, int y, double radius) { Circle(x, y, radius * 1.5625, false); }

}  // namespace

FrameBox DrawingFrame() {
  const plot::PlotWindow& w = Window();
  const double row = RowUnits();
  const double column = ColumnUnits();
  // Room for the current labels left of the window (up to 2.5 columns), the
  // time labels and the time-axis title right of it, and the title block.
  return {Whole(w.PlotX0 - 3 * column), Whole(w.PlotY0 - 1.5 * row), Whole(w.PlotX0 + w.PlotWidth + 7 * column),
          Whole(w.PlotY0 + w.PlotHeight + 6.5 * row), Whole(w.PlotY0 + w.PlotHeight + 3.8 * row)};
}

void ComposeTextAt(int x, int y, std::string_view text) {
  const OutputPrimitives& out = Job().output;
  const std::string trimmed = TrimString(text);
  if (out.text == nullptr || trimmed.empty()) return;
  out.text(static_cast<float>(y / RowUnits()), static_cast<float>(x / ColumnUnits()), trimmed);
}

bool SlotPlotted(int slot) {
  const project::DeviceSlot& s = menu::Chain().DrawingBuffer.Slot[slot];
  return !TrimString(std::string(s.CurveFileName, sizeof s.CurveFileName)).empty() &&
         !TrimString(std::string(s.DeviceId, sizeof s.DeviceId)).empty();
}

void PrepareCornerBox() {
  HardcopyJob& job = Job();
  const project::DrawingRecord& drawing = menu::Chain().DrawingBuffer;
  job.legend_flag = drawing.OneLineShown;
  job.legend_entries = 0;
  if (job.legend_flag == 1) {
    for (int16_t type : drawing.OneLineSequence) job.legend_entries += type != 0 ? 1 : 0;
  }
  job.box_row_height = 50 * job.scale;
  job.box_column_width = 50 * job.scale;
  job.box_margin = 5 * job.scale;
  job.non_default_range = drawing.MinTime == 0.01f && drawing.MaxTime == 1000.0f && drawing.MinCurrent == 0.1f &&
                                  drawing.MaxCurrent == 10000.0f
                              ? 0
                              : 1;
}

bool CornerBoxClearArea(ClearArea& area) {
  const HardcopyJob& job = Job();
  if (job.drawing_corner_box || job.legend_flag != 1 || job.legend_entries <= 0 || job.non_default_range != 0)
    return false;
  const plot::PlotWindow& w = Window();
  area.left = w.PlotX0;
  area.right = w.PlotX0 + job.box_margin + 2 * job.box_column_width;
  area.bottom = w.PlotY0 + w.PlotHeight;
  area.top = area.bottom - job.legend_entries * job.box_row_height - 30;
  return true;
}

void ComposeGrid(int parts) {
  const plot::PlotState& state = menu::Chain().Plot;
  const plot::PlotWindow& w = state.Window;
  const int left = w.PlotX0;
  const int top = w.PlotY0;
  const int right = w.PlotX0 + w.PlotWidth;
  const int bottom = w.PlotY0 + w.PlotHeight;
  const double row = RowUnits();
  const double column = ColumnUnits();
  if (parts & kLines) {
    SelectPen(Job().pens[0]);
    Line(left, top, right, top);
    Line(right, top, right, bottom);
    Line(left, bottom, right, bottom);
    Line(left, top, left, bottom);
    const double x_division = w.PlotWidth / 5.0;
    const double y_division = w.PlotHeight / 5.0;
    const int tick = 5 * Job().scale;
    for (int i = 0; i < 5; ++i) {
      for (int k = 1; k <= 9; ++k) {
        const double offset = std::log10(static_cast<double>(k));
        const int x = Whole(left + (i + offset) * x_division);
        const int y = Whole(bottom - (i + offset) * y_division);
        if ((k == 1 && i > 0) || MinorLineDrawn(state.GridDensity, k)) {
          Line(x, top, x, bottom);
          Line(left, y, right, y);
        } else if (k > 1) {
          Line(x, bottom - tick, x, bottom);
          Line(x, top, x, top + tick);
          Line(left, y, left + tick, y);
          Line(right - tick, y, right, y);
        }
      }
    }
  }
  if (parts & kTexts) {
    for (int i = 0; i <= 5; ++i) {
      const int y = Whole(bottom - i * w.PlotHeight / 5.0 + 0.3 * row);
      ComposeTextAt(Whole(right + column), y, plot::TimeAxisLabel(i));
      const std::string text = plot::CurrentAxisLabel(i);
      const int x = Whole(left + i * w.PlotWidth / 5.0 - text.size() * column / 2.0);
      ComposeTextAt(x, Whole(bottom + 1.5 * row), text);
    }
    // The time-axis title reads down the right side, one letter a row, as on
    // the screen.
    static constexpr std::string_view kTimeTitle = "TIME IN SECONDS";
    const double first = (top + bottom) / 2.0 - (kTimeTitle.size() / 2.0 - 0.8) * row;
    for (size_t k = 0; k < kTimeTitle.size(); ++k) {
      ComposeTextAt(Whole(right + 5.5 * column), Whole(first + k * row), kTimeTitle.substr(k, 1));
    }
    const std::string title = "CURRENT IN AMPERES (X " + IntText(state.CurrentMultiplier) + ")";
    ComposeTextAt(Whole((left + right) / 2.0 - title.size() * column / 2.0), Whole(bottom + 3 * row), title);
  }
}

bool ComposeSlotCurve(int slot) {
  if (!plot::LoadSlotDevice(slot, &LocateForPlot)) return false;
  SelectPen(Job().pens[static_cast<size_t>(slot + 1)]);
  const plot::PreparedCurves curves = plot::PrepareSlotCurves(slot, 15);
  for (const plot::PreparedBand& band : curves.Band) {
    // A segment that starts where the last one ended continues the path.
    bool drawing = false;
    int last_x = 0;
    int last_y = 0;
    for (int i = 0; i + 1 < band.Count; ++i) {
      Point a = Map(band.Time[i], band.Current[i]);
      Point b = Map(band.Time[i + 1], band.Current[i + 1]);
      if (!ClipToWindow(a, b)) {
        drawing = false;
        continue;
      }
      const bool continues = drawing && Whole(a.x) == last_x && Whole(a.y) == last_y;
      last_x = Whole(b.x);
      last_y = Whole(b.y);
      Line(Whole(a.x), Whole(a.y), last_x, last_y, continues ? 2 : 3);
      drawing = true;
    }
  }
  ComposeTransformerMarks(slot);
  SelectPen(Job().pens[0]);
  return true;
}

void ComposeTag(int slot, int parts) {
  const project::DeviceSlot& device = menu::Chain().DrawingBuffer.Slot[slot];
  // As on the screen, a tag whose point lies outside the axis ranges is left off.
  if (!(device.LabelCurrent > 0.0f) || !plot::InsideAxisRanges(device.LabelCurrent, device.LabelTime)) return;
  const plot::PlotWindow& w = Window();
  const double s = Job().scale;
  const Point at = Map(device.LabelTime, device.LabelCurrent);
  const std::string text = TrimString(std::string(device.LabelText, sizeof device.LabelText));
  // The text stays within the plot's right edge, as the screen keeps the tag
  // on the screen.
  const double text_x = std::max(static_cast<double>(w.PlotX0),
                                 std::min(at.x, w.PlotX0 + w.PlotWidth - text.size() * ColumnUnits()));
  if (parts & kTexts) ComposeTextAt(Whole(text_x), Whole(at.y - 0.2 * RowUnits()), text);
  if (!(parts & kLines) || !(device.LabelAux > 0.0f)) return;
  const double label_right = std::max(at.x + (25.0 + 12.5 * text.size()) * s, static_cast<double>(w.PlotX0));
  const double far = std::min(Map(device.LabelTime, device.LabelAux).x, static_cast<double>(w.PlotX0 + w.PlotWidth));
  const int y = Whole(at.y);
  const int tip = Whole(far);
  const int head = Whole(10 * s);
  if (far > label_right) {
    Line(Whole(label_right), y, tip, y);
    Line(tip - head, y - head, tip, y);
    Line(tip - head, y + head, tip, y);
  } else {
    Line(Whole(at.x), y, tip, y);
    Line(tip + head, y - head, tip, y);
    Line(tip + head, y + head, tip, y);
  }
}

bool ComposeSlotLoop(std::string_view pen_up) {
  menu::ChainBlock& chain = menu::Chain();
  for (int slot = 0; slot < 10; ++slot) {
    chain.RunStatus = 0;
    if (SlotPlotted(slot)) {
      UtilPrintCentred(common::kNoticeColour, 10, "PROCESSING CURVE # " + IntText(slot + 1));
      ComposeSlotCurve(slot);
    }
    if (chain.DrawingBuffer.Slot[slot].LabelCurrent != 0.0f) {
      Send(pen_up);
      ComposeTag(slot, kLines | kTexts);
    }
    if (PollKeyCode() == 27) {
      chain.RunStatus = kDrawingAbandoned;
      break;
    }
  }
  return chain.RunStatus != kDrawingAbandoned;
}

void ComposeCornerBox(int parts) {
  HardcopyJob& job = Job();
  if (job.legend_flag != 1 || job.legend_entries == 0 || job.non_default_range != 0 || !(parts & kLines)) return;
  const plot::PlotWindow& w = Window();
  const int left = w.PlotX0;
  const int right = w.PlotX0 + job.box_margin + 2 * job.box_column_width;
  const int bottom = w.PlotY0 + w.PlotHeight;
  const int top = bottom - job.box_row_height * job.legend_entries - 30;
  // The box's own lines are drawn into the area that is kept clear of the
  // grid and the curves.
  job.drawing_corner_box = true;
  Line(left, top, right, top);
  Line(right, top, right, bottom);
  int row = 0;
  for (int16_t type : menu::Chain().DrawingBuffer.OneLineSequence) {
    if (type == 0) continue;
    const int row_bottom = bottom - job.box_row_height * (job.legend_entries - 1 - row);
    const int row_top = row_bottom - job.box_row_height;
    if (row > 0) Line(left, row_top, right, row_top);
    // The symbol of the device type, as the screen's legend shows it.
    plot::DrawLegendSymbol(type, (left + right) / 2, (row_top + row_bottom) / 2,
                           {&SymbolLine, &SymbolCircle, static_cast<double>(job.scale)});
    ++row;
  }
  job.drawing_corner_box = false;
}

void ComposeFrameAndTitle(int parts) {
  const project::DrawingRecord& drawing = menu::Chain().DrawingBuffer;
  const double row = RowUnits();
  const double column = ColumnUnits();
  const FrameBox frame = DrawingFrame();
  const int left = frame.left;
  const int top = frame.top;
  const int right = frame.right;
  const int bottom = frame.bottom;
  const int block = frame.block;
  if (parts & kLines) {
    Line(left, top, right, top);
    Line(right, top, right, bottom);
    Line(left, bottom, right, bottom);
    Line(left, top, left, bottom);
    Line(left, block, right, block);
  }
  if (parts & kTexts) {
    const int x = Whole(left + column);
    ComposeTextAt(x, Whole(block + 1.1 * row),
                  "DRAWING: " + TrimString(std::string(drawing.DrawingTitle, sizeof drawing.DrawingTitle)) +
                      "   VOLTAGE: " + NumberText(drawing.DrawingVoltage));
    ComposeTextAt(x, Whole(block + 2.3 * row), "PROJECT: " + Job().project_name);
  }
}

}  // namespace hardcopy
