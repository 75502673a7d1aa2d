// The field editor, the choice field, the field-to-field cursor and the check
// and radio lists, over the field table of the loaded form (toolkit state of
// the chain block).  Keys come from GetKey and pass through MapKeyAliases;
// help, the pop-up key list, the calculator and the host program's file
// chooser are reached from inside a field.
#include "common/field_editor.h"

#include <algorithm>
#include <limits>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "common/forms.h"
#include "common/keys.h"
#include "common/popups.h"
#include "common/prompts.h"
#include "machine/machine.h"
#include "menu/chain_block.h"

namespace common {
namespace {

inline constexpr const char* kKeyHelpFileName = "KEYHELP.HLP";

enum class FieldKind { kInteger, kReal, kText };

FileChooser installed_chooser = nullptr;

ToolkitState& Toolkit() { return menu::Chain().Toolkit; }

bool ValidField(int field) { return field >= 1 && field <= Toolkit().FieldCount; }
int FieldRow(int field) { return Toolkit().FieldRowCode[field] / 10; }
int FieldDigit(int field) { return Toolkit().FieldRowCode[field] % 10; }
int FieldWidthOf(int field) { return std::max<int>(1, Toolkit().FieldWidth[field]); }
int FieldDecimalsOf(int field) { return std::clamp<int>(Toolkit().FieldDecimals[field], 0, 7); }

// The exit code of a key that ends a field, or -1 for a key that does not.
int ExitCodeForKey(int key) {
  if (key == kKeyEsc) return kExitEsc;
  if (key == kKeyPageUp) return kExitPageUp;
  if (key == kKeyPageDown) return kExitPageDown;
  if (key >= kKeyF1 && key < kKeyF10) return key - kKeyF1 + kExitF1;
  if (key >= kKeyShiftF1 && key <= kKeyAltF10) return key - kKeyShiftF1 + kExitShiftF1;
  return -1;
}

// A number as the limits of a field are shown in the input-error message.
std::string LimitText(double value) {
  char buffer[40];
  if (value == std::trunc(value) && std::fabs(value) < 1e15) {
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.7g", value);
  }
  return buffer;
}

// A number with `decimals` places; a value that is no number (infinite or
// NaN, from a damaged file) shows as 0.
std::string FixedText(double value, int decimals) {
  if (!std::isfinite(value)) value = 0;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text = buffer;
  if (text == "-0" || text.rfind("-0.", 0) == 0) {
    if (text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  }
  return text;
}

std::string WithThousands(const std::string& text) {
  const size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
  size_t end = text.find('.');
  if (end == std::string::npos) end = text.size();
  std::string out = text.substr(end);
  int count = 0;
  for (size_t i = end; i > start; --i) {
    if (count == 3) { out.insert(out.begin(), ','); count = 0; }
    out.insert(out.begin(), text[i - 1]);
    ++count;
  }
  return text.substr(0, start) + out;
}

bool CharacterAllowed(FieldKind kind, int digit, unsigned char c) {
  switch (kind) {
    case FieldKind::kInteger: return std::isdigit(c) || c == '-';
    case FieldKind::kReal:
      return std::isdigit(c) || c == '-' || c == '+' || c == '.' || c == 'E' || c == 'e';
    case FieldKind::kText:
      if (digit == kTextDrive) return std::isalpha(c) != 0;
      return c >= 32 && c != 127;
  }
  return false;
}

// The input-error message for a character that does not belong where it stands.
std::string CharacterError(char c) { return std::string("INPUT OF '") + c + "' IS NOT A VALID CHARACTER"; }

// Runs the help of a field: the armed file chooser, the field's help topic,
// or the key help.  Returns a picked text ("" when nothing was picked).
std::string FieldHelp(int field, FieldKind kind) {
  ToolkitState& t = Toolkit();
  if (kind == FieldKind::kText && t.ChooserArmed && installed_chooser != nullptr) {
    return installed_chooser(t.ChooserExtension.view());
  }
  const int topic = t.FieldHelpTopic[field];
  if (topic > 0) return ShowHelpTopic(menu::Chain().HelpFileName.view(), topic);
  ShowHelpTopic(kKeyHelpFileName, 1);
  return "";
}

// Sets KeyCode and KeyAnswer from a key.
void NoteKey(int key) {
  ToolkitState& t = Toolkit();
  t.KeyCode = static_cast<int16_t>(key);
  t.KeyAnswer.set(std::string(1, static_cast<char>(key % 256)));
}

// Leaves a field: exit code in ScreenAction, move direction.
int LeaveField(int exit_code, int direction) {
  menu::Chain().ScreenAction = static_cast<int16_t>(exit_code);
  Toolkit().FieldMoveDirection = static_cast<int16_t>(direction);
  return exit_code;
}

// One run of the line editor over a field: where the field stands, the text
// as it is being edited and the cursor.
struct LineEdit {
  int field = 0;
  FieldKind kind = FieldKind::kText;
  int row = 0;
  int column = 0;
  int width = 1;
  int digit = 0;                // display digit of the field (which text it takes)
  char fill = ' ';              // shown in the unused columns of the field
  std::string text;
  int cursor = 1;               // column in the field, 1 = first
  bool untouched = true;        // no key has acted yet: typing at column 1 replaces the text
  int pending = 0;              // a key produced by the pop-up key list, 0 = none
  int exit_code = -1;           // set when a key ends the entry
  int16_t saved_in_field = 0;   // the caller's InFieldMoveMode and MouseArrowsEnabled
  int16_t saved_arrows = 0;
};

// Starts editing `text` in a field: in-field moves and the mouse arrows are
// on until FinishLineEdit; a text wider than the field is cut.
LineEdit StartLineEdit(int field, const std::string& text, FieldKind kind) {
  ToolkitState& t = Toolkit();
  LineEdit edit;
  edit.field = field;
  edit.kind = kind;
  edit.row = FieldRow(field);
  edit.column = t.FieldColumn[field];
  edit.width = FieldWidthOf(field);
  edit.digit = FieldDigit(field);
  const int fill_code = menu::Chain().FieldFillCode;
  edit.fill = static_cast<char>(fill_code > 0 && fill_code < 256 ? fill_code : ' ');
  edit.text = text.substr(0, static_cast<size_t>(edit.width));
  edit.saved_in_field = t.InFieldMoveMode;
  edit.saved_arrows = t.MouseArrowsEnabled;
  t.InFieldMoveMode = 1;
  t.MouseArrowsEnabled = 1;
  return edit;
}

void FinishLineEdit(const LineEdit& edit) {
  Toolkit().InFieldMoveMode = edit.saved_in_field;
  Toolkit().MouseArrowsEnabled = edit.saved_arrows;
}

// The text padded with the fill character, and the cursor on its column.
void ShowLineEdit(const LineEdit& edit) {
  std::string shown = edit.text;
  shown.resize(edit.width, edit.fill);
  PrintAtColour(kHighlightColour, edit.row, edit.column, shown);
  machine::Locate(edit.row, edit.column + edit.cursor - 1);
  machine::ShowCursor(true);
}

// The next key of the entry: the pop-up list's key when one is pending, else
// a typed one.  Alt+letter and Ctrl+Space beep and give nothing.
std::optional<int> NextLineKey(LineEdit& edit) {
  if (edit.pending != 0) return std::exchange(edit.pending, 0);
  const int key = GetKey();
  if (Toolkit().AltState >= 1 && Toolkit().AltState <= 5 && key < 256) {
    Beep();
    return std::nullopt;
  }
  return key;
}

// Passes a key through the control-key aliases and the in-field moves with
// the field and cursor it applies to; returns the mapped key, 0 when an
// in-field move took it (FieldCursorColumn then holds the new column).
int MapLineKey(const LineEdit& edit, int key) {
  ToolkitState& t = Toolkit();
  NoteKey(key);
  t.CurrentField = static_cast<int16_t>(edit.field);
  t.FieldCursorColumn = static_cast<int16_t>(edit.cursor);
  t.EditKey = static_cast<int16_t>(key);
  MapKeyAliases();
  return t.EditKey;
}

// The last column the cursor may stand on: one past the text, within the field.
int LastCursorColumn(const LineEdit& edit) {
  return std::min(static_cast<int>(edit.text.size()) + 1, edit.width);
}

// Follows an in-field move (End goes past the text); the field counts as touched.
void FollowInFieldMove(LineEdit& edit, int key) {
  const int last_column = LastCursorColumn(edit);
  edit.cursor = (key == kKeyEnd) ? last_column : std::clamp<int>(Toolkit().FieldCursorColumn, 1, last_column);
  edit.untouched = false;
}

// Ctrl+Left and Ctrl+Right: a column over, or out of the field at either end.
void MoveLineCursor(LineEdit& edit, int direction) {
  const int length = static_cast<int>(edit.text.size());
  if (direction < 0) {
    if (edit.cursor > 1) --edit.cursor;
    else edit.exit_code = LeaveField(kExitMove, kMovePrevious);
  } else {
    if (edit.cursor <= length && edit.cursor < edit.width) ++edit.cursor;
    else edit.exit_code = LeaveField(kExitMove, kMoveNext);
  }
}

// Opens the pop-up key list.  A pick of a row leaves the field (exit code 56,
// the row in MouseRowPick) and gives -1; else the key code of the entry
// chosen, 0 for none.
int ChooseFromKeyList() {
  const int code = PopupList();
  if (code < kRowPickBase) return code;
  Toolkit().MouseRowPick = static_cast<int16_t>(code - kRowPickBase);
  LeaveField(kExitRowPick, kMoveStay);
  return -1;
}

// F10 in a field: the key chosen from the pop-up list is the next key of
// the entry; a form without a list beeps.
void OpenKeyList(LineEdit& edit) {
  if (Toolkit().PopupEntryCount <= 0) {
    Beep();
    return;
  }
  const int code = ChooseFromKeyList();
  if (code < 0) edit.exit_code = kExitRowPick;
  else edit.pending = code;
}

// The calculator's result as a number field takes it: `decimals` places
// (7 for a real field) with the trailing zeros of the fraction dropped.
std::string CalculatorEntry(double result, int decimals) {
  std::string text = FixedText(result, decimals);
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

// F1 in a field: its help; a text picked there (the file chooser) replaces
// the text of a text field.
void ShowLineHelp(LineEdit& edit) {
  const std::string pick = FieldHelp(edit.field, edit.kind);
  if (pick.empty() || edit.kind != FieldKind::kText) return;
  edit.text = pick.substr(0, edit.width);
  edit.cursor = 1;
}

// Alt+F10: the calculator in a number field (its result replaces the text);
// a text field is left with the key's exit code.
void OpenCalculator(LineEdit& edit) {
  if (edit.kind == FieldKind::kText) {
    edit.exit_code = LeaveField(ExitCodeForKey(kKeyAltF10), kMoveStay);
    return;
  }
  double result = 0;
  if (!PopupCalculator(result)) return;
  const int decimals = edit.kind == FieldKind::kInteger ? FieldDecimalsOf(edit.field) : 7;
  edit.text = CalculatorEntry(result, decimals).substr(0, edit.width);
  edit.cursor = 1;
}

// A typed character: refused with the input-error message when the field's
// type does not take it, upper-cased for an upper-case or drive field, then
// inserted or written over at the cursor.  The first key on an untouched
// field at its first column replaces the whole text.
void TypeCharacter(LineEdit& edit, unsigned char c) {
  if (!CharacterAllowed(edit.kind, edit.digit, c)) {
    ShowInputError(CharacterError(static_cast<char>(c)));
    return;
  }
  if (edit.kind == FieldKind::kText && edit.digit != kTextAny) c = static_cast<unsigned char>(std::toupper(c));
  std::string text = edit.text;
  if (edit.untouched && edit.cursor == 1) text.clear();
  const int length = static_cast<int>(text.size());
  if (Toolkit().InsertMode) {
    if (length >= edit.width) {
      Beep();
      return;
    }
    text.insert(text.begin() + (edit.cursor - 1), static_cast<char>(c));
  } else if (edit.cursor <= length) {
    text[edit.cursor - 1] = static_cast<char>(c);
  } else {
    text += static_cast<char>(c);
  }
  // A file-name field takes only what a DOS name holds where it stands (a
  // colon only after the drive letter).
  if (edit.kind == FieldKind::kText && edit.digit == kTextFileName && !machine::ValidDosBaseName(text)) {
    ShowInputError(CharacterError(static_cast<char>(c)));
    return;
  }
  edit.text = std::move(text);
  edit.cursor = std::min(edit.cursor + 1, edit.width);
}

// Acts on one mapped key of the entry.
void ApplyLineKey(LineEdit& edit, int key) {
  ToolkitState& t = Toolkit();
  switch (key) {
    case kKeyEnter: edit.exit_code = LeaveField(kExitMove, kMoveNext); return;
    case kKeyUp: edit.exit_code = LeaveField(kExitMove, kMoveRowUp); return;
    case kKeyDown: edit.exit_code = LeaveField(kExitMove, kMoveRowDown); return;
    case kKeyCtrlLeft: MoveLineCursor(edit, -1); return;
    case kKeyCtrlRight: MoveLineCursor(edit, 1); return;
    case kKeyHome: case kKeyEnd: return;  // already at that end
    case kKeyInsert: t.InsertMode = t.InsertMode ? 0 : 1; return;
    case kKeyDelete:
      if (edit.cursor <= static_cast<int>(edit.text.size())) edit.text.erase(edit.cursor - 1, 1);
      return;
    case kKeyBackspace:
      if (edit.cursor > 1) {
        edit.text.erase(edit.cursor - 2, 1);
        --edit.cursor;
      }
      return;
    case kKeyF1: ShowLineHelp(edit); return;
    case kKeyF10: OpenKeyList(edit); return;
    case kKeyAltF10: OpenCalculator(edit); return;
    default: break;
  }
  if (const int exit_code = ExitCodeForKey(key); exit_code >= 0) {
    edit.exit_code = LeaveField(exit_code, kMoveStay);
  } else if (key >= 32 && key < 256) {
    TypeCharacter(edit, static_cast<unsigned char>(key));
  } else {
    Beep();
  }
}

// The line editor: edits `text` in the field until a key ends the entry;
// returns the exit code (also left in ScreenAction).
int EditLine(int field, std::string& text, FieldKind kind) {
  LineEdit edit = StartLineEdit(field, text, kind);
  while (edit.exit_code < 0) {
    ShowLineEdit(edit);
    const std::optional<int> key = NextLineKey(edit);
    if (!key) continue;
    const int mapped = MapLineKey(edit, *key);
    if (mapped == 0) {
      FollowInFieldMove(edit, *key);
      continue;
    }
    ApplyLineKey(edit, mapped);
    edit.untouched = false;
  }
  FinishLineEdit(edit);
  text = edit.text;
  return edit.exit_code;
}

// Edits a field until the entry is valid.  `check` returns the error message
// for a bad entry, "" for a good one; a bad entry is reported and the old
// text comes back for another try.  Esc on an untouched field leaves it
// unchecked: a stored value out of the field's range must not hold the user.
template <typename Check>
std::string RunEntry(int field, FieldKind kind, const std::string& old_text, Check check) {
  std::string text = old_text;
  for (;;) {
    const int exit_code = EditLine(field, text, kind);
    if (exit_code == kExitEsc && text == old_text) return text;
    const std::string error = check(text);
    if (error.empty()) return text;
    ShowInputError(error);
    text = old_text;
  }
}

// The range check of a number field; limits 0 and 0 mean no range.
std::string RangeError(int field, const std::string& text, double value) {
  const double low = Toolkit().FieldLow[field];
  const double high = Toolkit().FieldHigh[field];
  if (low == 0 && high == 0) return "";
  const char* side = value < low ? "LOW" : value > high ? "HIGH" : nullptr;
  if (side == nullptr) return "";
  return "INPUT OF " + TrimmedText(text) + " IS " + side + "! VALID RANGE IS " + LimitText(low) +
         " TO " + LimitText(high);
}

template <typename Number>
Number EditNumber(int field, Number value, FieldKind kind, double scale) {
  if (!ValidField(field)) return value;
  const int decimals = FieldDecimalsOf(field);
  const std::string old_text = TrimmedText(FixedText(static_cast<double>(value) / scale, decimals));
  const std::string text = RunEntry(field, kind, old_text, [&](const std::string& entry) {
    // An entry that is not one number ("5-3", "1.5.5") is refused at the
    // first character that does not belong to it.
    const size_t fault = NumberFaultAt(entry);
    if (fault != std::string::npos) return CharacterError(entry[fault]);
    return RangeError(field, entry, BasicVal(entry));
  });
  const double p = std::pow(10.0, decimals);
  double entered = std::round(BasicVal(text) * p) / p;
  Number result;
  if (kind == FieldKind::kInteger) {
    result = static_cast<Number>(std::clamp(std::round(entered * scale), -2147483648.0, 2147483647.0));
  } else {
    // A field whose limits exceed the stored type keeps the entry at the type's ends.
    const double most = static_cast<double>(std::numeric_limits<Number>::max());
    result = static_cast<Number>(std::clamp(entered, -most, most));
  }
  // An untouched entry keeps the value as stored, unless that is no number:
  // the field showed 0 and now holds it.
  if (text == old_text && std::isfinite(static_cast<double>(value))) result = value;
  Toolkit().FieldChanged = (result != value) ? 1 : 0;
  ShowFieldValue(field, FieldNumberText(field, static_cast<double>(result) / scale));
  return result;
}

// Characters of a field's text on the screen (both screen modes).
std::string ScreenTextAt(int row, int column, int width) {
  char lines[machine::kGraphicsTextRows][81];
  const int rows = machine::ScreenRows();
  machine::ScreenTextLines(lines, rows);
  if (row < 1 || row > rows) return std::string(width, ' ');
  std::string text;
  for (int i = 0; i < width; ++i) {
    const int c = column - 1 + i;
    text += (c >= 0 && c < 80 && lines[row - 1][c] != 0) ? lines[row - 1][c] : ' ';
  }
  return text;
}

// Reads the key of a list or choice field and dispatches it as every list
// does: the control-key aliases are applied, F10 opens the pop-up key list and
// the code of the entry chosen there is dispatched as that key would be, F1
// shows the field's help (0 = consumed), and an exit key leaves the field
// (-1, exit code in ScreenAction).  Any other key comes back mapped.
int ReadListKey(int field) {
  ToolkitState& t = Toolkit();
  int key = GetKey();
  for (;;) {
    t.CurrentField = static_cast<int16_t>(field);
    t.EditKey = static_cast<int16_t>(key);
    t.InFieldMoveMode = 0;
    MapKeyAliases();
    key = t.EditKey;
    if (key == kKeyF10 && t.PopupEntryCount > 0) {
      const int code = ChooseFromKeyList();
      if (code <= 0) return code;
      key = code;
      continue;
    }
    if (key == kKeyF1) {
      FieldHelp(field, FieldKind::kInteger);
      return 0;
    }
    const int exit_code = ExitCodeForKey(key);
    if (exit_code >= 0) {
      NoteKey(key);
      LeaveField(exit_code, kMoveStay);
      return -1;
    }
    return key;
  }
}

// One list of marks over fields first..last; `marked(i)` tells whether item
// i is marked and `toggle(i)` acts on the space bar.
template <typename Marked, typename Toggle>
void EditMarkList(int first, int last, char open, char close, Marked marked, Toggle toggle) {
  ToolkitState& t = Toolkit();
  if (first < 1 || last > t.FieldCount || first > last) return;
  int field = std::clamp<int>(t.CurrentField, first, last);
  const int16_t saved_arrows = t.MouseArrowsEnabled;
  t.MouseArrowsEnabled = 1;
  // Draws every item; the one at `highlighted` (0 = none) in colour index 1.
  auto draw = [&](int highlighted) {
    for (int f = first; f <= last; ++f) {
      const std::string item = {open, marked(f - first) ? static_cast<char>(251) : ' ', close};
      PrintAtColour(f == highlighted ? 1 : 0, FieldRow(f), t.FieldColumn[f], item);
    }
  };
  for (;;) {
    draw(field);
    machine::Locate(FieldRow(field), t.FieldColumn[field] + 1);
    const int key = ReadListKey(field);
    if (key < 0) break;
    if (key == 0) continue;
    if (key == kKeySpace) {
      toggle(field - first);
    } else if (key == kKeyEnter || key == kKeyDown || key == kKeyRight || key == kKeyTab) {
      if (field < last) ++field;
      else { LeaveField(kExitMove, kMoveNext); break; }
    } else if (key == kKeyUp || key == kKeyLeft || key == kKeyShiftTab) {
      if (field > first) --field;
      else { LeaveField(kExitMove, kMovePrevious); break; }
    } else {
      Beep();
    }
  }
  t.CurrentField = static_cast<int16_t>(field);
  t.MouseArrowsEnabled = saved_arrows;
  draw(0);
}

}  // namespace

std::string FieldNumberText(int field, double value) {
  if (!ValidField(field)) return "";
  const int width = FieldWidthOf(field);
  std::string text = FixedText(value, FieldDecimalsOf(field));
  const int digit = FieldDigit(field);
  if (digit == kShowCommas) text = WithThousands(text);
  if (static_cast<int>(text.size()) > width) return std::string(width, '*');
  const std::string pad(width - text.size(), ' ');
  return digit == kShowLeft ? text + pad : pad + text;
}

void ShowFieldValue(int field, std::string_view text) {
  if (!ValidField(field)) return;
  PrintAtColour(kNormalColour, FieldRow(field), Toolkit().FieldColumn[field],
                PadToWidth(text, FieldWidthOf(field)));
}

void ShowInputError(std::string_view message) {
  const std::string text = std::string(message) + ".  PRESS ANY KEY: ";
  const int width = std::min<int>(static_cast<int>(text.size()) + 4, 80);
  const int left = std::max(1, 41 - width / 2);
  const bool saved = SaveScreenUnderPopup();
  Beep();
  DrawDoubleBox(11, left, 13, left + width - 1);
  PrintAtColour(kTitleColour, 12, left + 2, text.substr(0, 76));
  GetKey();
  RestoreScreenUnderPopup(saved);
}

int EditIntegerField(int field, int value) {
  const double scale = std::pow(10.0, ValidField(field) ? FieldDecimalsOf(field) : 0);
  return EditNumber<int>(field, value, FieldKind::kInteger, scale);
}

float EditSingleField(int field, float value) {
  return EditNumber<float>(field, value, FieldKind::kReal, 1.0);
}

double EditDoubleField(int field, double value) {
  return EditNumber<double>(field, value, FieldKind::kReal, 1.0);
}

std::string EditTextField(int field, std::string_view value) {
  if (!ValidField(field)) return std::string(value);
  const int digit = FieldDigit(field);
  const std::string old_text = std::string(value.substr(0, FieldWidthOf(field)));
  std::string start = old_text;
  while (!start.empty() && start.back() == ' ') start.pop_back();
  const std::string text = RunEntry(field, FieldKind::kText, start, [&](const std::string& entry) {
    if (digit == kTextDrive && !entry.empty() && DriveAvailable(std::toupper(
            static_cast<unsigned char>(entry[0]))) == 0) {
      return "INPUT OF '" + entry + "' IS NOT A VALID DRIVE";
    }
    return std::string();
  });
  const std::string result = (text == start) ? std::string(value) : text;
  Toolkit().FieldChanged = (TrimmedText(result) != TrimmedText(value)) ? 1 : 0;
  ShowFieldValue(field, result);
  return result;
}

int PickChoiceField(int field) {
  ToolkitState& t = Toolkit();
  if (!ValidField(field)) return 0;
  const int row = FieldRow(field);
  const int column = t.FieldColumn[field];
  const int width = FieldWidthOf(field);
  const std::string label = ScreenTextAt(row, column, width);
  // Keep the cells' own colours to put them back afterwards (text mode).
  uint8_t attributes[80] = {};
  const bool text_mode = machine::VideoMode() != machine::kModeGraphics;
  for (int i = 0; i < width && column - 1 + i < 80; ++i) {
    if (text_mode && row >= 1 && row <= 25) attributes[i] = machine::CellAttribute(row - 1, column - 1 + i);
  }
  const int16_t saved_arrows = t.MouseArrowsEnabled;
  t.MouseArrowsEnabled = 1;
  int result = 0;
  for (;;) {
    t.HideCursorOnce = 1;
    PrintAtColour(kHighlightColour, row, column, label);
    const int key = ReadListKey(field);
    if (key < 0) break;
    if (key == 0) continue;
    if (key == kKeyEnter) {
      NoteKey(0);
      LeaveField(kExitMove, kMoveStay);
      result = 1;
      break;
    }
    if (key == kKeyDown || key == kKeyRight || key == kKeyTab) {
      NoteKey(0);
      LeaveField(kExitMove, kMoveNext);
      break;
    }
    if (key == kKeyUp || key == kKeyLeft || key == kKeyShiftTab) {
      NoteKey(0);
      LeaveField(kExitMove, kMovePrevious);
      break;
    }
    Beep();
  }
  t.MouseArrowsEnabled = saved_arrows;
  if (text_mode && row >= 1 && row <= 25) {
    for (int i = 0; i < width && column - 1 + i < 80; ++i) {
      machine::PutCell(row - 1, column - 1 + i, static_cast<uint8_t>(label[i]), attributes[i]);
    }
  } else {
    PrintAtColour(kNormalColour, row, column, label);
  }
  return result;
}

int WrapFieldNumber() {
  menu::ChainBlock& chain = menu::Chain();
  ToolkitState& t = chain.Toolkit;
  const int count = t.FieldCount;
  if (count < 1) return t.CurrentField;
  int field = std::clamp<int>(t.CurrentField, 1, count);
  if (chain.ScreenAction > 1) {
    chain.ScreenAction = 0;
    t.CurrentField = static_cast<int16_t>(field);
    return field;
  }
  if (chain.ScreenAction == 1) return field;
  auto reachable = [&](int f) { return t.FieldHelpTopic[f] >= 0; };
  auto step = [&](int from, int direction) {
    int f = from;
    for (int i = 0; i < count; ++i) {
      f = direction > 0 ? (f % count) + 1 : (f == 1 ? count : f - 1);
      if (reachable(f)) return f;
    }
    return from;
  };
  switch (t.FieldMoveDirection) {
    case kMoveNext: field = step(field, 1); break;
    case kMovePrevious: field = step(field, -1); break;
    case kMoveRowUp:
    case kMoveRowDown: {
      const int direction = t.FieldMoveDirection == kMoveRowUp ? -1 : 1;
      const int start_row = std::clamp(FieldRow(field), 1, 23);
      int found = 0;
      for (int i = 1; i <= 23 && found == 0; ++i) {
        const int row = ((start_row - 1 + direction * i) % 23 + 23) % 23 + 1;
        if (t.RowFieldFlags[row] <= 0) continue;
        int best_distance = 1 << 20;
        for (int f = 1; f <= count; ++f) {
          if (FieldRow(f) != row || !reachable(f)) continue;
          const int distance = std::abs(t.FieldColumn[f] - t.FieldColumn[field]);
          if (distance < best_distance) { best_distance = distance; found = f; }
        }
      }
      field = found != 0 ? found : step(field, direction);
      break;
    }
    default: break;
  }
  t.CurrentField = static_cast<int16_t>(field);
  return field;
}

void EditCheckList(int first_field, int last_field, int16_t* values) {
  EditMarkList(
      first_field, last_field, '[', ']', [&](int i) { return values[i] == 1; },
      [&](int i) { values[i] = values[i] == 1 ? 2 : 1; });
}

void EditRadioList(int first_field, int last_field, int& choice) {
  EditMarkList(
      first_field, last_field, '(', ')', [&](int i) { return choice == i + 1; },
      [&](int i) { choice = i + 1; });
}

void InstallFileChooser(FileChooser chooser) { installed_chooser = chooser; }

void ArmFileChooser(std::string_view extension) {
  Toolkit().ChooserArmed = 1;
  Toolkit().ChooserExtension.set(extension);
}

void DisarmFileChooser() { Toolkit().ChooserArmed = 0; }

}  // namespace common
