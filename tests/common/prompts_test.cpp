// Prompts, the missing-file prompt and the screen helpers.
#include <gtest/gtest.h>

#include "common/prompts.h"
#include "toolkit_fixture.h"

namespace {

using namespace toolkit_test;

// As in the other toolkit tests, a prompt that waits with no key queued throws ConsoleExhausted. A
// test that calls a prompt and gets a result has therefore also shown that no further key was
// asked for.
class Prompts : public ToolkitTest {};

TEST_F(Prompts, PrintCentredColumns) {
  // The 49 free columns cannot be halved, so the odd one goes to the left: 25 blanks before the
  // text and 24 after it.
  common::PrintCentred(0, 5, std::string(31, 'x'));
  EXPECT_EQ(ScreenRow(5).find('x'), 25u);  // column 26
  common::PrintCentred(0, 6, std::string(80, 'y'));
  EXPECT_EQ(ScreenRow(6).find('y'), 0u);   // column 1
}

TEST_F(Prompts, ColourRulesOfTheScreenModes) {
  menu::Chain().ForegroundColours[2] = 14;
  menu::Chain().BackgroundColours[2] = 1;
  struct Case {
    int mode, foreground, background;
  } cases[] = {{0, 14, 1}, {12, 14, 5}, {2, 9, 5}, {3, 9, 5}};
  for (const Case& c : cases) {
    // Colours 9 and 5 are set again for each case, so that a colour still showing 9 or 5 was left
    // alone by PrintAtColour. Mode 0 sets both colours, mode 12 the foreground only, and modes 2
    // and 3 neither.
    machine::SetTextColour(9, 5);
    menu::Chain().Toolkit.ScreenMode = static_cast<int16_t>(c.mode);
    common::PrintAtColour(2, 1, 1, "A");
    EXPECT_EQ(machine::TextForeground(), c.foreground) << "mode " << c.mode;
    EXPECT_EQ(machine::TextBackground(), c.background) << "mode " << c.mode;
  }
}

// PadToWidth cuts a text that is too long, while FitText trims the blanks, pads up to the width
// and never cuts. A directory name ends at its first NUL, whatever follows, or else at its
// trailing blanks. The strings with a NUL are built with a length, because a plain literal would
// stop at the NUL.
TEST_F(Prompts, TextHelpers) {
  EXPECT_EQ(common::PadToWidth("ABCDEF", 4), "ABCD");
  EXPECT_EQ(common::PadToWidth("AB", 4), "AB  ");
  EXPECT_EQ(common::FitText("  AB  ", 4), "AB  ");
  EXPECT_EQ(common::FitText(" ABCDEF ", 4), "ABCDEF");
  EXPECT_EQ(common::TrimmedText("  A B  "), "A B");
  EXPECT_EQ(common::TrimmedText("   "), "");
  EXPECT_EQ(common::FileNameFromDirEntry(std::string("PLANT.KPJ\0   ", 13)), "PLANT.KPJ");
  EXPECT_EQ(common::FileNameFromDirEntry(std::string("PLANT\0XX", 8)), "PLANT");
  EXPECT_EQ(common::FileNameFromDirEntry(std::string("AB.C\0\0\0\0\0\0\0\0", 12)), "AB.C");
  EXPECT_EQ(common::FileNameFromDirEntry("PLANT   "), "PLANT");
  EXPECT_EQ(common::FileNameFromDirEntry("PLANT"), "PLANT");
  std::string text = "A-B-C";
  common::ReplaceCharInString(text, '-', '_');
  EXPECT_EQ(text, "A_B_C");
}

TEST_F(Prompts, DrawDoubleBox) {
  // The arguments are top row, left column, bottom row and right column, all counted from 1 and
  // all part of the box. Columns 3 to 7 make it 5 wide, starting at offset 2 of the row.
  common::DrawDoubleBox(2, 3, 4, 7);
  EXPECT_EQ(ScreenRow(2).substr(2, 5), "\xC9\xCD\xCD\xCD\xBB");
  EXPECT_EQ(ScreenRow(3).substr(2, 5), "\xBA   \xBA");
  EXPECT_EQ(ScreenRow(4).substr(2, 5), "\xC8\xCD\xCD\xCD\xBC");
}

// Both functions answer with -1 for yes and 0 for no. A drive that is not ready counts as a
// missing file and raises no error.
TEST_F(Prompts, FileExistsAndDriveAvailable) {
  WriteHostFile("HERE.TXT", "x");
  EXPECT_EQ(common::FileExists("HERE.TXT"), -1);
  EXPECT_EQ(common::FileExists("C:\\HERE.TXT"), -1);
  EXPECT_EQ(common::FileExists("GONE.TXT"), 0);
  EXPECT_EQ(common::FileExists("A:HERE.TXT"), 0);  // drive A is not ready
  EXPECT_EQ(common::DriveAvailable('C'), -1);
  EXPECT_EQ(common::DriveAvailable('Q'), 0);
  menu::Chain().Toolkit.DriveLimit = -1;
  EXPECT_EQ(common::DriveAvailable('C'), 0);
}

// The directory in the request is dropped and only the file name is looked for. PROG is searched
// before DATA, so BOTH.DAT is found there. Mode 2 does not find the file in DATA. No key is
// queued, so a prompt in either mode would throw.
TEST_F(Prompts, LocateMissingFileSearchesQuietly) {
  WriteHostFile("DATA/ONLY.DAT", "x");
  WriteHostFile("PROG/BOTH.DAT", "x");
  WriteHostFile("DATA/BOTH.DAT", "x");
  EXPECT_EQ(common::LocateMissingFile("D:\\SOME\\DIR\\ONLY.DAT", 1), "C:\\DATA\\ONLY.DAT");
  EXPECT_EQ(common::LocateMissingFile("BOTH.DAT", 1), "C:\\PROG\\BOTH.DAT");
  EXPECT_EQ(common::LocateMissingFile("ONLY.DAT", 2), "");
  EXPECT_EQ(common::LocateMissingFile("NONE.DAT", 1), "");
}

TEST_F(Prompts, LocateMissingFileAsksForADriveLetter) {
  // Mode 3: "q" tries drive Q (the file is not there), "5" tries drive A (not
  // ready), "d" finds it on drive D.
  std::filesystem::create_directories(root_.path / "Q");
  std::filesystem::create_directories(root_.path / "D");
  // Q is mapped to an empty directory, so that it is ready but lacks the file, which is a
  // different case from drive A, which is not ready at all.
  machine::MapDrive('Q', (root_.path / "Q").string());
  machine::MapDrive('D', (root_.path / "D").string());
  WriteHostFile("D/LATE.DAT", "x");
  Type("q5d");
  EXPECT_EQ(common::LocateMissingFile("X:\\LATE.DAT", 3), "D:LATE.DAT");
}

TEST_F(Prompts, LocateMissingFileMode0Prompt) {
  // The blank makes the function look again. The file is still missing, so the prompt returns, and
  // its second wait throws.
  Type(" ");
  EXPECT_THROW(common::LocateMissingFile("NOWHERE.DAT", 0), machine::ConsoleExhausted);
  const std::string screen = ScreenText();
  EXPECT_NE(screen.find("** FILE 'NOWHERE.DAT' IS MISSING! **"), std::string::npos);
  EXPECT_NE(screen.find("INSERT DISK CONTAINING MISSING FILE IN DRIVE 'A'"), std::string::npos);
  EXPECT_NE(screen.find("PRESS ANY KEY WHEN READY OR Esc TO END EXECUTION: "), std::string::npos);
}

TEST_F(Prompts, AskYesNo) {
  // The counter runs on through the whole test, so only the difference counts. The y that follows
  // the refused x must make no sound.
  const int sounds = machine::LocalSoundCount();
  Type("xy");
  EXPECT_EQ(common::AskYesNo(), "Y");
  EXPECT_EQ(machine::LocalSoundCount(), sounds + 2);  // one two-tone beep for "x"
  Type("\x1B");
  EXPECT_EQ(common::AskYesNo(), "N");
  Type("\r");
  EXPECT_EQ(common::AskYesNo(), "Y");
  EXPECT_EQ(menu::Chain().Toolkit.KeyAnswer.str(), "Y");
}

}  // namespace
