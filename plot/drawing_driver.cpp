// The drawing driver: the whole graph of the drawing in the chain block's
// DrawingBuffer (plot cleared, grid, the devices of the ten slots each from
// its own curve database record), then the device tags and the device legend.
// Rests on the curve database record layout (curvedb/curve_file.h), the file
// services of the machine, the missing-file prompt and the engine's drawing.
//
// A slot whose curve database is missing, or whose record lies beyond the end
// of its file, draws nothing: the record buffer still holds the device drawn
// before it, and drawing that with this slot's settings would show a curve
// that belongs to no device of the drawing.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/prompts.h"
#include "machine/machine.h"
#include "menu/chain_block.h"
#include "plot/plot.h"
#include "plot/plot_internal.h"

namespace plot {
namespace {

constexpr int kTagLength = 13;
constexpr int kCellWidth = machine::kGraphicsWidth / machine::kTextColumns;  // pixels of a text cell
constexpr int kCellHeight = machine::kGraphicsHeight / machine::kGraphicsTextRows;
constexpr int kLegendRow = 50;     // virtual units per legend row
constexpr int kLegendWidth = 50;
constexpr int kLegendInset = 5;

// A fixed-width field as text: up to the first NUL, trailing blanks removed.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  size_t length = 0;
  while (length < N && field[length] != '\0') ++length;
  while (length > 0 && field[length - 1] == ' ') --length;
  return std::string(field, length);
}

// Reads record `number` of a curve database into the device record buffer;
// false (buffer unchanged) when the file cannot be read or is too short.
bool ReadDeviceRecord(const std::string& path, int number) {
  machine::RecordFile file;
  if (machine::TryOpenExistingRecordFile(path, kDeviceRecordBytes, file) != 0) return false;
  bool read = false;
  if (machine::FileLength(file) / kDeviceRecordBytes >= number) {
    uint8_t bytes[kDeviceRecordBytes];
    if (machine::TryReadRecord(file, number, bytes) == 0) {
      std::copy(bytes, bytes + kDeviceRecordBytes, menu::Chain().Plot.DeviceBuffer);
      read = true;
    }
  }
  machine::CloseRecordFile(file);
  return read;
}

int SlotColour(std::span<const int16_t> colour_table, int index) {
  if (index < 0 || static_cast<size_t>(index) >= colour_table.size()) return 15;
  return colour_table[static_cast<size_t>(index)] & 15;
}

const FillPattern* SlotPattern(std::span<const FillPattern> pattern_table, int index) {
  if (index < 0 || static_cast<size_t>(index) >= pattern_table.size()) return nullptr;
  return &pattern_table[static_cast<size_t>(index)];
}

// Reads and draws slot s; returns its bands as drawn (none when skipped).
PreparedCurves DrawSlot(int s, std::span<const int16_t> colour_table, std::span<const FillPattern> pattern_table,
                        FileLocator locate) {
  if (!LoadSlotDevice(s, locate)) return PreparedCurves{};
  const project::DeviceSlot& slot = menu::Chain().DrawingBuffer.Slot[s];
  return PlotDevice(s, SlotColour(colour_table, slot.ColourIndex), SlotPattern(pattern_table, slot.HatchIndex));
}

struct VirtualPoint {
  double x;
  double y;
};

// The point of the drawn bands (inside the plot rectangle) nearest to `to`,
// in absolute virtual units; false when no band is drawn there.
bool NearestCurvePoint(const PreparedCurves& curves, VirtualPoint to, VirtualPoint& nearest) {
  const PlotWindow& w = menu::Chain().Plot.Window;
  double best = INFINITY;
  for (const PreparedBand& band : curves.Band) {
    for (int i = 0; i + 1 < band.Count; ++i) {
      VirtualPoint a{}, b{};
      MapCurvePointVirtual(band.Time[i], band.Current[i], a.x, a.y);
      MapCurvePointVirtual(band.Time[i + 1], band.Current[i + 1], b.x, b.y);
      a = {a.x + w.PlotX0, a.y + w.PlotY0};
      b = {b.x + w.PlotX0, b.y + w.PlotY0};
      // Only the part of the segment inside the plot rectangle counts.
      const double dx = b.x - a.x, dy = b.y - a.y;
      double t0 = 0.0, t1 = 1.0;
      const double p[4] = {-dx, dx, -dy, dy};
      const double q[4] = {a.x - w.PlotX0, w.PlotX0 + w.PlotWidth - a.x, a.y - w.PlotY0, w.PlotY0 + w.PlotHeight - a.y};
      bool inside = true;
      for (int k = 0; k < 4 && inside; ++k) {
        if (p[k] == 0.0) {
          inside = q[k] >= 0.0;
        } else if (p[k] < 0.0) {
          t0 = std::max(t0, q[k] / p[k]);
        } else {
          t1 = std::min(t1, q[k] / p[k]);
        }
      }
      if (!inside || t0 > t1) continue;
      const double length2 = dx * dx + dy * dy;
      double t = length2 > 0.0 ? ((to.x - a.x) * dx + (to.y - a.y) * dy) / length2 : t0;
      t = std::clamp(t, t0, t1);
      const VirtualPoint c{a.x + t * dx, a.y + t * dy};
      const double d = (c.x - to.x) * (c.x - to.x) + (c.y - to.y) * (c.y - to.y);
      if (d < best) {
        best = d;
        nearest = c;
      }
    }
  }
  return best < INFINITY;
}

// The box of a tag at a text cell, virtual units.
struct TagBox {
  int left, top, right, bottom;
};
TagBox TagBoxAt(int row, int column) {
  return {NintInt(column * 12.5) - 4, NintInt(row * 33.33) - 3, NintInt((column + kTagLength) * 12.5) + 3,
          NintInt((row + 1) * 33.33) + 2};
}

// The last text column (row) at which a tag's box ends left of (above) the
// pixels of a label column (row).
int LastTagColumn(int label_column) {
  int column = label_column - kTagLength;
  while (column > 0 && NintInt(LineX(TagBoxAt(0, column).right)) >= label_column * kCellWidth) --column;
  return column;
}
int LastTagRow(int label_row) {
  int row = label_row - 1;
  while (row > 0 && NintInt(LineY(TagBoxAt(row, 0).bottom)) >= label_row * kCellHeight) --row;
  return row;
}

void DrawBox(int left, int top, int right, int bottom, int colour) {
  DrawLine(left, top, right, top, colour);
  DrawLine(right, top, right, bottom, colour);
  DrawLine(right, bottom, left, bottom, colour);
  DrawLine(left, bottom, left, top, colour);
}

// The legend's symbols on the screen: white lines in virtual units, circles
// with their radius in pixels.
void ScreenSymbolLine(int x1, int y1, int x2, int y2) { DrawLine(x1, y1, x2, y2, 15); }
void ScreenSymbolCircle(int x, int y, double radius) { machine::DrawCircle(LineX(x), LineY(y), radius, 15); }

}  // namespace

