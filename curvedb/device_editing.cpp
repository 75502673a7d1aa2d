// Device editing: the edit form of a device's type (form 14 + type) over the
// device record buffer: the identifying fields, the ratings and settings of
// the type and, for the types with stored curves, a scrolling table of curve
// points.  The record is written back to its record number when the form is
// left with saving.  Rests on the manager state, the file layer, the field
// editor and the forms.
#include <algorithm>
#include <cstdio>
#include <numeric>

#include "common/field_editor.h"
#include "common/forms.h"
#include "common/prompts.h"
#include "curvedb/manager.h"
#include "menu/chain_block.h"

namespace curvedb {
namespace {

constexpr int kFirstEditForm = 14;
// The adjustable breaker's bands 1 and 2 hold a thermal section (points
// 1-10) and a magnetic section (points 11-20), each sorted on its own.
constexpr int kBreakerSectionPoints = 10;

enum class CellKind { kText, kInteger, kReal, kGauge, kShown };

// One field of the form bound to a cell of the record.
struct Cell {
  CellKind kind = CellKind::kShown;
  char* text = nullptr;
  int width = 0;
  int16_t* integer = nullptr;
  float* real = nullptr;
};

Cell Text(char* text, int width) { return {CellKind::kText, text, width, nullptr, nullptr}; }
Cell Integer(int16_t* value) { return {CellKind::kInteger, nullptr, 0, value, nullptr}; }
Cell Real(float* value) { return {CellKind::kReal, nullptr, 0, nullptr, value}; }
Cell Shown() { return {}; }

// A column of the curve table: the band, current or time, and the point
// offset of the column group (type 3 shows points p and p + 9 on one row).
struct CurveColumn {
  int band;
  bool time;
  int point_offset;
};

struct EditLayout {
  std::vector<Cell> fixed;  // fields 6 ... in order
  int table_field = 0;      // first field of the table; 0 = none
  int visible_rows = 0;
  int table_rows = 0;       // rows the table scrolls over
  std::vector<CurveColumn> columns;
  std::vector<int> sorted_bands;
  int section_points = kCurvePoints;  // the bands sort within sections this long
};

std::vector<CurveColumn> PairColumns(std::initializer_list<int> bands, int point_offset) {
  std::vector<CurveColumn> columns;
  for (int band : bands) {
    columns.push_back({band, false, point_offset});
    columns.push_back({band, true, point_offset});
  }
  return columns;
}

EditLayout LayoutOf(DeviceRecord& r) {
  EditLayout layout;
  const int type = r.DeviceType;
  switch (type) {
    case kFixedBreaker:
      layout.fixed = {Real(&r.Voltage), Integer(&r.Rating)};
      layout.columns = PairColumns({1, 2}, 0);
      layout.visible_rows = 10;
      layout.table_rows = kCurvePoints;
      layout.sorted_bands = {1, 2};
      break;
    case kAdjustableBreaker: {
      layout.fixed = {Real(&r.Voltage), Integer(&r.Rating)};
      for (int p = 0; p < 6; ++p) layout.fixed.push_back(Real(&r.CurveCurrent[p][2]));
      layout.columns = PairColumns({1, 2}, 0);
      const std::vector<CurveColumn> right = PairColumns({1, 2}, 9);
      layout.columns.insert(layout.columns.end(), right.begin(), right.end());
      layout.visible_rows = 9;
      layout.table_rows = kCurvePoints - 9;
      layout.sorted_bands = {1, 2};
      layout.section_points = kBreakerSectionPoints;
      break;
    }
    case kElectronicBreaker: {
      // Calibration groups of six cells (g1..g6 down a column), then the
      // single cells: the exponents, the clearing time and the fault limit.
      layout.fixed = {Real(&r.Voltage), Integer(&r.Rating)};
      for (int g = 0; g < 6; ++g) {
        for (int group = 0; group < 6; ++group) {
          const int band = group % 3;
          const int point = (group < 3 ? 0 : 9) + g;
          layout.fixed.push_back(Real(&r.CurveCurrent[point][band]));
        }
      }
      layout.fixed.push_back(Real(&r.CurveCurrent[15][0]));
      layout.fixed.push_back(Real(&r.CurveCurrent[6][2]));
      layout.fixed.push_back(Real(&r.CurveCurrent[15][2]));
      layout.fixed.push_back(Real(&r.CurveCurrent[16][2]));
      break;
    }
    case kOverloadRelay: {
      // Eight time dials, then ten rows: the current multiple and the time
      // of each dial curve at it.
      layout.fixed = {Real(&r.Voltage)};
      for (int k = 0; k < 8; ++k) layout.fixed.push_back(Real(&r.CurveTime[k][2]));
      break;
    }
    case kTransformerDamage:
      layout.fixed = {Real(&r.Voltage), Real(&r.Settings[0]), Real(&r.Settings[1]), Real(&r.Settings[2]),
                      Integer(&r.Options[0])};
      break;
    case kCableDamage:
      layout.fixed = {Integer(&r.Options[0]), Integer(&r.Options[1]),
                      {CellKind::kGauge, nullptr, 4, nullptr, &r.Settings[1]}, Real(&r.Settings[1])};
      break;
    case kMotorStarting:
      layout.fixed = {Real(&r.Voltage)};
      break;
    case kSpecialDevice:
      layout.fixed = {Real(&r.Voltage), Text(r.Text1, 20), Text(r.Text2, 20)};
      layout.columns = PairColumns({1, 2}, 0);
      layout.visible_rows = 10;
      layout.table_rows = kCurvePoints;
      layout.sorted_bands = {1, 2};
      break;
    default:  // 1
      layout.fixed = {Real(&r.Voltage), Integer(&r.Rating), Real(&r.MeltI2t), Shown(), Real(&r.ClearI2t), Shown()};
      layout.columns = PairColumns({3, 1, 2}, 0);
      layout.visible_rows = 9;
      layout.table_rows = kCurvePoints;
      layout.sorted_bands = {1, 2, 3};
      break;
  }
  if (!layout.columns.empty()) layout.table_field = 6 + static_cast<int>(layout.fixed.size());
  return layout;
}

struct EditState {
  DeviceRecord record{};
  int position = 0;
  int record_number = 0;
  int scroll = 0;  // table rows scrolled off the top
  bool changed = false;
  std::string gauge;  // type 7: the gauge last entered or found
};

// The relay's table is not a curve table of bands: its ten rows hold the
// current multiple (Settings) and eight dial-curve times at it.
constexpr int kRelayTableField = 15;
constexpr int kRelayRows = 10;
constexpr int kRelayVisibleRows = 5;
constexpr int kRelayColumns = 9;

float* RelayCell(DeviceRecord& r, int row, int column) {
  if (column == 0) return &r.Settings[row];
  const int k = column;  // dial curve 1..8
  const int band = (k == 1 || k == 2 || k == 5 || k == 6) ? 0 : 1;
  const int point = (k <= 4 ? 0 : 10) + row;
  return (k % 2 == 1) ? &r.CurveTime[point][band] : &r.CurveCurrent[point][band];
}

// The table geometry of the record's type: first field, columns, visible
// and total rows (0 fields when the type has no table).
struct TableShape {
  int first_field = 0;
  int columns = 0;
  int visible = 0;
  int rows = 0;
};

TableShape ShapeOf(DeviceRecord& r, const EditLayout& layout) {
  if (r.DeviceType == kOverloadRelay) return {kRelayTableField, kRelayColumns, kRelayVisibleRows, kRelayRows};
  if (layout.table_field == 0) return {};
  return {layout.table_field, static_cast<int>(layout.columns.size()), layout.visible_rows, layout.table_rows};
}

float* TableCell(EditState& s, const EditLayout& layout, int field) {
  const TableShape shape = ShapeOf(s.record, layout);
  const int offset = field - shape.first_field;
  const int row = s.scroll + offset / shape.columns;
  const int column = offset % shape.columns;
  if (s.record.DeviceType == kOverloadRelay) return RelayCell(s.record, row, column);
  const CurveColumn& c = layout.columns[static_cast<size_t>(column)];
  const int point = row + c.point_offset;
  return c.time ? &s.record.CurveTime[point][c.band - 1] : &s.record.CurveCurrent[point][c.band - 1];
}

bool InTable(const TableShape& shape, int field) {
  return shape.columns > 0 && field >= shape.first_field && field < shape.first_field + shape.columns * shape.visible;
}

std::string GaugeOf(float area) {
  for (const ConductorGauge& g : kConductorGauges) {
    if (static_cast<float>(g.circular_mils) == area) return g.gauge;
  }
  return "";
}

std::string DatabaseName() { return Manager().CurrentDatabaseName; }

void ShowNumber(int field, double value, bool blank_zero) {
  common::ShowFieldValue(field, blank_zero && value == 0 ? "" : common::FieldNumberText(field, value));
}

void ShowTable(EditState& s, const EditLayout& layout) {
  const TableShape shape = ShapeOf(s.record, layout);
  const common::ToolkitState& t = menu::Chain().Toolkit;
  for (int row = 0; row < shape.visible; ++row) {
    const int first = shape.first_field + row * shape.columns;
    if (first > t.FieldCount) break;
    char number[16];
    std::snprintf(number, sizeof number, "%2d", (s.scroll + row + 1) % 100);
    common::PrintAtColour(common::kNormalColour, t.FieldRowCode[first] / 10, 4, number);
    for (int column = 0; column < shape.columns; ++column) {
      const int field = first + column;
      if (field <= t.FieldCount) ShowNumber(field, *TableCell(s, layout, field), true);
    }
  }
}

void ShowAllFields(EditState& s, const EditLayout& layout) {
  DeviceRecord& r = s.record;
  common::ShowFieldValue(1, std::string(r.Model, sizeof r.Model));
  ShowNumber(2, r.DeviceType, false);
  common::PrintAtColour(common::kNormalColour, menu::Chain().Toolkit.FieldRowCode[2] / 10, menu::Chain().Toolkit.FieldColumn[2] + 3,
                        common::PadToWidth(DeviceTypeName(r.DeviceType), 14));
  common::ShowFieldValue(3, std::string(r.Manufacturer, sizeof r.Manufacturer));
  common::ShowFieldValue(4, DatabaseName());
  common::ShowFieldValue(5, std::string(r.Comment, sizeof r.Comment));
  for (size_t i = 0; i < layout.fixed.size(); ++i) {
    const int field = 6 + static_cast<int>(i);
    const Cell& c = layout.fixed[i];
    switch (c.kind) {
      case CellKind::kText: common::ShowFieldValue(field, std::string(c.text, static_cast<size_t>(c.width))); break;
      case CellKind::kInteger: ShowNumber(field, *c.integer, false); break;
      case CellKind::kReal: ShowNumber(field, *c.real, false); break;
      case CellKind::kGauge: common::ShowFieldValue(field, s.gauge); break;
      case CellKind::kShown: common::ShowFieldValue(field, "^"); break;
    }
  }
  ShowTable(s, layout);
}

void StoreText(char* field, int width, std::string_view text) {
  const std::string padded = common::PadToWidth(text, width);
  std::copy(padded.begin(), padded.end(), field);
}

void LoadEditForm(EditState& s, const EditLayout& layout) {
  if (s.record.DeviceType < kFuse || s.record.DeviceType > kSpecialDevice) s.record.DeviceType = kFuse;
  // The form is drawn whole: an exit code left in ScreenAction would make
  // the loader draw only part of it.
  menu::Chain().ScreenAction = 0;
  common::LoadForm(kFirstEditForm + s.record.DeviceType);
  common::ShowTitleBanner();
  if (s.record.DeviceType == kFuse) {
    // The superscript 2 of the two I2t labels (a drawing code inside a form line).
    common::PrintAtColour(common::kNormalColour, 11, 9, "\xFD");
    common::PrintAtColour(common::kNormalColour, 11, 48, "\xFD");
  }
  ShowAllFields(s, layout);
}

// Edits one field; true when the value changed.
bool EditOneField(EditState& s, const EditLayout& layout, int field) {
  DeviceRecord& r = s.record;
  const menu::ChainBlock& chain = menu::Chain();
  if (field == 1) StoreText(r.Model, 14, common::EditTextField(1, std::string(r.Model, 14)));
  else if (field == 2) r.DeviceType = static_cast<int16_t>(common::EditIntegerField(2, r.DeviceType));
  else if (field == 3) StoreText(r.Manufacturer, 16, common::EditTextField(3, std::string(r.Manufacturer, 16)));
  else if (field == 5) StoreText(r.Comment, 34, common::EditTextField(5, std::string(r.Comment, 34)));
  else if (field == 4) return false;
  else if (InTable(ShapeOf(r, layout), field)) {
    float* cell = TableCell(s, layout, field);
    *cell = common::EditSingleField(field, *cell);
    ShowNumber(field, *cell, true);
  } else if (field - 6 < static_cast<int>(layout.fixed.size())) {
    const Cell& c = layout.fixed[static_cast<size_t>(field - 6)];
    switch (c.kind) {
      case CellKind::kText: StoreText(c.text, c.width, common::EditTextField(field, std::string(c.text, static_cast<size_t>(c.width)))); break;
      case CellKind::kInteger: *c.integer = static_cast<int16_t>(common::EditIntegerField(field, *c.integer)); break;
      case CellKind::kReal: *c.real = common::EditSingleField(field, *c.real); break;
      case CellKind::kGauge: {
        const std::string gauge = common::TrimmedText(common::EditTextField(field, s.gauge));
        if (chain.Toolkit.FieldChanged == 1 && !gauge.empty()) {
          const int32_t area = GaugeArea(gauge);
          if (area == 0) {
            ShowMessageAndWait(common::kTitleColour, "COULD NOT FIND A MATCHING GAUGE.  PRESS ANY KEY: ");
            common::ShowFieldValue(field, s.gauge);
            return false;
          }
          s.gauge = gauge;
          *c.real = static_cast<float>(area);
          ShowNumber(field + 1, *c.real, false);
        }
        break;
      }
      case CellKind::kShown: return false;
    }
  }
  return chain.Toolkit.FieldChanged == 1;
}

// Moves within the table, scrolling it when the cursor would leave its
// visible rows at the top or the bottom; true when the move was a scroll.
bool ScrollForMove(EditState& s, const EditLayout& layout, int field) {
  const TableShape shape = ShapeOf(s.record, layout);
  if (!InTable(shape, field)) return false;
  const menu::ChainBlock& chain = menu::Chain();
  const int offset = field - shape.first_field;
  const int row = offset / shape.columns;
  const int column = offset % shape.columns;
  const int action = chain.ScreenAction;
  const int direction = chain.Toolkit.FieldMoveDirection;
  const int max_scroll = shape.rows - shape.visible;
  int step = 0;
  if (action == common::kExitPageDown) step = shape.visible;
  else if (action == common::kExitPageUp) step = -shape.visible;
  else if (action == common::kExitMove && row == shape.visible - 1 &&
           (direction == common::kMoveRowDown || (direction == common::kMoveNext && column == shape.columns - 1)))
    step = 1;
  else if (action == common::kExitMove && row == 0 &&
           (direction == common::kMoveRowUp || (direction == common::kMovePrevious && column == 0)))
    step = -1;
  if (step == 0) return false;
  const int scroll = std::clamp(s.scroll + step, 0, std::max(0, max_scroll));
  if (scroll == s.scroll) return action != common::kExitMove;
  s.scroll = scroll;
  if (action == common::kExitMove && direction == common::kMoveNext) {
    menu::Chain().Toolkit.CurrentField = static_cast<int16_t>(shape.first_field + row * shape.columns);
  }
  ShowTable(s, layout);
  return true;
}

void GenerateFuseBands(DeviceRecord& r) {
  for (int p = 0; p < kCurvePoints; ++p) {
    r.CurveTime[p][0] = r.CurveTime[p][2];
    r.CurveTime[p][1] = r.CurveTime[p][2];
    r.CurveCurrent[p][0] = 0.9f * r.CurveCurrent[p][2];
    r.CurveCurrent[p][1] = 1.1f * r.CurveCurrent[p][2];
  }
}

bool BandHasPoints(const DeviceRecord& r, int band) {
  for (int p = 0; p < kCurvePoints; ++p) {
    if (r.CurveCurrent[p][band - 1] != 0 || r.CurveTime[p][band - 1] != 0) return true;
  }
  return false;
}

// Sorts and checks the table, asks about the fuse bands and writes the
// record; false when the points are out of order (nothing is written).
bool SaveEditedDevice(EditState& s, const EditLayout& layout) {
  DeviceRecord& r = s.record;
  if (r.DeviceType == kFuse && BandHasPoints(r, 3)) {
    if (AskOnMessageRows(common::kNoticeColour, "DO YOU WISH TO GENERATE NEW MIN MELT AND TOTAL CLEAR", common::kNoticeColour,
                         "CURVES FROM THE AVERAGE MELT CURVE DATA? (Y/N) ")) {
      GenerateFuseBands(r);
      LoadEditForm(s, layout);
    }
  }
  if (!SortCurveBandPoints(r, layout.sorted_bands, layout.section_points)) {
    ShowTable(s, layout);
    ReportImproperPointOrder();
    return false;
  }
  common::PrintCentred(common::kNoticeColour, kMessageRow, "* ONE MOMENT PLEASE, SAVING DATA *");
  // A read-only database leaves the form unsaved; a failed write stays in it.
  if (!SaveDeviceRecord(s.record_number, r)) return DatabaseReadOnly(Manager().database);
  common::ClearScreenLine(kMessageRow);
  return true;
}

}  // namespace

bool SortCurveBandPoints(DeviceRecord& record, std::span<const int> bands, int section_points) {
  bool proper = true;
  const int length = std::clamp(section_points, 1, kCurvePoints);
  for (int band : bands) {
    const int b = band - 1;
    for (int first = 0; first < kCurvePoints; first += length) {
      const int count = std::min(length, kCurvePoints - first);
      int order[kCurvePoints];
      std::iota(order, order + count, first);
      auto empty = [&](int p) { return record.CurveCurrent[p][b] == 0 && record.CurveTime[p][b] == 0; };
      // Rising current; equal currents with the longer time first; empty last.
      std::stable_sort(order, order + count, [&](int a, int c) {
        if (empty(a) != empty(c)) return empty(c);
        if (empty(a)) return false;
        if (record.CurveCurrent[a][b] != record.CurveCurrent[c][b]) return record.CurveCurrent[a][b] < record.CurveCurrent[c][b];
        return record.CurveTime[a][b] > record.CurveTime[c][b];
      });
      float currents[kCurvePoints], times[kCurvePoints];
      for (int i = 0; i < count; ++i) {
        currents[i] = record.CurveCurrent[order[i]][b];
        times[i] = record.CurveTime[order[i]][b];
      }
      for (int i = 0; i < count; ++i) {
        record.CurveCurrent[first + i][b] = currents[i];
        record.CurveTime[first + i][b] = times[i];
        if (i > 0 && !(currents[i] == 0 && times[i] == 0) && times[i] > times[i - 1]) proper = false;
      }
    }
  }
  return proper;
}

void ReportImproperPointOrder() {
  ShowMessageAndWait(common::kTitleColour, "DEVICE DATA IS ENTERED IN IMPROPER ORDER. PRESS ANY KEY: ");
}

void EditCurveDevice(int position) {
  ManagerState& m = Manager();
  menu::ChainBlock& chain = menu::Chain();
  if (position < 1 || position > EntryCount()) return;
  EditState s;
  s.position = position;
  s.record_number = m.database.index.entry[position];
  s.record = ReadDevice(m.database, s.record_number);
  if (s.record.DeviceType < kFuse || s.record.DeviceType > kSpecialDevice) s.record.DeviceType = kFuse;
  s.gauge = GaugeOf(s.record.Settings[1]);
  EditLayout layout = LayoutOf(s.record);
  LoadEditForm(s, layout);
  chain.Toolkit.CurrentField = 1;
  for (;;) {
    const int field = chain.Toolkit.CurrentField;
    const int type_before = s.record.DeviceType;
    if (EditOneField(s, layout, field)) s.changed = true;
    // The key that left the field; a form reloaded below resets both.
    const int action = chain.ScreenAction;
    const int16_t direction = chain.Toolkit.FieldMoveDirection;
    if (field == 2 && s.record.DeviceType != type_before) {
      if (s.record.DeviceType < kFuse || s.record.DeviceType > kSpecialDevice) s.record.DeviceType = kFuse;
      if (s.record.DeviceType != type_before) {
        s.scroll = 0;
        layout = LayoutOf(s.record);
        LoadEditForm(s, layout);
      } else {
        ShowAllFields(s, layout);
      }
      chain.Toolkit.CurrentField = 2;
      chain.ScreenAction = static_cast<int16_t>(action);
      chain.Toolkit.FieldMoveDirection = direction;
    }
    if (action == common::kExitEsc || action == common::kExitF3) {
      const bool save = action == common::kExitF3 ||
                        (s.changed && AskOnMessageRow(common::kNoticeColour, " SAVE CHANGES? (Y/N) "));
      if (!save || SaveEditedDevice(s, layout)) return;
      chain.Toolkit.CurrentField = static_cast<int16_t>(ShapeOf(s.record, layout).first_field);
      continue;
    }
    if (ScrollForMove(s, layout, field)) continue;
    common::WrapFieldNumber();
  }
}

}  // namespace curvedb
