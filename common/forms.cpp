// The form loader and renderer and the title menu.  Built-in forms come from
// the chain block's FormData (two characters per 16-bit element, low byte
// first, items ended by a carriage return); the others from the form file,
// one item per line, forms in number order.  The loaded form lives in the
// chain block's toolkit state.
#include "common/forms.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "common/field_editor.h"
#include "common/keys.h"
#include "common/prompts.h"
#include "machine/machine.h"
#include "menu/chain_block.h"

namespace common {
namespace {

constexpr int kHeaderValues = 6;
constexpr int kFieldValues = 7;
constexpr int kRowMapValues = 24;
constexpr size_t kValueLength = 20;

// The loader's own state while a definition is read.
struct FormReader {
  bool from_file = false;
  int element_position = 0;
  machine::TextInput file;
};
FormReader reader;

ToolkitState& Toolkit() { return menu::Chain().Toolkit; }

// A whole number of a definition; values past the int range are held at its ends.
int IntValue(const std::string& text) {
  return static_cast<int>(std::clamp(std::trunc(BasicVal(text)), -2147483648.0, 2147483647.0));
}
int16_t Clamp16(int value) { return static_cast<int16_t>(std::clamp(value, -32768, 32767)); }

// The four counts of a header item.
struct FormCounts {
  int text_lines, fields, bottom_row, popups;
};
FormCounts HeaderCounts(std::string_view item) {
  const std::vector<std::string> v = FormItemValues(item, kHeaderValues);
  return {std::max(0, IntValue(v[0])), std::max(0, IntValue(v[1])), IntValue(v[2]),
          std::max(0, IntValue(v[3]))};
}

// Items of one form after its header.
int64_t ItemsAfterHeader(const FormCounts& c) {
  return 3 * int64_t{c.popups} + c.text_lines + c.fields + 1;
}

// Codes 128-138 stand for the double-line box characters.
char BoxCharacter(unsigned char code) {
  static constexpr unsigned char kBox[11] = {201, 203, 187, 204, 206, 185, 200, 202, 188, 205, 186};
  return static_cast<char>(kBox[code - 128]);
}

// Resets the entry state as a form load does.
void ResetEntryState(int move_direction) {
  ToolkitState& t = Toolkit();
  t.CurrentField = 1;
  t.KeyAnswer.set(std::string_view("\0", 1));
  t.KeyCode = 0;
  t.ExitPending = 0;
  t.PendingExitField = 0;
  t.FieldMoveDirection = static_cast<int16_t>(move_direction);
  t.AltState = 0;
  // The field editor's key-state words.
  t.EditKey = 0;
  t.LastMappedKey = 0;
  t.FieldCursorColumn = 0;
  t.InFieldMoveMode = 0;
  t.AngleKeysAsText = 0;
  t.InsertMode = 0;
  t.MouseRowPick = 0;
}

}  // namespace

double BasicVal(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) number += text[i++];
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') { number += c; digits = true; }
    else if (c == '.' && !point) { number += c; point = true; }
    else if (c == ' ') continue;  // BASIC skips blanks inside a number
    else break;
  }
  if (!digits) return 0.0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::string exponent = "e";
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) exponent += text[j++];
    bool exponent_digits = false;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9' && exponent.size() < 6) {
      exponent += text[j++];
      exponent_digits = true;
    }
    if (exponent_digits) number += exponent;
  }
  const double value = std::strtod(number.c_str(), nullptr);
  return std::isfinite(value) ? value : 0.0;
}

size_t NumberFaultAt(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  size_t i = 0;
  while (i < end && text[i] == ' ') ++i;
  if (i == end) return std::string_view::npos;
  auto is_digit = [&](size_t at) { return at < end && text[at] >= '0' && text[at] <= '9'; };
  if (text[i] == '-' || text[i] == '+') ++i;
  bool digits = false;
  while (is_digit(i)) { ++i; digits = true; }
  if (i < end && text[i] == '.') {
    ++i;
    while (is_digit(i)) { ++i; digits = true; }
  }
  if (!digits) return i < end ? i : end - 1;
  if (i < end && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    const size_t exponent = i++;
    if (i < end && (text[i] == '-' || text[i] == '+')) ++i;
    if (!is_digit(i)) return i < end ? i : exponent;
    while (is_digit(i)) ++i;
  }
  return i < end ? i : std::string_view::npos;
}

std::vector<std::string> FormItemValues(std::string_view item, int count) {
  std::vector<std::string> values;
  std::string last;
  for (int i = 0; i < count; ++i) {
    const size_t comma = item.find(',');
    if (comma == std::string_view::npos) {
      last = std::string(item.substr(0, kValueLength));
    } else {
      last = std::string(item.substr(0, std::min(comma, kValueLength)));
      item.remove_prefix(comma + 1);
    }
    values.push_back(last);
  }
  return values;
}

