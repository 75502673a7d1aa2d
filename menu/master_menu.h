// The master menu program (KESTRA1), the hub of the suite: the title menu of
// form 0 with its eight entries, which either run a screen inside this
// program (project settings, print and plot selection, installation options)
// or hand control to another program (editor, curve database manager, file
// utility, project selection), and the exit question that ends the suite.
//
// Rests on the screen toolkit (title menu, prompts, keys), the chain block's
// control words and the shared dialogs of menu_dialogs.h.
#pragma once

#include <string_view>

namespace menu {

// Menu entries of form 0.
constexpr int kEntryExit = 1;
constexpr int kEntryProjectSettings = 2;
constexpr int kEntryEditor = 3;
constexpr int kEntryCurveDatabases = 4;
constexpr int kEntryPrintPlot = 5;
constexpr int kEntryFileUtility = 6;
constexpr int kEntryInstallation = 7;
constexpr int kEntryChangeProject = 8;

constexpr int kMasterMenuForm = 0;

inline constexpr std::string_view kExitQuestion = " EXIT PROGRAM  (Y OR N) ? ";
inline constexpr std::string_view kExitText = "EXIT KESTRA - SELECTIVE COORDINATION PROGRAM";


// The exit question on row 19: reads keys until Y or N (every other key
// beeps).  Y empties the keyboard buffer, resets the screen colours, prints
// the exit text and ends the suite; N covers the question and returns.
void AskExitQuestion();

// The menu entry after which a screen of this program returns: the entry the
// menu highlights next (project settings -> 3, the others -> 2).
int MenuChoiceAfter(int entry);

// The program: start (key codes, start check, run-time errors, NextAction)
// and the menu loop.  Never returns.
[[noreturn]] void MasterMenuMain();

}  // namespace menu
