// The help viewer, the pop-up key list and the pop-up calculator, with the
// save and restore of the screen under a pop-up (in text mode ScreenSaveArea
// of the chain block, one level per nested pop-up; in graphics mode a copy of
// the pixels and the text shadow).  Help files are read with the
// machine layer's text files and located quietly with LocateMissingFile.
#include "common/popups.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <span>
#include <vector>

#include "common/field_editor.h"
#include "common/keys.h"
#include "common/prompts.h"
#include "machine/machine.h"
#include "menu/chain_block.h"

namespace common {
namespace {

// Runs three modal pop-ups over whatever is on the screen: a paged help viewer with selectable
// entries, a scrolling list and a calculator. Each saves the screen and the mouse settings, draws
// its box, loops on GetKey until Enter or Esc, then puts both back. Since GetKey also turns mouse
// buttons and motion into keys, the loops need no mouse code of their own. Saves are stacked, so
// nested pop-ups must restore in reverse order and in the video mode they were saved in.
constexpr unsigned char kPickOpen = 176;
constexpr unsigned char kPickClose = 240;
// Caps the lines kept from one topic, so a file without an end line cannot grow the list without
// limit.
constexpr int kMaxHelpLines = 10000;

ToolkitState& Toolkit() { return menu::Chain().Toolkit; }

// Graphics screens under the open pop-ups, innermost last.  A pop-up never
// outlives its program, so they need not stay in the chain block.
std::vector<std::vector<uint8_t>> graphics_saves;

// Colour index of the text between the other bracket pairs of a help line
// (161/225 ... 163/227), 0 when the character opens none.
int MarkerColour(unsigned char c) {
  switch (c) {
    case 161: return 1;
    case 162: return 2;
    case 144: return 3;
    case 160: return 4;
    case 163: return 5;
    default: return 0;
  }
}
bool IsCloseMarker(unsigned char c) {
  return c == kPickClose || c == 225 || c == 226 || c == 208 || c == 224 || c == 227;
}

struct PickEntry {
  int line;          // index into the topic's lines
  std::string text;  // trimmed text between the brackets
};

// The lines of a topic: from line `topic_line` up to the line holding "QXT"
// (not shown) or the end of the file.
std::vector<std::string> ReadTopic(const std::string& path, int topic_line) {
  // A file that cannot be opened gives an empty list, which the viewer shows as one blank page.
  // Topic lines count from 1, so topic_line 3 skips two lines before the first one is kept.
  std::vector<std::string> lines;
  machine::TextInput file;
  if (machine::TryOpenTextInput(path, file) != 0) return lines;
  std::string line;
  for (int n = 1; n < topic_line && machine::ReadLine(file, line); ++n) {
  }
  while (static_cast<int>(lines.size()) < kMaxHelpLines && machine::ReadLine(file, line)) {
    if (line.find("QXT") != std::string::npos) break;
    lines.push_back(line);
  }
  machine::CloseTextInput(file);
  return lines;
}

// Collects the picks in line order, which the viewer relies on to find the first one on a page and
// to step between pages. A pick without a closing bracket runs to the end of its line.
std::vector<PickEntry> FindPicks(const std::vector<std::string>& lines) {
  std::vector<PickEntry> picks;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const std::string& line = lines[i];
    size_t from = 0;
    for (;;) {
      const size_t open = line.find(static_cast<char>(kPickOpen), from);
      if (open == std::string::npos) break;
      size_t close = line.find(static_cast<char>(kPickClose), open + 1);
      if (close == std::string::npos) close = line.size();
      picks.push_back({i, TrimmedText(line.substr(open + 1, close - open - 1))});
      from = close;
    }
  }
  return picks;
}

// Prints one help line at (row, column) without its markers, the pick entry
// `selected` (-1 none) of the line highlighted.
void ShowHelpLine(int row, int column, const std::string& line, bool selected) {
  machine::Locate(row, column);
  int colour = 0;
  int shown = 0;
  std::string run;
  // Prints the collected run in the colour in force, so it has to be called before each colour
  // change. `shown` counts printed characters only; markers take up no column.
  auto flush = [&] {
    if (run.empty()) return;
    PrintAtColour(colour, row, column + shown, run);
    shown += static_cast<int>(run.size());
    run.clear();
  };
  for (const char ch : line) {
    if (shown + static_cast<int>(run.size()) >= kHelpLineWidth) break;
    const auto c = static_cast<unsigned char>(ch);
    if (c == kPickOpen) { flush(); colour = selected ? 4 : 1; continue; }
    if (MarkerColour(c) != 0) { flush(); colour = MarkerColour(c); continue; }
    if (IsCloseMarker(c)) { flush(); colour = 0; continue; }
    run += ch;
  }
  // The line is padded to full width so that it overwrites longer text left from the page shown
  // before.
  const int rest = kHelpLineWidth - shown - static_cast<int>(run.size());
  if (rest > 0) run += std::string(rest, ' ');
  flush();
}

// Restores the mouse thresholds and arrow switch when a pop-up ends.
struct MouseSettings {
  int16_t x, y, arrows;
};
// Switches mouse arrows on, since GetKey otherwise discards motion, and returns the old settings
// for RestoreMouse.
MouseSettings SetPopupMouse(int threshold_x, int threshold_y) {
  ToolkitState& t = Toolkit();
  const MouseSettings saved{t.MouseMoveThresholdX, t.MouseMoveThresholdY, t.MouseArrowsEnabled};
  t.MouseMoveThresholdX = static_cast<int16_t>(threshold_x);
  t.MouseMoveThresholdY = static_cast<int16_t>(threshold_y);
  t.MouseArrowsEnabled = 1;
  return saved;
}
void RestoreMouse(const MouseSettings& saved) {
  ToolkitState& t = Toolkit();
  t.MouseMoveThresholdX = saved.x;
  t.MouseMoveThresholdY = saved.y;
  t.MouseArrowsEnabled = saved.arrows;
}

}  // namespace