namespace {
// True once the definition's source has no more items.
bool FormDataEnded() {
  if (reader.from_file) return reader.file.fd < 0 || machine::AtEndOfFile(reader.file);
  const int form = menu::Chain().MemoryFormNumber;
  return form < 0 || form >= menu::kBuiltInForms || reader.element_position >= menu::kFormDataElements;
}
}  // namespace

std::string ReadFormItem() {
  std::string item;
  if (reader.from_file) {
    if (reader.file.fd < 0 || !machine::ReadLine(reader.file, item)) return "";
    if (item.size() > kFormItemLength) item.resize(kFormItemLength);
    return item;
  }
  const menu::ChainBlock& chain = menu::Chain();
  const int form = chain.MemoryFormNumber;
  if (form < 0 || form >= menu::kBuiltInForms) return "";
  const uint16_t* elements = chain.FormData[form];
  while (reader.element_position < menu::kFormDataElements) {
    const uint16_t element = elements[reader.element_position++];
    const auto low = static_cast<char>(element & 0xFF);
    const auto high = static_cast<char>(element >> 8);
    if (low == '\r') break;
    item += low;
    if (high == '\r') break;
    item += high;
  }
  if (item.size() > kFormItemLength) item.resize(kFormItemLength);
  return item;
}

void LoadForm(int form_number) {
  menu::ChainBlock& chain = menu::Chain();
  ToolkitState& t = chain.Toolkit;
  if (form_number > kLastBuiltInForm || form_number < 0 || chain.FormsFromFile == 1) {
    reader.from_file = true;
    const std::string path = LocateMissingFile(chain.FormFileName.view(), 0);
    if (machine::TryOpenTextInput(path, reader.file) != 0) reader.file.fd = -1;
    for (int skipped = 0; skipped < form_number; ++skipped) {
      const FormCounts counts = HeaderCounts(ReadFormItem());
      for (int64_t i = ItemsAfterHeader(counts); i > 0 && !machine::AtEndOfFile(reader.file); --i) {
        ReadFormItem();
      }
    }
  } else {
    chain.MemoryFormNumber = static_cast<int16_t>(form_number);
    reader.from_file = false;
    reader.element_position = 0;
  }

  const FormCounts counts = HeaderCounts(ReadFormItem());
  // Items beyond what the state can hold are read and dropped, so the rest of
  // the definition stays in step.
  t.TextLineCount = Clamp16(std::min(counts.text_lines, kMaxFormTextLines));
  t.FieldCount = Clamp16(std::min(counts.fields, kMaxFormFields));
  t.FormBottomRow = Clamp16(counts.bottom_row == 0 ? 25 : counts.bottom_row);
  t.PopupEntryCount = Clamp16(std::min(counts.popups, kMaxPopupEntries));

  // Past what the state holds, counts that a damaged definition overstates
  // end with its data.
  for (int line = 1; line <= counts.text_lines; ++line) {
    if (line > kMaxFormTextLines && FormDataEnded()) break;
    std::string text = ReadFormItem();
    if (line <= kMaxFormTextLines) t.FormTextLines[line].set(text);
  }
  for (int field = 1; field <= counts.fields; ++field) {
    if (field > kMaxFormFields && FormDataEnded()) break;
    const std::vector<std::string> v = FormItemValues(ReadFormItem(), kFieldValues);
    if (field > kMaxFormFields) continue;
    t.FieldDecimals[field] = Clamp16(IntValue(v[0]));
    t.FieldHelpTopic[field] = Clamp16(IntValue(v[1]));
    t.FieldWidth[field] = Clamp16(IntValue(v[2]));
    t.FieldLow[field] = BasicVal(v[3]);
    t.FieldHigh[field] = BasicVal(v[4]);
    t.FieldRowCode[field] = Clamp16(IntValue(v[5]));
    t.FieldColumn[field] = Clamp16(IntValue(v[6]));
  }
  const std::vector<std::string> rows = FormItemValues(ReadFormItem(), kRowMapValues);
  for (int r = 0; r < kRowMapValues; ++r) t.RowFieldFlags[r] = Clamp16(IntValue(rows[r]));
  for (int entry = 1; entry <= counts.popups; ++entry) {
    if (entry > kMaxPopupEntries && FormDataEnded()) break;
    const std::string label = ReadFormItem();
    const std::string description = ReadFormItem();
    const int code = IntValue(ReadFormItem());
    if (entry > kMaxPopupEntries) continue;
    t.PopupLabel[entry].set(label);
    t.PopupDescription[entry].set(description);
    t.PopupKeyCode[entry] = Clamp16(code);
  }
  if (reader.from_file) {
    if (reader.file.fd >= 0) machine::CloseTextInput(reader.file);
    reader.file = machine::TextInput{};
    reader.from_file = false;
  }

  if (chain.ScreenAction == 0 || chain.ScreenAction == 1) {
    chain.ScreenAction = 1;
    t.LastRedrawLine = t.TextLineCount;
  }
  RedrawForm();
  ResetEntryState(kMoveNext);
}

