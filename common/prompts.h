// Prompts, the missing-file prompt and the screen helpers of every menu
// program: all text output goes through PrintAtColour and its colour rules
// (screen modes 2 and 3 set no colour, mode 12 only the foreground, every
// other mode foreground and background of the colour index).
#pragma once

#include <string>
#include <string_view>

namespace common {

// The colour indexes of the screens: indexes into the chain block's colour
// tables (ForegroundColours, BackgroundColours), named by what they show.
enum ColourIndex : int {
  kNormalColour = 0,     // normal text
  kHighlightColour = 1,  // the highlight, answers asked for
  kTitleColour = 2,      // titles and messages that wait for a key
  kInfoColour = 3,       // information: positions, names, comments
  kNoticeColour = 4,     // waiting texts, questions, the selected row
  kWarningColour = 5,    // the missing-file request
};

// Finds a file, asking the user when it is missing.  Modes: 0 asks for a disk
// in drive A; 1 searches the program and data directories quietly; 2 looks
// only at the name given; 3 asks for a drive letter.  Returns the path found,
// or "" (modes 1 and 2).  Esc at a prompt ends the program after
// "** MISSING FILE EXIT **".
std::string LocateMissingFile(std::string_view name, int mode);

// -1 when the file exists, else 0.
int FileExists(std::string_view path);
// -1 when the drive (letter code, 65 = A) is available, else 0.
int DriveAvailable(int letter_code);
// Waits for Y, N, Esc (= N) or Enter (= Y); returns "Y" or "N".
std::string AskYesNo();
// Two-tone alert (about 896 Hz, then about 752 Hz).
void Beep();
void ShowTitleBanner();
void ClearScreenLine(int row);
void PrintAtColour(int colour_index, int row, int column, std::string_view text);
void PrintCentred(int colour_index, int row, std::string_view text);
void DrawDoubleBox(int top, int left, int bottom, int right);
void ResetScreenColours();
// Sets the colour of a colour index by the screen-mode rules.
void SetColourIndex(int colour_index);
std::string TrimmedText(std::string_view text);
std::string FileNameFromDirEntry(std::string_view entry);
std::string PadToWidth(std::string_view text, int width);
std::string FitText(std::string_view text, int width);
void ReplaceCharInString(std::string& text, int from_code, int to_code);

}  // namespace common
