// Key names and typed characters to BIOS (character, scan, shift) codes.
#include <gtest/gtest.h>

#include "machine/memory.h"
#include "start/keys.h"

namespace {

// Looks up key names and typed characters and compares the character, scan code and shift flags
// they give, then converts screen text from CP437 to UTF-8 and back. NameCase serves both tables:
// in the first, a character of -1 marks a name that must be refused, and in the second the name is
// the typed character itself.
struct NameCase {
  const char* name;
  int character, scan, shift;
};

TEST(KeyNames, EveryNameGivesItsBiosCodes) {
  const int kShift = machine::kShiftLeft, kCtrl = machine::kShiftCtrl, kAlt = machine::kShiftAlt;
  // Keys such as Up have character 0 and are told apart by scan code. Ctrl with a letter gives its
  // place in the alphabet, so C-Q is 17 while its scan code stays 16. F1 has a different scan code
  // under each modifier: 59 plain, 84 with Shift, 94 with Ctrl, 104 with Alt. Names are
  // case-sensitive, so enter and a-x are refused.
  const NameCase cases[] = {
      {"Enter", 13, 28, 0}, {"Esc", 27, 1, 0},       {"Tab", 9, 15, 0},     {"S-Tab", 0, 15, kShift},
      {"Bksp", 8, 14, 0},   {"Space", 32, 57, 0},    {"Up", 0, 72, 0},      {"Down", 0, 80, 0},
      {"Left", 0, 75, 0},   {"Right", 0, 77, 0},     {"Home", 0, 71, 0},    {"End", 0, 79, 0},
      {"PgUp", 0, 73, 0},   {"PgDn", 0, 81, 0},      {"Ins", 0, 82, 0},     {"Del", 0, 83, 0},
      {"F1", 0, 59, 0},     {"F10", 0, 68, 0},       {"S-F1", 0, 84, kShift}, {"S-F10", 0, 93, kShift},
      {"C-F1", 0, 94, kCtrl}, {"C-F10", 0, 103, kCtrl}, {"A-F1", 0, 104, kAlt}, {"A-F3", 0, 106, kAlt},
      {"A-F10", 0, 113, kAlt}, {"C-A", 1, 30, kCtrl}, {"C-Q", 17, 16, kCtrl}, {"C-Z", 26, 44, kCtrl},
      {"A-A", 0, 30, kAlt}, {"A-X", 0, 45, kAlt},    {"a-x", -1, 0, 0},     {"C-Space", 32, 57, kCtrl},
      {"C-PgUp", 0, 132, kCtrl}, {"C-PgDn", 0, 118, kCtrl}, {"C-Home", 0, 119, kCtrl}, {"C-End", 0, 117, kCtrl},
      {"C-Left", 0, 115, kCtrl}, {"C-Right", 0, 116, kCtrl}, {"C-Up", -1, 0, 0},     {"c-pgup", -1, 0, 0},
      {"F0", -1, 0, 0},     {"F11", -1, 0, 0},       {"F01", -1, 0, 0},     {"S-A", -1, 0, 0},
      {"C-1", -1, 0, 0},    {"enter", -1, 0, 0},     {"", -1, 0, 0},
  };
  for (const NameCase& c : cases) {
    auto key = start::KeyForName(c.name);
    if (c.character < 0) {
      EXPECT_FALSE(key.has_value()) << c.name;
      continue;
    }
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(key->character, c.character) << c.name;
    EXPECT_EQ(key->scan, c.scan) << c.name;
    EXPECT_EQ(key->shift_flags, c.shift) << c.name;
  }
}

TEST(KeyNames, TypedCharactersGetTheirKeysScanCodeAndShift) {
  const int kShift = machine::kShiftLeft;
  // Two characters on one key share its scan code and differ in the shift flag: 1 and ! both give
  // 2.
  const NameCase cases[] = {
      {"a", 'a', 30, 0}, {"A", 'A', 30, kShift}, {"z", 'z', 44, 0}, {"1", '1', 2, 0},   {"!", '!', 2, kShift},
      {"0", '0', 11, 0}, {")", ')', 11, kShift}, {" ", ' ', 57, 0}, {":", ':', 39, kShift}, {";", ';', 39, 0},
      {"\\", '\\', 43, 0}, {"|", '|', 43, kShift}, {".", '.', 52, 0}, {">", '>', 52, kShift},
  };
  for (const NameCase& c : cases) {
    auto key = start::KeyForCharacter(static_cast<unsigned char>(c.name[0]));
    EXPECT_EQ(key.character, c.character) << c.name;
    EXPECT_EQ(key.scan, c.scan) << c.name;
    EXPECT_EQ(key.shift_flags, c.shift) << c.name;
  }
  EXPECT_EQ(start::KeyForCharacter(0xB0).scan, 0);  // a shade block has no key
}

TEST(KeyNames, Cp437AndUtf8RoundTrip) {
  // The space also ends the escape before it: a hex escape takes all hex digits that follow, so
  // \xBBA would be read as one number.
  const std::string screen = "\xC9\xCD\xBB A\xFA";  // box corners, a letter, the middle dot
  const std::string utf8 = start::Utf8FromCp437(screen);
  EXPECT_EQ(utf8, "\u2554\u2550\u2557 A\u00B7");
  EXPECT_EQ(start::Cp437FromUtf8(utf8), screen);
  // C3 opens a two-byte UTF-8 sequence, so alone it is incomplete and must give no value.
  EXPECT_FALSE(start::Cp437FromUtf8("\xC3").has_value());
}

}  // namespace
