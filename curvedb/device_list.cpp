// The device list of the manager's main screen: 13 rows of the open database
// in index order, a highlight moved by the cursor keys, scrolling one entry or
// one page, and the list's help screen.  Rests on the manager state
// (manager.h), the file layer and the toolkit's prompts and key reader.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/keys.h"
#include "common/popups.h"
#include "common/prompts.h"
#include "curvedb/manager.h"
#include "machine/machine.h"
#include "menu/chain_block.h"

namespace curvedb {
namespace {

constexpr const char* kNoComment = "NO COMMENT WAS ENTERED FOR THIS DEVICE";
constexpr const char* kReadingData = "* ONE MOMENT PLEASE, READING DATA *";

void ShowReading() { common::PrintCentred(common::kNoticeColour, kMessageRow, kReadingData); }

// Blanks all 80 columns of a screen row.
void ClearWholeRow(int row) { common::PrintAtColour(common::kNormalColour, row, 1, std::string(machine::kTextColumns, ' ')); }

void ScrollUpOne() {
  ManagerState& m = Manager();
  ShowReading();
  for (int r = kListRows; r >= 2; --r) m.rows[r] = m.rows[r - 1];
  m.rows[1] = ReadListRow(m.TopEntry - 1);
  m.TopEntry -= 1;
  common::ClearScreenLine(kMessageRow);
}

void ScrollDownOne() {
  ManagerState& m = Manager();
  ShowReading();
  for (int r = 1; r < kListRows; ++r) m.rows[r] = m.rows[r + 1];
  m.rows[kListRows] = ReadListRow(m.TopEntry + kListRows);
  m.TopEntry += 1;
  common::ClearScreenLine(kMessageRow);
}

void ShowListHelp() {
  std::array<uint8_t, 4000> saved{};
  machine::SaveTextScreen(saved);
  common::DrawDoubleBox(1, 1, 23, 80);
  common::PrintCentred(common::kInfoColour, 3, "SELECT MODEL TO EDIT");
  static constexpr std::pair<int, const char*> kLines[] = {
      {5, "    This field contains the  model number of the device currently on screen."},
      {6, "To view another device, use your arrow keys to scroll the cursor up or down."},
      {8, "Pressing <ENTER> will allow you to edit the currently highlighted device."},
      {10, "F2 will display the actual curve.  F3 and F4 will allow you to search for a"},
      {11, "curve.  F5 allows you to add a curve; F6 allows you to copy a curve; and F7"},
      {12, "will delete a curve."},
      {14, "F9 allows you to show the list of curves for a different database file."},
  };
  for (const auto& [row, text] : kLines) common::PrintAtColour(common::kNormalColour, row, 3, text);
  ClearWholeRow(24);  // the form's key line stands there
  common::PrintAtColour(common::kHighlightColour, 24, 3, "PRESS ANY KEY TO CONTINUE: ");
  common::GetKey();
  machine::RestoreTextScreen(saved);
}

// Moves the highlight up: a row, else a scroll, else a beep.
void MoveUp() {
  ManagerState& m = Manager();
  if (m.CursorRow > 1) m.CursorRow -= 1;
  else if (m.TopEntry > 1) ScrollUpOne();
  else common::Beep();
}

void MoveDown() {
  ManagerState& m = Manager();
  const int count = EntryCount();
  if (m.CursorRow < kListRows) {
    if (count <= kListRows && m.CursorRow >= count) common::Beep();
    else m.CursorRow += 1;
  } else if (m.TopEntry + kListRows <= count) {
    ScrollDownOne();
  } else {
    common::Beep();
  }
}

// Acts on one key; false when the key ends the browse.
bool BrowseKey(int key) {
  ManagerState& m = Manager();
  const int count = EntryCount();
  switch (key) {
    case common::kKeyUp: case common::kKeyLeft: case 5: case 19:
      MoveUp();
      return true;
    case common::kKeyDown: case common::kKeyRight: case 4: case 24:
      MoveDown();
      return true;
    case common::kKeyPageUp: case '<':
      if (m.TopEntry == 1) { common::Beep(); return true; }
      m.TopEntry = std::max(1, m.TopEntry - kListRows);
      RefillListRows();
      return true;
    case common::kKeyPageDown: case '>':
      if (count <= kListRows || m.TopEntry + kListRows == count + 1) { common::Beep(); return true; }
      m.TopEntry += kListRows;
      if (m.TopEntry + kListRows > count) m.TopEntry = count - (kListRows - 1);
      RefillListRows();
      return true;
    case common::kKeyHome: case 20:
      m.CursorRow = 1;
      return true;
    case common::kKeyEnd: case 2:
      m.CursorRow = std::min(kListRows, count);
      return true;
    case 'T': case 't': case common::kKeyCtrlPageUp:
      m.TopEntry = 1;
      m.CursorRow = 1;
      RefillListRows();
      return true;
    case 'B': case 'b': case common::kKeyCtrlPageDown:
      if (count <= kListRows) {
        m.CursorRow = count;
      } else {
        m.TopEntry = count - (kListRows - 1);
        m.CursorRow = kListRows;
        RefillListRows();
      }
      return true;
    case common::kKeyF10: case '?':
      ShowListHelp();
      return true;
    default:
      return false;
  }
}

// Enter (edit), F2 (display), F6 (copy) and F7 (delete) act on the
// highlighted device; on an empty list they only beep.
bool NeedsHighlightedDevice(int key) {
  return key == common::kKeyEnter || key == common::kKeyF1 + 1 || key == common::kKeyF1 + 5 ||
         key == common::kKeyF1 + 6;
}

}  // namespace

int EntryCount() { return Manager().database.index.count; }

int HighlightedPosition() { return Manager().CursorRow + Manager().TopEntry - 1; }

ListRow ReadListRow(int position) {
  const DeviceIndex& index = Manager().database.index;
  ListRow row;
  if (position < 1 || position > kMaxDevices || index.entry[position] <= 0) return row;
  const DeviceRecord record = ReadDevice(Manager().database, index.entry[position]);
  row.holds_device = true;
  row.model = common::TrimmedText(std::string_view(record.Model, sizeof record.Model));
  row.manufacturer = common::TrimmedText(std::string_view(record.Manufacturer, sizeof record.Manufacturer));
  row.type = record.DeviceType;
  row.comment = common::TrimmedText(std::string_view(record.Comment, sizeof record.Comment));
  if (row.comment.empty()) row.comment = kNoComment;
  row.voltage = record.Voltage;
  row.rating = static_cast<float>(ListRating(record));
  return row;
}

namespace {

// A whole number with thousands commas ("-31,073").
std::string GroupedDigits(double rounded) {
  std::string digits = std::to_string(static_cast<long long>(std::fabs(rounded)));
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return rounded < 0 ? "-" + text : text;
}

}  // namespace

std::string CommaNumber(double value, int width) {
  const size_t columns = static_cast<size_t>(std::max(width, 1));
  if (!std::isfinite(value)) return std::string(columns - 1, ' ') + "%";
  // A number too wide for its column is shown in thousands, then millions,
  // ... ("2,000K"); one that fits in none of them as asterisks.
  static constexpr const char* kUnits[] = {"", "K", "M", "G", "T", "P"};
  double scaled = value;
  for (const char* unit : kUnits) {
    const double rounded = std::round(scaled);
    if (std::fabs(rounded) < 1e15) {
      const std::string text = GroupedDigits(rounded) + unit;
      if (text.size() <= columns) return std::string(columns - text.size(), ' ') + text;
    }
    scaled /= 1000;
  }
  return std::string(columns, '*');
}

std::string FormatListRow(int position, const ListRow& row, bool highlighted) {
  if (!row.holds_device) return std::string(78, ' ');
  char number[16];
  std::snprintf(number, sizeof number, "%4d.", position % 10000);
  const std::string rating = row.rating == 0 ? "    N/A" : CommaNumber(row.rating, 7);
  std::string text = std::string(highlighted ? ">" : " ") + " " + number + " " + common::PadToWidth(row.model, 14) +
                     "   " + common::PadToWidth(row.manufacturer, 16) + "  " +
                     common::PadToWidth(DeviceTypeName(row.type), 14) + "  " + CommaNumber(row.voltage, 7) + "  " +
                     rating + (highlighted ? "  <" : "   ");
  return common::PadToWidth(text, 78);
}

void RefillListRows() {
  ManagerState& m = Manager();
  ShowReading();
  int r = 1;
  for (int p = m.TopEntry; p < m.TopEntry + kListRows && p <= kMaxDevices; ++p) {
    if (m.database.index.entry[p] <= 0) break;
    m.rows[r++] = ReadListRow(p);
  }
  for (; r <= kListRows; ++r) m.rows[r] = ListRow{};
  common::ClearScreenLine(kMessageRow);
}

// The rows at column 2 (the highlighted one in colour index 4), the
// position and database name on row 4, the highlighted device's comment on
// row 21, and the cursor at the highlighted row.
void ShowListRows() {
  const ManagerState& m = Manager();
  for (int r = 1; r <= kListRows; ++r) {
    const bool highlighted = r == m.CursorRow;
    common::PrintAtColour(highlighted ? 4 : 0, r + kListFirstRow - 1, 2,
                          FormatListRow(m.TopEntry + r - 1, m.rows[r], highlighted));
  }
  ShowDatabaseHeading();
  const ListRow& current = m.rows[m.CursorRow];
  common::PrintAtColour(common::kInfoColour, 21, 12, std::string(60, ' '));
  if (current.holds_device) common::PrintAtColour(common::kInfoColour, 21, 12, current.comment.substr(0, 60));
  machine::Locate(m.CursorRow + kListFirstRow - 1, 2);
  machine::ShowCursor(true);
}

void ShowDatabaseHeading() {
  const ManagerState& m = Manager();
  const std::string position =
      "DEVICE " + std::to_string(HighlightedPosition()) + " OF " + std::to_string(EntryCount());
  common::PrintAtColour(common::kInfoColour, 4, 58, std::string(21, ' '));
  common::PrintAtColour(common::kInfoColour, 4, 80 - static_cast<int>(std::min<size_t>(position.size(), 21)), position.substr(0, 21));
  common::PrintAtColour(common::kInfoColour, 4, 19, std::string(10, ' '));
  common::PrintAtColour(common::kInfoColour, 4, 19, m.CurrentDatabaseName.substr(0, 10));
}

std::optional<std::string> BrowseCurveList() {
  ManagerState& m = Manager();
  menu::ChainBlock& chain = menu::Chain();
  chain.Toolkit.KeyCode = 0;
  RefillListRows();
  for (;;) {
    ShowListRows();
    int key = common::GetKey();
    while (!BrowseKey(key)) {
      if (EntryCount() == 0 && NeedsHighlightedDevice(key)) {
        common::Beep();
        key = common::GetKey();
        continue;
      }
      if (key == common::kKeyEsc) {
        chain.Toolkit.KeyCode = 1;
        return std::nullopt;
      }
      if (key == common::kKeyEnter) {
        chain.Toolkit.KeyCode = 1;
        return m.rows[m.CursorRow].model;
      }
      if (key >= common::kKeyF1 && key < common::kKeyF10) {
        chain.Toolkit.KeyCode = static_cast<int16_t>(key - common::kKeyF1 + 7);
        return std::nullopt;
      }
      common::Beep();
      key = common::GetKey();
    }
  }
}

namespace {

// A message on row 25 (and the row above for a two-line one): the screen
// under it is saved, the rows cleared whole, each text centred and cut to
// the row's 80 columns, so that the screen never scrolls.  Uncovering gives
// the rows back what they held (clears them when it could not be saved).
struct MessageLine {
  int colour_index;
  std::string_view text;
};

bool CoverMessageRows(std::initializer_list<MessageLine> lines) {
  const bool saved = common::SaveScreenUnderPopup();
  int row = kMessageRow - static_cast<int>(lines.size()) + 1;
  for (const MessageLine& line : lines) {
    ClearWholeRow(row);
    common::PrintCentred(line.colour_index, row, line.text.substr(0, machine::kTextColumns));
    ++row;
  }
  common::Beep();
  return saved;
}

void UncoverMessageRows(bool saved, int rows) {
  if (saved) {
    common::RestoreScreenUnderPopup(saved);
    return;
  }
  for (int row = kMessageRow - rows + 1; row <= kMessageRow; ++row) ClearWholeRow(row);
}

bool AskOnRows(std::initializer_list<MessageLine> lines) {
  const bool saved = CoverMessageRows(lines);
  const bool yes = common::AskYesNo() == "Y";
  UncoverMessageRows(saved, static_cast<int>(lines.size()));
  return yes;
}

}  // namespace

void ShowMessageAndWait(int colour_index, std::string_view text) {
  const bool saved = CoverMessageRows({{colour_index, text}});
  common::GetKey();
  UncoverMessageRows(saved, 1);
}

bool AskOnMessageRow(int colour_index, std::string_view question) { return AskOnRows({{colour_index, question}}); }

bool AskOnMessageRows(int line_colour_index, std::string_view line, int colour_index, std::string_view question) {
  return AskOnRows({{line_colour_index, line}, {colour_index, question}});
}

}  // namespace curvedb
