// The key reader, the key alias tables and the Num Lock helpers.  Keys come
// from the machine layer's keyboard (WaitForKey) and mouse driver
// (QueryMouse); the wait for a key is where a console host hands over the
// next key.
#include "common/keys.h"

#include <algorithm>
#include <array>
#include <utility>

#include "machine/machine.h"
#include "menu/chain_block.h"

namespace common {
namespace {

ToolkitState& Toolkit() { return menu::Chain().Toolkit; }

// Mouse buttons held down: poll until all are released.  Once both buttons were
// seen together the pair counts, else the last non-zero state.
int MouseButtonKey(int buttons) {
  bool both = false;
  int last = buttons;
  while (buttons != 0) {
    if (buttons == 3) both = true;
    last = buttons;
    buttons = machine::QueryMouse().buttons & 3;
  }
  if (both || last == 3) return kKeyF10;
  return (last & 1) ? kKeyEnter : kKeyEsc;
}

// One pass over the mouse: a key code, or 0 when it gives none.
int MousePass() {
  ToolkitState& t = Toolkit();
  const machine::MouseStatus status = machine::QueryMouse();
  const int buttons = status.buttons & 3;
  if (buttons != 0) {
    const int key = MouseButtonKey(buttons);
    if (key == t.LastMouseKey) return 0;
    t.LastMouseKey = static_cast<int16_t>(key);
    return key;
  }
  t.LastMouseKey = 0;
  const int dx = status.x > kMouseRestX ? status.x - kMouseRestX : kMouseRestX - status.x;
  const int dy = status.y > kMouseRestY ? status.y - kMouseRestY : kMouseRestY - status.y;
  if (dx <= t.MouseMoveThresholdX && dy <= t.MouseMoveThresholdY) return 0;
  int key;
  if (dx > t.MouseMoveThresholdX) {
    key = status.x > kMouseRestX ? kKeyRight : kKeyLeft;
  } else {
    key = status.y > kMouseRestY ? kKeyDown : kKeyUp;
  }
  t.LastMouseX = static_cast<int16_t>(status.x);
  t.LastMouseY = static_cast<int16_t>(status.y);
  machine::SetMousePosition(kMouseRestX, kMouseRestY);
  return t.MouseArrowsEnabled ? key : 0;
}

// The key's code after the Alt and Ctrl+Space rules.
int KeyboardCode(const machine::KeyPress& press) {
  ToolkitState& t = Toolkit();
  const uint8_t shift = machine::Memory().bios.shift_flags;
  const bool extended = press.character == 0;
  const int c = extended ? press.scan : press.character;
  const bool alt = (shift & machine::kShiftAlt) != 0;
  const bool ctrl = (shift & machine::kShiftCtrl) != 0;
  const bool shifted = (shift & (machine::kShiftLeft | machine::kShiftRight)) != 0;
  if (alt && !(extended && c >= 104 && c <= 113)) {
    t.AltState = static_cast<int16_t>(1 + (shifted ? 1 : 0) + (ctrl ? 2 : 0));
  } else if (c == kKeySpace && !extended && ctrl) {
    t.AltState = 5;
  }
  if (t.AltState == 0 && extended) return 256 + c;
  return c;
}

}  // namespace

int GetKey() {
  ToolkitState& t = Toolkit();
  t.AltState = 0;
  if (t.PendingF10) {
    t.PendingF10 = 0;
    t.LastMouseKey = kKeyF10;
    return kKeyF10;
  }
  const bool mouse = t.MousePresent == 1;
  // A skipped keyboard pass leaves only the mouse for the first pass.
  if (t.SkipKeyboardOnce) {
    t.SkipKeyboardOnce = 0;
    if (mouse) {
      if (const int key = MousePass(); key != 0) return key;
    }
  }
  // Each pass is one wait that takes the next key; a wait that reads the
  // mouse may come back with mouse input instead.
  const machine::WaitFor what = mouse ? machine::WaitFor::kKeysAndMouse : machine::WaitFor::kKeys;
  for (;;) {
    machine::KeyPress press;
    if (machine::WaitForKey(press, what)) {
      t.LastMouseKey = 0;
      return KeyboardCode(press);
    }
    if (const int key = MousePass(); key != 0) return key;
  }
}

void MapKeyAliases() {
  static constexpr std::array<std::pair<int, int>, 25> kControlAliases = {{
      {17, kKeyF1}, {10, 316}, {11, 317}, {14, 318}, {16, 319}, {21, 320}, {23, 321},
      {25, 322}, {26, 323}, {20, kKeyHome}, {2, kKeyEnd}, {60, kKeyPageUp},
      {62, kKeyPageDown}, {3, kKeyCtrlPageUp}, {15, kKeyCtrlPageDown}, {12, kKeyCtrlHome},
      {18, kKeyCtrlEnd}, {1, kKeyCtrlLeft}, {6, kKeyCtrlRight}, {22, kKeyInsert},
      {7, kKeyDelete}, {5, kKeyUp}, {24, kKeyDown}, {19, kKeyLeft}, {4, kKeyRight},
  }};
  ToolkitState& t = Toolkit();
  int key = t.EditKey;
  for (const auto& [from, to] : kControlAliases) {
    if (key != from) continue;
    if ((from == 60 || from == 62) && t.AngleKeysAsText) break;
    key = to;
    break;
  }
  if (t.InFieldMoveMode) {
    const int field = t.CurrentField;
    const int width =
        (field >= 1 && field <= kMaxFormFields) ? t.FieldWidth[field] : 1;
    int column = t.FieldCursorColumn;
    switch (key) {
      case kKeyRight: key = kKeyCtrlRight; break;
      case kKeyLeft: key = kKeyCtrlLeft; break;
      case kKeyEnter: column = 1; break;
      case kKeyHome:
        if (column > 1) { column = 1; key = 0; }
        break;
      case kKeyEnd:
        if (width > column) { column = width; key = 0; }
        break;
      case kKeyTab:
        column = (column == width) ? 1 : std::min(column + 8, width);
        key = 0;
        break;
      case kKeyShiftTab:
        column = (column == 1) ? width : std::max(column - 8, 1);
        key = 0;
        break;
      default: break;
    }
    t.FieldCursorColumn = static_cast<int16_t>(column);
  }
  t.EditKey = static_cast<int16_t>(key);
  t.LastMappedKey = static_cast<int16_t>(key);
}

void FlushKeyboard() {
  machine::KeyPress press;
  while (machine::PollKey(press)) {
  }
}

void NumLockOff() { machine::Memory().bios.shift_flags &= ~machine::kShiftNumLock; }
void NumLockOn() { machine::Memory().bios.shift_flags |= machine::kShiftNumLock; }
int IsNumLockOn() { return (machine::Memory().bios.shift_flags & machine::kShiftNumLock) ? 1 : 0; }

}  // namespace common
