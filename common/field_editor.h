// The field editor: shows a value in a field of the loaded form, lets the user
// edit it with the line editor (insert and overwrite, Backspace, Del, Home,
// End, arrows), checks the characters of the field's type and its limits,
// reports a bad entry in the boxed input-error message and leaves the exit
// code of the ending key in ScreenAction (table in forms/README.md).  Also the
// choice field of menus, the field-to-field cursor (WrapFieldNumber) and the
// check and radio lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace common {

// Exit codes left in ScreenAction by the field editors.
constexpr int kExitMove = 0;       // a field move; FieldMoveDirection says where
constexpr int kExitEsc = 1;
constexpr int kExitPageUp = 2;
constexpr int kExitPageDown = 3;
constexpr int kExitF1 = 7;         // F1-F9: 7-15 (F n gives 6 + n); F10 is the key list
constexpr int kExitF2 = 8;
constexpr int kExitF3 = 9;
constexpr int kExitF4 = 10;
constexpr int kExitF5 = 11;
constexpr int kExitF6 = 12;
constexpr int kExitF7 = 13;
constexpr int kExitF8 = 14;
constexpr int kExitF9 = 15;
constexpr int kExitShiftF1 = 16;   // Shift+F1-F10: 16-25
constexpr int kExitShiftF9 = 24;
constexpr int kExitCtrlF1 = 26;    // Ctrl+F1-F10: 26-35
constexpr int kExitAltF1 = 36;     // Alt+F1-F10: 36-45
constexpr int kExitRowPick = 56;   // a pop-up pick; the value is in MouseRowPick

// FieldMoveDirection values.
constexpr int kMoveStay = 0;
constexpr int kMovePrevious = 1;   // previous field (Left at the first column)
constexpr int kMoveRowUp = 2;      // Up: nearest field on the next row above
constexpr int kMoveRowDown = 3;    // Down
constexpr int kMoveNext = 4;       // Enter, Right past the end

// A pop-up entry whose key code is kRowPickBase + p gives exit code 56 with
// MouseRowPick p (no key has a code this high).
constexpr int kRowPickBase = 512;

// Display digit of a field's row code (FieldRowCode % 10).  Numbers: 0 right
// aligned, 1 left aligned, 2 right aligned with thousands commas.  Text:
// 0 any text, 1 upper case, 2 a drive letter, 3 a file's base name (upper
// case; characters no DOS name holds are refused where typed).
constexpr int kShowRight = 0;
constexpr int kShowLeft = 1;
constexpr int kShowCommas = 2;
constexpr int kTextAny = 0;
constexpr int kTextUpper = 1;
constexpr int kTextDrive = 2;
constexpr int kTextFileName = 3;

// The edited value.  ScreenAction holds the exit code afterwards and
// FieldChanged is 1 when the value differs from the one given.  Integer
// fields hold value / 10^FieldDecimals on screen.
int EditIntegerField(int field, int value);
float EditSingleField(int field, float value);
double EditDoubleField(int field, double value);
std::string EditTextField(int field, std::string_view value);

// A menu entry: highlights the field's text until a key.  Returns 1 when the
// entry was chosen (Enter), else 0 with the exit code in ScreenAction and, for
// an exit key, the key in KeyCode.
int PickChoiceField(int field);

// Writes a field's text at its position, cut or blank-padded to its width.
void ShowFieldValue(int field, std::string_view text);
// The text a number shows in a field: FieldDecimals places, aligned by the
// display digit; asterisks when it does not fit.
std::string FieldNumberText(int field, double value);

// Moves CurrentField by the last exit: an exit code above 1 is consumed (the
// field stays); a move goes by FieldMoveDirection, passing over fields with a
// negative help topic and wrapping at both ends.  Returns the new field.
int WrapFieldNumber();

// Check list over fields first..last (each 3 wide: "[X]"): the space bar
// toggles the current item; values[i] 1 marked, 2 not, for field first + i.
// Returns when a key leaves the list (exit code in ScreenAction).
void EditCheckList(int first_field, int last_field, int16_t* values);
// Radio list over fields first..last ("(X)"): the space bar marks the current
// item; `choice` is 1 for the first field.
void EditRadioList(int first_field, int last_field, int& choice);

// The boxed input-error message: shows `message` + ".  PRESS ANY KEY: " in a
// double box, waits for a key, restores the screen.
void ShowInputError(std::string_view message);

// The curve-database chooser of the host program: called by the field editor
// when F1 is pressed on a text field while the chooser is armed; returns the
// chosen base name or "" (the field then keeps its text).
using FileChooser = std::string (*)(std::string_view extension);
void InstallFileChooser(FileChooser chooser);
// Arms the chooser for the next text fields (extension "CRV"), and disarms it.
void ArmFileChooser(std::string_view extension);
void DisarmFileChooser();

}  // namespace common
