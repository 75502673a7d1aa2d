// The key reader of every interactive screen: GetKey turns keyboard input and
// mouse actions into one KeyCode (character code, or 256 + scan code for an
// extended key), MapKeyAliases gives control-key equivalents to cursor and
// function keys, and the Num Lock helpers work on the BIOS shift flags of the
// machine layer.  All state lives in the chain block's toolkit state.
#pragma once

namespace common {

// Key codes used throughout the suite.
constexpr int kKeyBackspace = 8;
constexpr int kKeyTab = 9;
constexpr int kKeyEnter = 13;
constexpr int kKeyEsc = 27;
constexpr int kKeySpace = 32;
constexpr int kKeyShiftTab = 271;
constexpr int kKeyF1 = 315;   // F1-F10: 315-324
constexpr int kKeyF10 = 324;
constexpr int kKeyShiftF1 = 340;  // 340-349
constexpr int kKeyCtrlF1 = 350;   // 350-359
constexpr int kKeyAltF1 = 360;    // 360-369
constexpr int kKeyAltF10 = 369;
constexpr int kKeyHome = 327;
constexpr int kKeyUp = 328;
constexpr int kKeyPageUp = 329;
constexpr int kKeyLeft = 331;
constexpr int kKeyRight = 333;
constexpr int kKeyEnd = 335;
constexpr int kKeyDown = 336;
constexpr int kKeyPageDown = 337;
constexpr int kKeyInsert = 338;
constexpr int kKeyDelete = 339;
constexpr int kKeyCtrlLeft = 371;
constexpr int kKeyCtrlRight = 372;
constexpr int kKeyCtrlEnd = 373;
constexpr int kKeyCtrlPageDown = 374;
constexpr int kKeyCtrlHome = 375;
constexpr int kKeyCtrlPageUp = 388;

// The mouse pointer's rest position: motion is measured from it.
constexpr int kMouseRestX = 320;
constexpr int kMouseRestY = 96;

// Waits until a key or a mouse action is there and returns its KeyCode.
// Resets AltState first; PendingF10 gives F10 at once.  With Alt held the plain
// scan code comes back (AltState 1-4); Ctrl+Space gives 32 with AltState 5.
// Mouse: left button Enter, right Esc, both F10 (once per press); motion past
// the thresholds gives an arrow key when MouseArrowsEnabled is set.  Every
// pass waits in machine::WaitForKey (for keys and mouse when MousePresent is
// 1, else for keys only), so it never spins.
int GetKey();

// Rewrites the toolkit's EditKey by the alias tables (the second, in-field
// table only when InFieldMoveMode is set, using FieldCursorColumn and the
// current field's width) and records it as LastMappedKey.
void MapKeyAliases();

// Reads and discards keys until the keyboard buffer is empty.
void FlushKeyboard();

void NumLockOff();
void NumLockOn();
// 1 when the Num Lock bit of the BIOS shift flags is set, else 0.
int IsNumLockOn();

}  // namespace common
