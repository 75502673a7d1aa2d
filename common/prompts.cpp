// Prompts, the missing-file prompt and the screen helpers.  Text goes to the
// machine layer's video services in the colours of the chain block's colour
// tables; files and drives are tested through the machine layer's DOS file
// system.
#include "common/prompts.h"

#include <algorithm>
#include <cctype>

#include "common/disk_services.h"
#include "common/keys.h"
#include "machine/machine.h"
#include "menu/chain_block.h"

namespace common {
namespace {

// Masking to 0-255 keeps the argument in the range std::toupper accepts; a negative value other
// than EOF would be undefined there.
std::string UpperChar(int code) {
  return std::string(1, static_cast<char>(std::toupper(code & 0xFF)));
}

// The name without a drive prefix and without directories.
std::string BareName(std::string_view name) {
  // The drive goes first because a name such as "B:X.DAT" may have no backslash to cut at.
  if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
  const size_t slash = name.find_last_of('\\');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  return std::string(name);
}

// "X:" + directory + name, with a backslash between directory and name.
std::string JoinDrivePath(std::string_view drive, std::string_view directory,
                          std::string_view name) {
  // Only the first character of the drive is used, so "C" and "C:" both give "C:". An empty drive
  // would give a path starting with ":", which is why LocateMissingFile tests the drive before
  // using the result.
  std::string path = std::string(drive.substr(0, 1)) + ":" + std::string(directory);
  if (!directory.empty() && directory.back() != '\\') path += '\\';
  return path + std::string(name);
}

}  // namespace

void Beep() {
  // The PC timer runs at 1193182 Hz: divisors 1331 and 1587 give the two
  // tones.  Each tone lasts a fixed time rather than a busy loop's.
  constexpr int kTimerHz = 1193182;
  constexpr int kToneMs = 60;
  // Integer division makes the tones 896 and 751 Hz.
  machine::Sound(kTimerHz / 1331, kToneMs);
  machine::Sound(kTimerHz / 1587, kToneMs);
}

void SetColourIndex(int colour_index) {
  menu::ChainBlock& chain = menu::Chain();
  // Must come before the table lookups below: an index outside 0-9 falls back to normal text.
  if (colour_index < 0 || colour_index > 9) colour_index = 0;
  // The index is recorded in every screen mode, even in modes 2 and 3, where no colour is set.
  chain.Toolkit.CurrentColourIndex = static_cast<int16_t>(colour_index);
  const int mode = chain.Toolkit.ScreenMode;
  if (mode == 2 || mode == 3) return;
  if (mode == 12) {
    machine::SetTextForeground(chain.ForegroundColours[colour_index]);
    return;
  }
  machine::SetTextColour(chain.ForegroundColours[colour_index],
                         chain.BackgroundColours[colour_index]);
}

void PrintAtColour(int colour_index, int row, int column, std::string_view text) {
  ToolkitState& t = menu::Chain().Toolkit;
  machine::Locate(row, column);
  // HideCursorOnce hides the cursor for a single print; it is cleared right after, so the next
  // print shows the cursor again.
  machine::ShowCursor(t.HideCursorOnce == 0);
  t.HideCursorOnce = 0;
  SetColourIndex(colour_index);
  machine::Print(text);
}

void PrintCentred(int colour_index, int row, std::string_view text) {
  // Centres on 80 columns: 10 characters start at column 36 and end at 45, leaving 35 blanks on
  // each side. Text of up to 80 characters starts at column 1 or later.
  PrintAtColour(colour_index, row, 41 - static_cast<int>(text.size()) / 2, text);
}

// The blanks cover columns 1-78; columns 79 and 80 keep what they show.
void ClearScreenLine(int row) { PrintAtColour(kNormalColour, row, 1, std::string(78, ' ')); }

void ResetScreenColours() {
  SetColourIndex(kNormalColour);
  machine::ClearScreen();
}

void ShowTitleBanner() {
  menu::ChainBlock& chain = menu::Chain();
  PrintCentred(kTitleColour, 2, chain.ProgramTitle.str() + " SELECTIVE COORDINATION PROGRAM");
  PrintAtColour(kHighlightColour, 2, 69, chain.ProjectFileName.view());
}

void DrawDoubleBox(int top, int left, int bottom, int right) {
  // The columns strictly between the borders: left 10 and right 20 give 9. The floor of 0 matters
  // because a negative count would become a huge string length.
  const int inner = std::max(0, right - left - 1);
  const std::string horizontal(inner, static_cast<char>(205));
  PrintAtColour(kNormalColour, top, left, "\xC9" + horizontal + "\xBB");
  for (int row = top + 1; row < bottom; ++row) {
    PrintAtColour(kNormalColour, row, left, "\xBA" + std::string(inner, ' ') + "\xBA");
  }
  PrintAtColour(kNormalColour, bottom, left, "\xC8" + horizontal + "\xBC");
}

int FileExists(std::string_view path) {
  // Drives A and B are tested for readiness first (A is 1, B is 2); a drive that is not ready
  // counts as a missing file, without a search.
  if (path.size() >= 2 && path[1] == ':' && (path[0] == 'A' || path[0] == 'B')) {
    if (TestDriveReady(path[0] - 'A' + 1) != 0) return 0;
  }
  if (path.empty()) return 0;
  std::string found;
  return FindFirstFile(path, found, 0) == 0 ? -1 : 0;
}

int DriveAvailable(int letter_code) {
  if (menu::Chain().Toolkit.DriveLimit == -1) return 0;
  return DriveExists(letter_code);
}

// Each pass tries the name as given, then the bare name in the program and data directories, then
// the user's drive. Modes 1 and 2 return before any prompt; the others repeat until a file is
// found or Esc ends the program.
std::string LocateMissingFile(std::string_view name, int mode) {
  menu::ChainBlock& chain = menu::Chain();
  for (;;) {
    if (FileExists(name)) return std::string(name);
    if (mode == 2) return "";
    const std::string bare = BareName(name);
    const std::string in_program =
        JoinDrivePath(chain.ProgramDrive.view(), chain.ProgramDirectory.view(), bare);
    if (!chain.ProgramDrive.empty() && FileExists(in_program)) return in_program;
    const std::string in_data =
        JoinDrivePath(chain.DataDrive.view(), chain.DataDirectory.view(), bare);
    if (!chain.DataDrive.empty() && FileExists(in_data)) return in_data;
    if (mode == 1) return "";

    ResetScreenColours();
    PrintCentred(kTitleColour, 1, "** FILE '" + bare + "' IS MISSING! **");
    if (mode == 3) {
      PrintAtColour(kHighlightColour, 3, 1, "ENTER THE DRIVE DESIGNATOR FOR THE MISSING FILE: ");
    } else {
      PrintAtColour(kInfoColour, 3, 1, "INSERT DISK CONTAINING MISSING FILE IN DRIVE 'A'");
      PrintAtColour(kHighlightColour, 4, 1, "PRESS ANY KEY WHEN READY OR Esc TO END EXECUTION: ");
    }
    const int key = GetKey();
    // A zero EscapeKeyCode in the chain block counts as not set, so Esc still works at this
    // prompt.
    const int escape = chain.Toolkit.EscapeKeyCode != 0 ? chain.Toolkit.EscapeKeyCode : kKeyEsc;
    if (key == escape) {
      ResetScreenColours();
      PrintAtColour(kInfoColour, 1, 1, "** MISSING FILE EXIT **");
      machine::EndProgram(1);
    }
    ResetScreenColours();
    char drive = static_cast<char>(std::toupper(key % 256));
    // In mode 3 a typed "c" becomes drive C, while a digit or Enter falls back to A. Other modes
    // use A whatever key was pressed.
    if (mode != 3 || drive < 'A' || drive > 'Z') drive = 'A';
    const std::string on_drive = std::string(1, drive) + ":" + bare;
    if (FileExists(on_drive)) return on_drive;
  }
}

std::string AskYesNo() {
  ToolkitState& t = menu::Chain().Toolkit;
  // Blanked first so that an earlier answer does not stand while this one is awaited.
  t.KeyAnswer.set(" ");
  for (;;) {
    const int key = GetKey();
    std::string answer = UpperChar(key % 256);
    if (answer == "\x1B") answer = "N";
    if (answer == "\r") answer = "Y";
    if (answer == "Y" || answer == "N") {
      t.KeyAnswer.set(answer);
      return answer;
    }
    Beep();
  }
}

std::string TrimmedText(std::string_view text) { return std::string(machine::Trimmed(text)); }

std::string FileNameFromDirEntry(std::string_view entry) {
  const size_t point = entry.find('.');
  // The point plus three characters are kept: in "CURVES.DAT 1234" the point is at 6, so the first
  // 10 characters remain.
  if (point != std::string_view::npos) {
    // An extension shorter than three letters is followed by the entry's
    // terminating zero byte, which is no part of the name.
    std::string_view name = entry.substr(0, point + 4);
    return std::string(name.substr(0, name.find('\0')));
  }
  // Without a point, the zero byte is looked for before the blank, so a blank ahead of the zero
  // stays in the name.
  const size_t zero = entry.find('\0');
  if (zero != std::string_view::npos) return std::string(entry.substr(0, zero));
  const size_t blank = entry.find(' ');
  if (blank != std::string_view::npos) return std::string(entry.substr(0, blank));
  return std::string(entry);
}

std::string PadToWidth(std::string_view text, int width) {
  // Must precede the casts, which would turn a negative width into a huge size.
  if (width <= 0) return "";
  std::string result(text.substr(0, static_cast<size_t>(width)));
  result.resize(static_cast<size_t>(width), ' ');
  return result;
}

// Unlike PadToWidth, this trims first and never cuts: "ABCDEF" at width 4 stays whole here, but
// becomes "ABCD" there.
std::string FitText(std::string_view text, int width) {
  std::string result = TrimmedText(text);
  if (static_cast<int>(result.size()) < width) result.resize(static_cast<size_t>(width), ' ');
  return result;
}

void ReplaceCharInString(std::string& text, int from_code, int to_code) {
  for (char& c : text) {
    // Both sides are compared as unsigned bytes, because where char is signed a character such as
    // 176 would read as -80 and never match.
    if (static_cast<uint8_t>(c) == static_cast<uint8_t>(from_code)) c = static_cast<char>(to_code);
  }
}

}  // namespace common