// The result must be handed to RestoreScreenUnderPopup. False means all text levels are in use:
// the pop-up still opens, but nothing was stored and the matching restore must not pop another
// pop-up's level.
bool SaveScreenUnderPopup() {
  ToolkitState& t = Toolkit();
  if (machine::VideoMode() == machine::kModeGraphics) {
    graphics_saves.emplace_back(machine::kGraphicsScreenBytes);
    machine::SaveGraphicsScreen(std::span<uint8_t, machine::kGraphicsScreenBytes>(graphics_saves.back()));
    return true;
  }
  if (t.ScreenSaveDepth < 0) t.ScreenSaveDepth = 0;
  if (t.ScreenSaveDepth >= menu::kScreenSaveLevels) return false;
  std::array<uint8_t, 4000> bytes;
  machine::SaveTextScreen(bytes);
  int16_t* area = menu::Chain().ScreenSaveArea[t.ScreenSaveDepth];
  for (int i = 0; i < 2000; ++i) {
    // Packs two screen bytes into one word, the first in the low half: 0x41 and 0x07 become
    // 0x0741. The restore splits them in the same order.
    area[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  }
  ++t.ScreenSaveDepth;
  return true;
}

void RestoreScreenUnderPopup(bool saved) {
  ToolkitState& t = Toolkit();
  if (!saved) return;
  if (machine::VideoMode() == machine::kModeGraphics) {
    if (graphics_saves.empty()) return;
    machine::RestoreGraphicsScreen(std::span<const uint8_t, machine::kGraphicsScreenBytes>(graphics_saves.back()));
    graphics_saves.pop_back();
    return;
  }
  if (t.ScreenSaveDepth <= 0) return;
  --t.ScreenSaveDepth;
  const int16_t* area = menu::Chain().ScreenSaveArea[t.ScreenSaveDepth];
  std::array<uint8_t, 4000> bytes;
  for (int i = 0; i < 2000; ++i) {
    const auto cell = static_cast<uint16_t>(area[i]);
    bytes[2 * i] = static_cast<uint8_t>(cell & 0xFF);
    bytes[2 * i + 1] = static_cast<uint8_t>(cell >> 8);
  }
  machine::RestoreTextScreen(bytes);
}

std::string ShowHelpTopic(std::string_view help_file, int topic_line) {
  const std::string path = LocateMissingFile(help_file, 1);
  if (path.empty()) {
    ShowInputError("HELP FILE '" + std::string(help_file) + "' IS MISSING");
    return "";
  }
  const std::vector<std::string> lines = ReadTopic(path, std::max(1, topic_line));
  const std::vector<PickEntry> picks = FindPicks(lines);
  // Rounds up, so one line beyond a full page adds a page, and an empty topic still has one.
  const int pages = std::max<int>(1, (static_cast<int>(lines.size()) + kHelpPageLines - 1) / kHelpPageLines);

  const bool saved = SaveScreenUnderPopup();
  // Motion is measured from x = 320 and must exceed the threshold, so a pointer between 0 and 640
  // never yields Left or Right, which this viewer would only answer with a beep.
  const MouseSettings mouse = SetPopupMouse(320, Toolkit().MouseMoveThresholdY);
  const int count = static_cast<int>(picks.size());
  auto page_of = [&](int pick) { return picks[pick].line / kHelpPageLines; };
  // The first pick entry on a page, -1 when it has none.
  auto first_pick_on = [&](int page) {
    for (int p = 0; p < count; ++p) {
      if (page_of(p) == page) return p;
    }
    return -1;
  };
  int page = 0;
  int selected = first_pick_on(0);
  std::string result;
  DrawDoubleBox(2, 1, 23, 80);
  PrintCentred(kHighlightColour, 22, picks.empty() ? " PgUp/PgDn-PAGE   Esc-EXIT "
                                    : " PgUp/PgDn-PAGE   ARROWS-SELECT   ENTER-PICK   Esc-EXIT ");
  for (;;) {
    char counter[32];
    std::snprintf(counter, sizeof counter, " PAGE %d OF %d ", page + 1, pages);
    PrintAtColour(kNormalColour, 3, 3, std::string(kHelpLineWidth, ' '));
    PrintCentred(kTitleColour, 3, counter);
    for (int i = 0; i < kHelpPageLines; ++i) {
      const int index = page * kHelpPageLines + i;
      const bool has_line = index < static_cast<int>(lines.size());
      // `selected` is -1 on a page without picks, so it is tested before it indexes the list.
      const bool is_selected = selected >= 0 && picks[selected].line == index;
      ShowHelpLine(4 + i, 3, has_line ? lines[index] : std::string(), is_selected);
    }
    const int key = GetKey();
    if (key == kKeyEsc) break;
    if (key == kKeyEnter) {
      if (selected >= 0) result = picks[selected].text;
      break;
    }
    int next_page = page;
    if (key == kKeyPageDown || key == kKeyPageUp) {
      next_page = page + (key == kKeyPageDown ? 1 : -1);
    } else if (key == kKeyHome || key == kKeyEnd) {
      next_page = key == kKeyHome ? 0 : pages - 1;
    } else if ((key == kKeyDown || key == kKeyUp) && count > 0) {
      int next = selected;
      // With no pick on this page, Down looks for the first one further on and Up for the last one
      // before. With picks on pages 0 and 3 and page 1 showing, Down goes to page 3 and Up to page
      // 0. When that direction has none, Down takes the very first pick and Up the very last.
      if (next < 0) {
        next = key == kKeyDown ? 0 : count - 1;
        for (int p = 0; p < count; ++p) {
          if (key == kKeyDown && page_of(p) >= page) { next = p; break; }
          if (key == kKeyUp && page_of(p) <= page) next = p;
        }
      } else {
        next += key == kKeyDown ? 1 : -1;
      }
      if (next < 0 || next >= count) { Beep(); continue; }
      selected = next;
      page = page_of(selected);
      continue;
    } else if (key == kKeyDown || key == kKeyUp) {
      // In a topic without any picks the arrows turn pages instead.
      next_page = page + (key == kKeyDown ? 1 : -1);
    } else {
      Beep();
      continue;
    }
    if (next_page < 0 || next_page >= pages) { Beep(); continue; }
    page = next_page;
    selected = first_pick_on(page);
  }
  RestoreMouse(mouse);
  RestoreScreenUnderPopup(saved);
  return result;
}

// Entries are numbered from 1. Returns the chosen entry's PopupKeyCode, or 0 after Esc or when the
// list is empty.
int PopupList() {
  ToolkitState& t = Toolkit();
  const int count = std::min<int>(t.PopupEntryCount, kMaxPopupEntries);
  if (count < 1) return 0;
  size_t label_width = 0, description_width = 0;
  for (int e = 1; e <= count; ++e) {
    label_width = std::max(label_width, t.PopupLabel[e].view().size());
    description_width = std::max(description_width, t.PopupDescription[e].view().size());
  }
  // The 4 extra columns are the leading blank, the two between label and description, and one
  // trailing. An inner width of 20 puts the box at columns 30 to 51, centred on the 80-column
  // screen.
  const int inner = std::min<int>(76, static_cast<int>(label_width + description_width) + 4);
  const int visible = std::min(count, kHelpPageLines);
  const int left = 41 - (inner + 2) / 2;
  const int top = std::max(1, 12 - visible / 2 - 1);
  const bool saved = SaveScreenUnderPopup();
  const MouseSettings mouse = SetPopupMouse(32, 8);
  DrawDoubleBox(top, left, top + visible + 1, left + inner + 1);
  int selected = 1;
  int first = 1;
  int result = 0;
  for (;;) {
    // Scrolls just far enough to keep the selection visible: with 5 rows and first = 1, moving to
    // entry 6 sets first to 2 and shows entries 2 to 6.
    if (selected < first) first = selected;
    if (selected >= first + visible) first = selected - visible + 1;
    for (int i = 0; i < visible; ++i) {
      const int e = first + i;
      const std::string line = " " + PadToWidth(t.PopupLabel[e].view(), static_cast<int>(label_width)) +
                               "  " + std::string(t.PopupDescription[e].view());
      PrintAtColour(e == selected ? 4 : 0, top + 1 + i, left + 1, PadToWidth(line, inner));
    }
    const int key = GetKey();
    if (key == kKeyEsc) break;
    if (key == kKeyEnter) { result = t.PopupKeyCode[selected]; break; }
    if (key == kKeyDown && selected < count) ++selected;
    else if (key == kKeyUp && selected > 1) --selected;
    else if (key == kKeyPageDown) selected = std::min(count, selected + visible);
    else if (key == kKeyPageUp) selected = std::max(1, selected - visible);
    else if (key == kKeyHome) selected = 1;
    else if (key == kKeyEnd) selected = count;
    else Beep();
  }
  RestoreMouse(mouse);
  RestoreScreenUnderPopup(saved);
  return result;
}

// Returns true only when Enter accepts a valid value; otherwise `result` is left untouched.
// Operators are applied strictly left to right, without precedence: 2 + 3 * 4 = gives 20.
bool PopupCalculator(double& result) {
  const int num_lock = IsNumLockOn();
  NumLockOn();
  const bool saved = SaveScreenUnderPopup();
  const MouseSettings mouse = SetPopupMouse(32, 8);
  constexpr int kTop = 8, kLeft = 26, kRight = 55;
  DrawDoubleBox(kTop, kLeft, kTop + 6, kRight);
  PrintCentred(kTitleColour, kTop + 1, "CALCULATOR");
  PrintCentred(kNormalColour, kTop + 4, "+ - * /  =  C-CLEAR");
  PrintCentred(kNormalColour, kTop + 5, "ENTER-USE  Esc-EXIT");
  double accumulator = 0;
  char operation = 0;
  std::string entry;
  bool error = false;
  bool done = false;
  // Without a typed number the accumulator serves as the operand, so 5 + = gives 10.
  auto shown_value = [&] { return entry.empty() ? accumulator : std::strtod(entry.c_str(), nullptr); };
  auto apply = [&] {
    const double value = shown_value();
    switch (operation) {
      case '+': accumulator += value; break;
      case '-': accumulator -= value; break;
      case '*': accumulator *= value; break;
      case '/':
        if (value == 0) error = true;
        else accumulator /= value;
        break;
      default: accumulator = value; break;
    }
    // Catches overflow to infinity as well as undefined results. The error then blocks everything
    // but C and Esc.
    if (!std::isfinite(accumulator)) error = true;
    operation = 0;
    entry.clear();
  };
  for (;;) {
    char display[40];
    if (error) std::snprintf(display, sizeof display, "%s", "ERROR");
    else if (!entry.empty()) std::snprintf(display, sizeof display, "%s", entry.c_str());
    else std::snprintf(display, sizeof display, "%.10g", accumulator);
    const std::string text(display);
    PrintAtColour(kHighlightColour, kTop + 2, kLeft + 2, std::string(26 - std::min<size_t>(26, text.size()), ' ') + text.substr(0, 26));
    const int key = GetKey();
    if (key == kKeyEsc) break;
    if (key == kKeyEnter || key == '=') {
      if (!error) apply();
      if (key == kKeyEnter && !error) { result = accumulator; done = true; break; }
      continue;
    }
    // Handled ahead of the error check below, because C is the way out of the error state.
    if (key == 'C' || key == 'c') { accumulator = 0; operation = 0; entry.clear(); error = false; continue; }
    if (error) { Beep(); continue; }
    if ((key >= '0' && key <= '9') || (key == '.' && entry.find('.') == std::string::npos)) {
      if (entry.size() < 16) entry += static_cast<char>(key);
    } else if (key == kKeyBackspace && !entry.empty()) {
      entry.pop_back();
    } else if (key == '+' || key == '-' || key == '*' || key == '/') {
      // An operator typed right after another only replaces it: 5 + * 2 = gives 10, as nothing is
      // applied until a new number is entered.
      if (!entry.empty() || operation == 0) apply();
      operation = static_cast<char>(key);
    } else {
      Beep();
    }
  }
  RestoreMouse(mouse);
  RestoreScreenUnderPopup(saved);
  // Brings back the state found on entry, even if Num Lock was toggled while the calculator was
  // open.
  if (num_lock) NumLockOn();
  else NumLockOff();
  return done;
}

}  // namespace common
