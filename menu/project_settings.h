// The project settings screen of the master menu (form 45): edits the
// general project record (record 1 of the project file): the eight project
// and client fields, the comment and the default curve database, chosen with
// the curve-database chooser.  Changes are kept only when the user answers
// the save question with Y.
//
// Rests on the screen toolkit, the project file records and the shared
// dialogs of menu_dialogs.h.
#pragma once

namespace menu {

constexpr int kProjectSettingsForm = 48;

// Fields of the form: the eight 20-character texts in record order, then the
// comment and the default curve database.
constexpr int kFieldProjectName = 1;
constexpr int kFieldClientPhone = 8;
constexpr int kFieldComment = 9;
constexpr int kFieldDefaultDatabase = 10;

// Runs the screen and returns to the menu.
void ProjectSettings();

}  // namespace menu
