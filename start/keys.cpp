// Key names and typed characters to BIOS key codes (see keys.h).  Scan codes
// are those of the PC's US keyboard; the function-key rows with Shift, Ctrl
// and Alt have scan codes of their own (84-113), as the BIOS reports them.
#include "start/keys.h"

#include <array>
#include <cctype>

#include "machine/cp437.h"
#include "machine/memory.h"

namespace start {
namespace {

using machine::KeyPress;

struct NamedKey {
  std::string_view name;
  KeyPress key;
};

constexpr uint8_t kShift = machine::kShiftLeft;
constexpr uint8_t kCtrl = machine::kShiftCtrl;
constexpr uint8_t kAlt = machine::kShiftAlt;

// The braces hold character, scan code and shift bits. Keys that type nothing carry character 0,
// so only the scan code tells them apart. KeyForName tries this table first, and it has to hold
// C-Home and its like because the prefix rules there accept only function keys and single letters.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", {13, 28, 0}}, {"Esc", {27, 1, 0}},     {"Tab", {9, 15, 0}},
    {"S-Tab", {0, 15, kShift}}, {"Bksp", {8, 14, 0}}, {"Space", {32, 57, 0}},
    {"Up", {0, 72, 0}},     {"Down", {0, 80, 0}},    {"Left", {0, 75, 0}},
    {"Right", {0, 77, 0}},  {"Home", {0, 71, 0}},    {"End", {0, 79, 0}},
    {"PgUp", {0, 73, 0}},   {"PgDn", {0, 81, 0}},    {"Ins", {0, 82, 0}},
    {"Del", {0, 83, 0}},    {"C-Space", {32, 57, kCtrl}},
    // The Ctrl cursor keys have scan codes of their own.
    {"C-PgUp", {0, 132, kCtrl}}, {"C-PgDn", {0, 118, kCtrl}}, {"C-Home", {0, 119, kCtrl}},
    {"C-End", {0, 117, kCtrl}},  {"C-Left", {0, 115, kCtrl}}, {"C-Right", {0, 116, kCtrl}},
};

// Scan codes of the letters A-Z.
constexpr std::array<uint8_t, 26> kLetterScan = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Scan code and shift of printable ASCII characters other than letters.
struct SymbolKey {
  char character;
  uint8_t scan;
  bool shifted;
};
// The control characters at the end give the same codes as the named keys: '\r' yields 13 and 28,
// just as Enter does. A line feed has no entry and so ends up with scan code 0.
constexpr SymbolKey kSymbols[] = {
    {'1', 2, false},  {'2', 3, false},  {'3', 4, false},  {'4', 5, false},  {'5', 6, false},
    {'6', 7, false},  {'7', 8, false},  {'8', 9, false},  {'9', 10, false}, {'0', 11, false},
    {'-', 12, false}, {'=', 13, false}, {'[', 26, false}, {']', 27, false}, {';', 39, false},
    {'\'', 40, false}, {'`', 41, false}, {'\\', 43, false}, {',', 51, false}, {'.', 52, false},
    {'/', 53, false}, {' ', 57, false}, {'!', 2, true},   {'@', 3, true},   {'#', 4, true},
    {'$', 5, true},   {'%', 6, true},   {'^', 7, true},   {'&', 8, true},   {'*', 9, true},
    {'(', 10, true},  {')', 11, true},  {'_', 12, true},  {'+', 13, true},  {'{', 26, true},
    {'}', 27, true},  {':', 39, true},  {'"', 40, true},  {'~', 41, true},  {'|', 43, true},
    {'<', 51, true},  {'>', 52, true},  {'?', 53, true},  {'\r', 28, false}, {'\t', 15, false},
    {'\b', 14, false}, {'\x1b', 1, false},
};

// "F1".."F10" -> 1-10, else 0.
int FunctionNumber(std::string_view name) {
  // The length limit makes name[0] valid and leaves at most two digits, so the number cannot
  // overflow.
  if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return 0;
  int number = 0;
  for (char c : name.substr(1)) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
    number = number * 10 + (c - '0');
  }
  // The last condition refuses a leading zero: F01 gives 0 while F10 passes. F0 and F11 fail the
  // range.
  return number >= 1 && number <= 10 && !(name.size() == 3 && name[1] == '0') ? number : 0;
}

}  // namespace

std::optional<KeyPress> KeyForName(std::string_view name) {
  for (const NamedKey& named : kNamedKeys)
    if (named.name == name) return named.key;
  // F1 becomes scan code 59 and F10 becomes 68.
  if (int f = FunctionNumber(name)) return KeyPress{0, static_cast<uint8_t>(58 + f), 0};
  // Three characters at least, so that something follows the dash.
  if (name.size() >= 3 && name[1] == '-') {
    const char prefix = name[0];
    std::string_view rest = name.substr(2);
    if (int f = FunctionNumber(rest)) {
      // Each shifted row is ten codes long and follows the one before: S-F1 is 84, C-F1 is 94,
      // A-F1 is 104 and A-F10 is 113.
      switch (prefix) {
        case 'S': return KeyPress{0, static_cast<uint8_t>(83 + f), kShift};
        case 'C': return KeyPress{0, static_cast<uint8_t>(93 + f), kCtrl};
        case 'A': return KeyPress{0, static_cast<uint8_t>(103 + f), kAlt};
        default: return std::nullopt;
      }
    }
    if (rest.size() == 1 && std::isalpha(static_cast<unsigned char>(rest[0]))) {
      const int letter = std::toupper(static_cast<unsigned char>(rest[0])) - 'A';
      // Ctrl turns a letter into its place in the alphabet: C-A types 1, C-Z types 26. C-M types
      // 13 like Enter, but with scan code 50 instead of 28.
      if (prefix == 'C') return KeyPress{static_cast<uint8_t>(letter + 1), kLetterScan[letter], kCtrl};
      if (prefix == 'A') return KeyPress{0, kLetterScan[letter], kAlt};
    }
  }
  // S- before a letter also ends here.
  return std::nullopt;
}

KeyPress KeyForCharacter(unsigned char character) {
  // The bound keeps the index within the 26 letters, since isalpha may accept higher codes in some
  // locales.
  if (std::isalpha(character) && character < 128) {
    const bool upper = std::isupper(character);
    return KeyPress{character, kLetterScan[std::toupper(character) - 'A'], upper ? kShift : uint8_t{0}};
  }
  for (const SymbolKey& symbol : kSymbols)
    if (static_cast<unsigned char>(symbol.character) == character)
      return KeyPress{character, symbol.scan, symbol.shifted ? kShift : uint8_t{0}};
  return KeyPress{character, 0, 0};
}

// Encodes in one to three bytes, which is enough because every CP437 character lies below U+10000.
// Code 0x82 (U+00E9) becomes C3 A9, and 0xC4 (U+2500) becomes E2 94 80.
std::string Utf8FromCp437(std::string_view text) {
  std::string result;
  for (char c : text) {
    char32_t code = machine::Cp437ToUnicode(static_cast<uint8_t>(c));
    if (code < 0x80) {
      result.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      result.push_back(static_cast<char>(0xC0 | (code >> 6)));
      result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      result.push_back(static_cast<char>(0xE0 | (code >> 12)));
      result.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return result;
}

}  // namespace start