void RedrawForm() {
  menu::ChainBlock& chain = menu::Chain();
  ToolkitState& t = chain.Toolkit;
  if (chain.ScreenAction == 1 && t.LastRedrawLine == t.TextLineCount) {
    if (t.KeepScreenOnce) {
      t.KeepScreenOnce = 0;
    } else {
      ResetScreenColours();
    }
  }
  int colour = 0;
  const int first = std::max<int>(1, chain.ScreenAction);
  const int last = std::min<int>(t.LastRedrawLine, t.TextLineCount);
  for (int line = first; line <= last; ++line) {
    machine::Locate(line, 1);
    const std::string_view text = t.FormTextLines[line].view();
    std::string run;
    auto flush = [&] {
      if (run.empty()) return;
      SetColourIndex(colour);
      machine::Print(run);
      run.clear();
    };
    for (const char c : text) {
      const auto code = static_cast<unsigned char>(c);
      if (code < 128 || (code >= 145 && code <= 147)) { run += c; continue; }
      if (code <= 138) { run += BoxCharacter(code); continue; }
      if (code == 148) continue;  // prints nothing
      flush();
      if (code == 139) colour = 1;
      else if (code == 140) colour = 0;
      else if (code <= 144) colour = code - 139;
      else {
        SetColourIndex(colour);
        machine::Print(std::string(code - 148, ' '));
      }
    }
    flush();
  }
}

int ShowTitleMenu(int choice, int form_number) {
  menu::ChainBlock& chain = menu::Chain();
  ToolkitState& t = chain.Toolkit;
  t.TitleMenuActive = 1;
  const int16_t saved_threshold = t.MouseMoveThresholdX;
  t.MouseMoveThresholdX = 320;
  auto finish = [&](int result) {
    t.MouseMoveThresholdX = saved_threshold;
    t.TitleMenuActive = 0;
    return result;
  };
  if (choice > 0) {
    LoadForm(form_number);
    ShowTitleBanner();
  } else {
    choice = -choice;
  }
  if (t.TitleMenuSkipOnce == 1) {
    t.TitleMenuSkipOnce = 2;
    return finish(0);
  }
  ResetEntryState(kMovePrevious);
  t.TitleChoiceMade = 0;
  if (choice >= 1 && choice <= t.FieldCount) t.CurrentField = static_cast<int16_t>(choice);
  if (t.FieldCount < 1) return finish(0);
  while (t.KeyCode == 0) {
    if (t.CurrentField == 1 && !t.ExitPending) ShowTitleBanner();
    if (PickChoiceField(t.CurrentField) == 1) {
      t.TitleChoiceMade = 1;
      return finish(t.CurrentField);
    }
    if (t.KeyCode != 0) break;
    WrapFieldNumber();
  }
  return finish(0);
}

bool PackBuiltInForms(std::string_view text) {
  menu::ChainBlock& chain = menu::Chain();
  // Split into lines (CR LF, LF or CR).
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  if (start < text.size()) lines.push_back(text.substr(start));

  size_t next = 0;
  bool complete = true;
  for (int form = 0; form < menu::kBuiltInForms; ++form) {
    uint16_t* elements = chain.FormData[form];
    std::fill(elements, elements + menu::kFormDataElements, uint16_t{0});
    if (next >= lines.size()) { complete = false; continue; }
    const FormCounts counts = HeaderCounts(lines[next]);
    const size_t items = 1 + static_cast<size_t>(ItemsAfterHeader(counts));
    if (next + items > lines.size()) complete = false;
    int position = 0;
    bool fits = true;
    for (size_t k = 0; k < items && next < lines.size(); ++k, ++next) {
      std::string item(lines[next].substr(0, kFormItemLength));
      item += '\r';
      if (item.size() % 2) item += '\0';
      if (position + static_cast<int>(item.size() / 2) > menu::kFormDataElements) {
        fits = false;
        continue;
      }
      for (size_t c = 0; c < item.size(); c += 2) {
        elements[position++] = static_cast<uint16_t>(static_cast<uint8_t>(item[c]) |
                                                     (static_cast<uint8_t>(item[c + 1]) << 8));
      }
    }
    if (!fits) complete = false;
  }
  return complete;
}

}  // namespace common