int DrawLegendSymbol(int type, int x, int y, const SymbolDrawing& drawing) {
  const double size = drawing.size;
  auto line = [&](double x1, double y1, double x2, double y2) {
    drawing.line(NintInt(x + x1 * size), NintInt(y + y1 * size), NintInt(x + x2 * size), NintInt(y + y2 * size));
  };
  auto box = [&](double half_width, double half_height) {
    line(-half_width, -half_height, half_width, -half_height);
    line(half_width, -half_height, half_width, half_height);
    line(half_width, half_height, -half_width, half_height);
    line(-half_width, half_height, -half_width, -half_height);
  };
  auto circle = [&](double dy, double radius) { drawing.circle(x, NintInt(y + dy * size), radius * size); };
  switch (type) {
    case curvedb::kFuse:  // fuse: a slim body with the conductor through it
      box(6, 15);
      line(0, -15, 0, 15);
      return NintInt(15 * size);
    case curvedb::kFixedBreaker:
    case curvedb::kAdjustableBreaker:
    case curvedb::kElectronicBreaker:  // breakers: a square; adjustable with one diagonal, electronic with two
      box(12, 15);
      if (type >= curvedb::kAdjustableBreaker) line(-12, 15, 12, -15);
      if (type == curvedb::kElectronicBreaker) line(-12, -15, 12, 15);
      return NintInt(15 * size);
    case curvedb::kOverloadRelay:  // overload relay: a circle with its heater bar
      circle(0, 7);
      line(-8, 0, 8, 0);
      return NintInt(15 * size);
    case curvedb::kTransformerDamage:  // transformer: two windings
      circle(-8, 5);
      circle(8, 5);
      return NintInt(19 * size);
    case curvedb::kCableDamage:  // cable: the conductor with two slashes across
      line(-8, -2, 8, -10);
      line(-8, 10, 8, 2);
      return 0;
    case curvedb::kMotorStarting:  // motor: a circle with an M
      circle(0, 7);
      line(-6, 7, -6, -7);
      line(-6, -7, 0, 3);
      line(0, 3, 6, -7);
      line(6, -7, 6, 7);
      return NintInt(15 * size);
    default:  // special device: a diamond
      line(0, -15, 12, 0);
      line(12, 0, 0, 15);
      line(0, 15, -12, 0);
      line(-12, 0, 0, -15);
      return NintInt(15 * size);
  }
}

