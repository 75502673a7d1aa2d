// The dialogs the screens of the master menu program share: its fixed texts,
// the hand-over with the loading text, the messages and questions of the
// message row, the project file opened with its length check, and the
// display of field values and list marks on a loaded form.
//
// Rests on the screen toolkit (prompts, keys, field editor) and the machine
// layer's record files and hand-over.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "machine/files.h"

namespace menu {

inline constexpr std::string_view kLoadingText = " ONE MOMENT PLEASE - * LOADING * ";
inline constexpr std::string_view kSaveChangesText = " SAVE CHANGES? (Y/N) ";
inline constexpr std::string_view kSavingText = "* ONE MOMENT PLEASE, SAVING DATA *";
inline constexpr std::string_view kReadingText = "* ONE MOMENT PLEASE, READING DATA *";
inline constexpr std::string_view kPressAnyKey = ".  PRESS ANY KEY: ";
inline constexpr int kMessageRow = 25;

// Resets the screen colours, shows the loading text centred on row 10 in
// colour index 4, locates the program file (`file_name`, "KESTRA2.EXE") with
// the missing-file prompt in mode 0 and hands control to it.  The caller sets
// the chain-block words the target expects first.  Never returns.
[[noreturn]] void HandOverWithLoading(std::string_view file_name);

// Shows `text` centred on the message row in colour index 2, waits for a key
// and clears the row.
void ShowRowMessage(std::string_view text);
// Shows the question `text` centred on the message row in colour index 2 and
// returns true for Y (Enter), false for N (Esc); the row is cleared.
bool AskRowQuestion(std::string_view text);
// Shows `text` centred on the message row in colour index 4 (a waiting text
// such as the saving text); nothing is awaited.
void ShowRowNotice(std::string_view text);

// Opens the current project file (ProjectPath + ".KPJ", located with the
// missing-file prompt in mode 0) for records of 1859 bytes.  A project file
// whose length is not a whole number of records, or that is shorter than
// the general record and the cover page, is reported on the message row and
// not opened, as is a file that cannot be opened or the lack of a project;
// false then, and no file is changed.
bool OpenProjectFile(machine::RecordFile& file);

// The file name of the project as the messages show it ("D:PLANT.KPJ").
std::string ProjectFileLabel();

// Field display on the loaded form: a list item "[X]" or "(X)" (marked with
// the check character 251), in colour index 0.
void ShowListMark(int field, bool marked, char open, char close);
// Marks of a check list over fields first..last: values[i] == 1 is marked.
void ShowCheckMarks(int first_field, int last_field, const int16_t* values);
// Marks of a radio list over fields first..last: item `choice` (1 = first).
void ShowRadioMarks(int first_field, int last_field, int choice);
// A radio list over fields first..last on a 16-bit word (1 = first item).
void EditRadioWord(int first_field, int last_field, int16_t& word);
// A text field on a blank-padded fixed text of `width` characters.
void EditFixedTextField(int field, char* text, int width);

// A number in a field as the field editor shows it.
void ShowNumberField(int field, double value);

// Runs the fields first..last of the loaded form with `edit_field` (which
// edits the current field and leaves the exit code in ScreenAction) until
// a key leaves the group: a move past either end, Esc or a function key.
// The exit code stays in ScreenAction.
void EditFieldGroup(int first_field, int last_field, const std::function<void(int)>& edit_field);

}  // namespace menu
