// Keys as the BIOS keyboard buffer holds them (character, scan code, shift
// bits), from the key names of the headless scripts and from typed
// characters.  The SDL front end builds the same names from real key presses,
// so both front ends share one table.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/console.h"
#include "machine/cp437.h"

namespace start {

// The key a name stands for: Enter Esc Tab S-Tab Bksp Space Up Down Left
// Right Home End PgUp PgDn Ins Del F1-F10 S-F1.. C-F1.. A-F1.. C-A..C-Z
// A-A..A-Z C-Space C-PgUp C-PgDn C-Home C-End C-Left C-Right.  Names are matched exactly (case matters only in that
// the letter of C-x and A-x may be either case).  nullopt for other names.
std::optional<machine::KeyPress> KeyForName(std::string_view name);

// The key that types a CP437 character on a US keyboard: its scan code, and
// the left Shift bit for upper-case letters and shifted symbols.  Characters
// without a key get scan code 0.
machine::KeyPress KeyForCharacter(unsigned char character);

// The CP437 characters of a UTF-8 text (nullopt when it has a character
// CP437 lacks), from the machine layer.
using machine::Cp437FromUtf8;

// The UTF-8 text of CP437 characters (code 0 shows as a blank).
std::string Utf8FromCp437(std::string_view text);

}  // namespace start
