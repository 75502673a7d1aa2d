// Pop-ups of the screen toolkit: the help viewer, the form's pop-up key list
// and the pop-up calculator, and the save and restore of what a pop-up covers
// (the chain block's ScreenSaveArea in text mode, a copy of the graphics
// screen in graphics mode).
#pragma once

#include <string>
#include <string_view>

namespace common {

// Help files: fixed 76-character lines; a topic starts at line `topic_line`
// (1 = first line) and ends at the line holding "QXT" (or the end of the
// file).  The viewer shows 18 lines a page.  A text bracketed by characters
// 176 and 240 is a pick entry: Up and Down move between entries and Enter
// returns the entry's text (trimmed); Esc returns "".  A missing help file
// shows a one-line message instead.
constexpr int kHelpLineWidth = 76;
constexpr int kHelpPageLines = 18;
std::string ShowHelpTopic(std::string_view help_file, int topic_line);

// The loaded form's pop-up key list: returns the key code of the entry chosen
// with Enter, or 0 (Esc, or a form without entries).
int PopupList();

// The pop-up calculator: digits, point, + - * /, "=" computes, "C" clears,
// Enter computes and returns true with the result, Esc returns false.  Num
// Lock is switched on while it runs and restored afterwards.
bool PopupCalculator(double& result);

// Saves the screen before a pop-up covers it; false when no text-screen level
// is free.
bool SaveScreenUnderPopup();
// Restores the screen saved by the matching SaveScreenUnderPopup.
void RestoreScreenUnderPopup(bool saved);

}  // namespace common
