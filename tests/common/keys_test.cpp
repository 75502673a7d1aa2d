// The key reader and the alias tables.
#include <gtest/gtest.h>

#include "common/keys.h"
#include "toolkit_fixture.h"

namespace {

using namespace toolkit_test;
using common::GetKey;

// GetKey takes its input from the queued keys and mouse states and leaves side results, such as
// AltState, in the toolkit state that T returns. When the queues run dry the console throws
// ConsoleExhausted, which these tests read as no key having been produced.
class Keys : public ToolkitTest {
 protected:
  common::ToolkitState& T() { return menu::Chain().Toolkit; }
  // The pointer has to start at the rest point, because GetKey measures motion as the distance
  // from there.
  void UseMouse() {
    T().MousePresent = 1;
    T().MouseArrowsEnabled = 1;
    machine::SetMousePosition(common::kMouseRestX, common::kMouseRestY);
  }
  // The offsets count from the rest point and not from the previous state. A button click takes
  // two calls, one with the button down and one with 0 for the release.
  void Mouse(int buttons, int dx = 0, int dy = 0) {
    machine::LocalQueueMouse({buttons, common::kMouseRestX + dx, common::kMouseRestY + dy});
  }
};

// A key without a character gives 256 plus its scan code, so F3 is 256 + 61 = 317. Alt with a
// letter gives the bare scan code instead: Alt+X is 45, which is also the code of a minus sign, so
// callers must look at AltState to tell them apart. The state is 1 for Alt alone, 2 with Shift, 3
// with Ctrl and 4 with both.
TEST_F(Keys, KeyCodesAndAltStates) {
  struct Case {
    machine::KeyPress press;
    int code;
    int alt_state;
  } cases[] = {
      {Char('a'), 'a', 0},
      {Char('\r'), 13, 0},
      {Scan(61), 317, 0},                       // F3
      {Scan(106, machine::kShiftAlt), 362, 0},  // Alt+F3 is a key, not an Alt state
      {Scan(45, machine::kShiftAlt), 45, 1},    // Alt+X: the plain scan code
      {Scan(45, machine::kShiftAlt | machine::kShiftLeft), 45, 2},
      {Scan(45, machine::kShiftAlt | machine::kShiftCtrl), 45, 3},
      {Scan(45, machine::kShiftAlt | machine::kShiftCtrl | machine::kShiftRight), 45, 4},
      {Char(' ', machine::kShiftCtrl), 32, 5},  // Ctrl+Space
  };
  for (const Case& c : cases) {
    machine::LocalQueueKey(c.press);
    EXPECT_EQ(GetKey(), c.code) << "scan " << int(c.press.scan) << " char " << int(c.press.character);
    EXPECT_EQ(T().AltState, c.alt_state) << c.code;
  }
}

// A pending F10 is handed out before the keyboard is read, so the x typed earlier stays queued for
// the next call.
TEST_F(Keys, PendingF10AndSkipKeyboardOnce) {
  T().PendingF10 = 1;
  Type("x");
  EXPECT_EQ(GetKey(), common::kKeyF10);
  EXPECT_EQ(T().PendingF10, 0);
  EXPECT_EQ(GetKey(), 'x');
  // The skipped first pass reads no key; a later pass finds it.
  T().SkipKeyboardOnce = 1;
  Type("y");
  EXPECT_EQ(GetKey(), 'y');
  EXPECT_EQ(T().SkipKeyboardOnce, 0);
}

TEST_F(Keys, NoInputWaitsOnTheConsole) { EXPECT_THROW(GetKey(), machine::ConsoleExhausted); }

// The key is given on release, from all the buttons seen down during the click. In the last click
// the state goes 3, 1, 0, and the 1 must not turn the F10 into an Enter.
TEST_F(Keys, MouseButtons) {
  UseMouse();
  Mouse(1);
  Mouse(0);
  EXPECT_EQ(GetKey(), common::kKeyEnter);
  Mouse(2);
  Mouse(0);
  EXPECT_EQ(GetKey(), common::kKeyEsc);
  // Both held, one released first: still F10.
  Mouse(3);
  Mouse(1);
  Mouse(0);
  EXPECT_EQ(GetKey(), common::kKeyF10);
}

// The 0 that ends a click belongs to that click and does not count as a poll with the buttons up.
// Only the same button is held back: in MouseButtons an Esc click follows an Enter click directly.
TEST_F(Keys, SecondPressWithoutAnUpPollGivesOneEnter) {
  UseMouse();
  Mouse(1);
  Mouse(0);
  EXPECT_EQ(GetKey(), common::kKeyEnter);
  // Pressed again before any poll saw the buttons up: no key.
  Mouse(1);
  Mouse(0);
  EXPECT_THROW(GetKey(), machine::ConsoleExhausted);
  // After a poll that sees them up, a press counts again.
  Mouse(0);
  Mouse(1);
  Mouse(0);
  EXPECT_EQ(GetKey(), common::kKeyEnter);
}

TEST_F(Keys, MouseMotionThresholds) {
  UseMouse();
  Mouse(0, 20, 0);  // inside the threshold of 32: no key, no re-centring
  EXPECT_THROW(GetKey(), machine::ConsoleExhausted);
  EXPECT_EQ(machine::QueryMouse().x, common::kMouseRestX + 20);
  Mouse(0, 40, 0);
  EXPECT_EQ(GetKey(), common::kKeyRight);
  // A motion that gives a key puts the pointer back at the rest point, since the same distance
  // would otherwise give the key again on the next poll.
  const machine::MouseStatus rest = machine::QueryMouse();
  EXPECT_EQ(rest.x, common::kMouseRestX);
  EXPECT_EQ(rest.y, common::kMouseRestY);
  Mouse(0, -40, 0);
  EXPECT_EQ(GetKey(), common::kKeyLeft);
  Mouse(0, 0, 9);
  EXPECT_EQ(GetKey(), common::kKeyDown);
  Mouse(0, 0, -9);
  EXPECT_EQ(GetKey(), common::kKeyUp);
  // Without arrows enabled the motion is swallowed.
  T().MouseArrowsEnabled = 0;
  Mouse(0, 40, 0);
  EXPECT_THROW(GetKey(), machine::ConsoleExhausted);
}

// Keys without an alias pass through unchanged, and LastMappedKey is set for them too. With
// AngleKeysAsText on, the angle keys stay characters, so that they can be typed into a text.
TEST_F(Keys, ControlAliases) {
  struct Case {
    int key, mapped;
  } cases[] = {{17, 315}, {10, 316}, {11, 317}, {14, 318}, {16, 319}, {21, 320}, {23, 321},
               {25, 322}, {26, 323}, {20, 327}, {2, 335},  {60, 329}, {62, 337}, {3, 388},
               {15, 374}, {12, 375}, {18, 373}, {1, 371},  {6, 372},  {22, 338}, {7, 339},
               {5, 328},  {24, 336}, {19, 331}, {4, 333},  {'a', 'a'}, {333, 333}};
  for (const Case& c : cases) {
    T().EditKey = static_cast<int16_t>(c.key);
    common::MapKeyAliases();
    EXPECT_EQ(T().EditKey, c.mapped) << c.key;
    EXPECT_EQ(T().LastMappedKey, c.mapped) << c.key;
  }
  T().AngleKeysAsText = 1;
  T().EditKey = '<';
  common::MapKeyAliases();
  EXPECT_EQ(T().EditKey, '<');
}

// A key of 0 means that the move was used up inside the field. Home and End are passed on when the
// cursor is already at that end. Tab moves 8 columns and stops at the width, so 15 goes to 20 and
// not 23, and from 20 it wraps to 1. Shift+Tab (271) does the reverse: 12 goes to 4, 5 stops at 1,
// and 1 wraps to 20.
TEST_F(Keys, InFieldMoves) {
  T().InFieldMoveMode = 1;
  T().CurrentField = 1;
  T().FieldWidth[1] = 20;
  struct Case {
    int key, column, mapped, new_column;
  } cases[] = {
      {333, 5, 372, 5}, {331, 5, 371, 5},   {13, 5, 13, 1}, {327, 5, 0, 1},  {327, 1, 327, 1},
      {335, 5, 0, 20},  {335, 20, 335, 20}, {9, 5, 0, 13},  {9, 15, 0, 20},  {9, 20, 0, 1},
      {271, 1, 0, 20},  {271, 12, 0, 4},    {271, 5, 0, 1},
  };
  for (const Case& c : cases) {
    T().FieldCursorColumn = static_cast<int16_t>(c.column);
    T().EditKey = static_cast<int16_t>(c.key);
    common::MapKeyAliases();
    EXPECT_EQ(T().EditKey, c.mapped) << c.key << " at " << c.column;
    EXPECT_EQ(T().FieldCursorColumn, c.new_column) << c.key << " at " << c.column;
  }
}

TEST_F(Keys, NumLock) {
  // The two low bits are the Shift keys. Num Lock is bit 0x20 of the same byte, so switching it
  // must leave the others alone: 0x03 becomes 0x23 and then 0x03 again.
  machine::Memory().bios.shift_flags = 0x03;
  common::NumLockOn();
  EXPECT_EQ(common::IsNumLockOn(), 1);
  EXPECT_EQ(machine::Memory().bios.shift_flags, 0x23);
  common::NumLockOff();
  EXPECT_EQ(common::IsNumLockOn(), 0);
  EXPECT_EQ(machine::Memory().bios.shift_flags, 0x03);
}

TEST_F(Keys, FlushKeyboardEmptiesTheBuffer) {
  Type("abc");
  common::FlushKeyboard();
  Type("d");
  EXPECT_EQ(GetKey(), 'd');
}

}  // namespace