bool InsideAxisRanges(float current, float time) {
  const PlotState& state = menu::Chain().Plot;
  const float multiplier = static_cast<float>(state.CurrentMultiplier);
  return current >= state.Axis.AxisMinCurrent * multiplier && current <= state.Axis.AxisMaxCurrent * multiplier &&
         time >= state.Axis.AxisMinTime && time <= state.Axis.AxisMaxTime;
}

bool LoadSlotDevice(int s, FileLocator locate) {
  if (locate == nullptr) locate = &common::LocateMissingFile;
  menu::ChainBlock& chain = menu::Chain();
  const project::DeviceSlot& slot = chain.DrawingBuffer.Slot[s];
  const std::string base = FieldText(slot.CurveFileName);
  if (base.empty() || FieldText(slot.DeviceId).empty() || slot.CurveRecordNumber == 0) return false;
  const std::string path = locate(base + ".CRV", 2);
  if (path.empty()) return false;
  if (slot.CurveRecordNumber > 0 && !ReadDeviceRecord(path, slot.CurveRecordNumber)) return false;
  PlotState& state = chain.Plot;
  state.SlotState[s] = 0;
  std::copy(slot.SettingValues, slot.SettingValues + project::kSlotValues, state.S);
  std::copy(slot.OptionValues, slot.OptionValues + project::kSlotValues, state.O);
  return true;
}

bool AtDefaultAxisRanges() {
  const AxisRanges& axis = menu::Chain().Plot.Axis;
  return axis.AxisMinCurrent == kDefaultMinCurrent && axis.AxisMaxCurrent == kDefaultMaxCurrent &&
         axis.AxisMinTime == kDefaultMinTime && axis.AxisMaxTime == kDefaultMaxTime;
}

void DrawDeviceTag(int slot, int colour, const PreparedCurves& curves) {
  if (slot < 0 || slot >= project::kSlotCount) return;
  const project::DeviceSlot& device = menu::Chain().DrawingBuffer.Slot[slot];
  if (!(device.LabelCurrent > 0.0f) || !InsideAxisRanges(device.LabelCurrent, device.LabelTime)) return;
  const PlotWindow& w = menu::Chain().Plot.Window;
  VirtualPoint at{};
  MapCurvePointVirtual(device.LabelTime, device.LabelCurrent, at.x, at.y);
  at = {at.x + w.PlotX0, at.y + w.PlotY0};
  // The tag and its box stay clear of the time labels (and the axis title
  // beside them) and of the current labels below the plot.
  const int last_row = std::min(machine::kGraphicsTextRows - 1, LastTagRow(CurrentLabelRow(w)));
  const int last_column = std::min(machine::kTextColumns - kTagLength, LastTagColumn(TimeLabelColumn(w)));
  const int row = std::clamp(NintInt(at.y / 33.33), 0, std::max(0, last_row));
  const int column = std::clamp(NintInt(at.x / 12.5), 0, std::max(0, last_column));
  std::string text(device.LabelText, kTagLength);
  std::replace(text.begin(), text.end(), '\0', ' ');
  PrintAtCell(colour, row, column, text);
  const TagBox box = TagBoxAt(row, column);
  const int left = box.left, right = box.right, top = box.top, bottom = box.bottom;
  DrawBox(left, top, right, bottom, colour);
  VirtualPoint target{};
  if (!NearestCurvePoint(curves, at, target)) return;
  // The leader starts on the box edge nearest the curve.
  const VirtualPoint start{std::clamp(target.x, static_cast<double>(left), static_cast<double>(right)),
                           std::clamp(target.y, static_cast<double>(top), static_cast<double>(bottom))};
  if (start.x == target.x && start.y == target.y) return;  // the curve runs through the box
  DrawLine(NintInt(start.x), NintInt(start.y), NintInt(target.x), NintInt(target.y), colour);
}

void DrawSymbolLegend() {
  if (!AtDefaultAxisRanges()) return;
  const menu::ChainBlock& chain = menu::Chain();
  int types[project::kSlotCount];
  int rows = 0;
  for (int16_t type : chain.DrawingBuffer.OneLineSequence) {
    if (type >= curvedb::kFuse && type <= curvedb::kSpecialDevice) types[rows++] = type;
  }
  if (rows == 0) return;
  const PlotWindow& w = chain.Plot.Window;
  const int left = w.PlotX0 + kLegendInset;
  const int right = left + kLegendWidth;
  const int bottom = w.PlotY0 + w.PlotHeight - kLegendInset;
  const int top = bottom - kLegendRow * rows;
  const int centre = left + kLegendWidth / 2;
  ClearPlotRectangle(left, top, right, bottom);
  DrawBox(left, top, right, bottom, 15);
  for (int i = 0; i < rows; ++i) {
    const int row_top = top + i * kLegendRow;
    const int middle = row_top + kLegendRow / 2;
    const int half = DrawLegendSymbol(types[i], centre, middle, {&ScreenSymbolLine, &ScreenSymbolCircle, 1.0});
    DrawLine(centre, row_top, centre, middle - half, 15);
    DrawLine(centre, middle + half, centre, row_top + kLegendRow, 15);
  }
}

void PlotDrawingCurves(std::span<const int16_t> colour_table, std::span<const FillPattern> pattern_table,
                       int tags_flag, FileLocator locate) {
  if (locate == nullptr) locate = &common::LocateMissingFile;
  ClearPlot(0);
  DrawLogLogGrid(1);
  PreparedCurves drawn[project::kSlotCount];
  for (int s = 0; s < project::kSlotCount; ++s) drawn[s] = DrawSlot(s, colour_table, pattern_table, locate);
  const project::DrawingRecord& drawing = menu::Chain().DrawingBuffer;
  if (tags_flag != 0) {
    for (int s = 0; s < project::kSlotCount; ++s) {
      if (drawing.Slot[s].LabelCurrent > 0.0f) {
        DrawDeviceTag(s, SlotColour(colour_table, drawing.Slot[s].ColourIndex), drawn[s]);
      }
    }
  }
  if (drawing.OneLineShown == 1) DrawSymbolLegend();
}

}  // namespace plot
