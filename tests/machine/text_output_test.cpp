// Text output in both video modes: cursor movement, wrap and scroll, colour
// attributes, the text shadow of the graphics screen, save and restore.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "machine/memory.h"
#include "machine/video.h"

namespace machine {
namespace {

// Prints through the cursor and checks the result as text cells, as pixels and as the lines that
// ScreenTextLines returns. In text mode those lines come from the cells; in graphics mode they
// come from a separate shadow that Print fills while it draws the glyphs. Locate and the cursor
// queries count from 1, while the cell calls and Row count from 0. Tests start in text mode on
// reset memory, and those about graphics switch over themselves.
class TextOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMemoryForTesting();
    SetVideoMode(kModeText);
  }
  static std::string Row(int row) {
    // 30 lines suit the taller graphics screen, and 81 bytes hold 80 columns and the terminator;
    // row must be 0 to 29.
    char lines[30][81];
    ScreenTextLines(lines, 30);
    return lines[row];
  }
};

TEST_F(TextOutput, PrintsAtCursorInCurrentColourAndAttribute) {
  SetTextColour(14, 1);
  Locate(3, 10);
  // Taken after the colour and cursor calls, so the growth checked below comes from Print.
  const uint32_t before = Memory().video.change_counter;
  Print("AB");
  EXPECT_EQ(CellCharacter(2, 9), 'A');
  EXPECT_EQ(CellCharacter(2, 10), 'B');
  // Background in the high half, foreground in the low: 1 and 14 give 1Eh.
  EXPECT_EQ(CellAttribute(2, 9), 0x1E);
  EXPECT_EQ(CursorRow(), 3);
  EXPECT_EQ(CursorColumn(), 12);
  EXPECT_GT(Memory().video.change_counter, before);
  // Foregrounds from 16 up mean blink: 20 is colour 4 with bit 7 set.
  SetTextColour(16 + 4, 2);  // blinking red on green
  Print("C");
  EXPECT_EQ(CellAttribute(2, 11), 0x80 | 0x20 | 0x04);
}

TEST_F(TextOutput, LocateClampsToTheScreen) {
  Locate(0, 0);
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(CursorColumn(), 1);
  Locate(99, 99);
  EXPECT_EQ(CursorRow(), 25);
  EXPECT_EQ(CursorColumn(), 80);
  // The row limit follows the mode: 480 lines of 16-pixel cells make 30 rows.
  SetVideoMode(kModeGraphics);
  Locate(99, 1);
  EXPECT_EQ(CursorRow(), 30);
}

TEST_F(TextOutput, WrapsAtColumn80) {
  Locate(5, 79);
  // X and Y take columns 79 and 80; Z goes to column 1 of the next row and leaves the cursor at 2.
  Print("XYZ");
  EXPECT_EQ(CellCharacter(4, 78), 'X');
  EXPECT_EQ(CellCharacter(4, 79), 'Y');
  EXPECT_EQ(CellCharacter(5, 0), 'Z');
  EXPECT_EQ(CursorRow(), 6);
  EXPECT_EQ(CursorColumn(), 2);
}

TEST_F(TextOutput, LastCellIsWrittenWithoutScrollingAndTheNextCharacterScrolls) {
  Locate(1, 1);
  Print("TOP");
  Locate(25, 80);
  Print("*");
  EXPECT_EQ(CellCharacter(24, 79), '*');
  EXPECT_EQ(CellCharacter(0, 0), 'T');
  // The scroll waits for this character. It moves the star up to row 23, pushes TOP off the screen
  // and puts the new character in column 0 of the last row.
  Print("!");
  EXPECT_EQ(CellCharacter(23, 79), '*');
  EXPECT_EQ(CellCharacter(24, 0), '!');
  EXPECT_EQ(CellCharacter(0, 0), ' ');
}

TEST_F(TextOutput, NewLineOnLastRowScrollsWithBackgroundFill) {
  Locate(2, 1);
  Print("SECOND");
  SetTextColour(7, 4);
  Locate(25, 1);
  Print("LAST");
  NewLine();
  EXPECT_EQ(Row(0).substr(0, 6), "SECOND");
  EXPECT_EQ(Row(23).substr(0, 4), "LAST");
  EXPECT_EQ(Row(24), std::string(80, ' '));
  // The row scrolled in takes the current colours, 7 on 4, not those of the text above.
  EXPECT_EQ(CellAttribute(24, 0), 0x47);
  EXPECT_EQ(CursorRow(), 25);
  EXPECT_EQ(CursorColumn(), 1);
}

TEST_F(TextOutput, ClearScreenUsesBackgroundAndHomesCursor) {
  Print("JUNK");
  SetTextColour(15, 1);
  ClearScreen();
  // The first and last of the 80 * 25 cells.
  for (int cell : {0, 1999}) {
    EXPECT_EQ(CellCharacter(cell / 80, cell % 80), ' ');
    EXPECT_EQ(CellAttribute(cell / 80, cell % 80), 0x1F);
  }
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(CursorColumn(), 1);
}

TEST_F(TextOutput, SaveAndRestoreRoundTripTheWholeScreen) {
  // Character and attribute differ from row to row, so a shifted or swapped copy would show.
  for (int row = 0; row < 25; ++row) PutCell(row, row * 3, static_cast<uint8_t>('A' + row), static_cast<uint8_t>(row));
  std::array<uint8_t, 4000> saved{};
  SaveTextScreen(saved);
  EXPECT_EQ(saved[0], 'A');
  // A cell is two bytes, character then attribute: row 24, column 72 is cell 1992, its attribute
  // at byte 3985.
  EXPECT_EQ(saved[(24 * 80 + 72) * 2 + 1], 24);
  ClearScreen();
  RestoreTextScreen(saved);
  for (int row = 0; row < 25; ++row) {
    EXPECT_EQ(CellCharacter(row, row * 3), 'A' + row);
    EXPECT_EQ(CellAttribute(row, row * 3), row);
  }
  // The second save compares all 4000 bytes, not just the 25 cells checked above.
  std::array<uint8_t, 4000> again{};
  SaveTextScreen(again);
  EXPECT_EQ(saved, again);
}

TEST_F(TextOutput, OutOfRangeCellsAreIgnored) {
  PutCell(25, 0, 'X', 7);
  PutCell(-1, 0, 'X', 7);
  PutCell(0, 80, 'X', 7);
  // Reading outside the screen gives 0, which differs from the blank of an empty cell.
  EXPECT_EQ(CellCharacter(25, 0), 0);
  EXPECT_EQ(Row(24), std::string(80, ' '));
}

TEST_F(TextOutput, GraphicsTextDrawsGlyphOnPaintedBackgroundAndFillsShadow) {
  SetVideoMode(kModeGraphics);
  SetTextColour(14, 1);
  Locate(3, 5);  // cell row 2, column 4: pixels x 32-39, y 32-47
  Print("A");
  const auto glyph = Glyph('A');
  for (int line = 0; line < 16; ++line) {
    for (int x = 0; x < 8; ++x) {
      // Clear glyph bits are painted in the background colour, not left as they were.
      const int expected = (glyph[line] & (0x80 >> x)) ? 14 : 1;
      ASSERT_EQ(GetPixel(32 + x, 32 + line), expected) << "line " << line << " x " << x;
    }
  }
  EXPECT_EQ(GetPixel(31, 32), 0);
  EXPECT_EQ(Row(2).substr(0, 6), "    A ");
  EXPECT_EQ(CellCharacter(2, 4), ' ');  // the text buffer is not the graphics screen
}

TEST_F(TextOutput, GraphicsModeScrollsPixelsAndShadowTogether) {
  SetVideoMode(kModeGraphics);
  Locate(2, 1);
  Print("KEEP");
  Locate(30, 1);
  Print("BOTTOM");
  NewLine();
  EXPECT_EQ(Row(0).substr(0, 4), "KEEP");
  EXPECT_EQ(Row(28).substr(0, 6), "BOTTOM");
  EXPECT_EQ(Row(29), std::string(80, ' '));
  const auto glyph = Glyph('K');
  int lit = 0;
  for (int line = 0; line < 16; ++line) {
    for (int x = 0; x < 8; ++x) lit += GetPixel(x, line) == 15;
  }
  int expected = 0;
  for (uint8_t bits : glyph) expected += __builtin_popcount(bits);
  EXPECT_EQ(lit, expected);
  // The last 16 lines are new and must hold the background, 0.
  for (int y = 464; y < 480; ++y) EXPECT_EQ(GetPixel(3, y), 0);
}

TEST_F(TextOutput, ClearingInGraphicsModeClearsTheShadowCellsCovered) {
  SetVideoMode(kModeGraphics);
  Locate(1, 1);
  Print("ABCDEFGH");
  // Pixels 8-31 of rows 0-15 cover cells 1-3 wholly; cell 4 (32-39) only by
  // its first pixel, so it stays.
  SetViewport(8, 0, 32, 15, false);
  ClearViewport(0);
  EXPECT_EQ(Row(0).substr(0, 8), "A   EFGH");
  ResetViewport();
  ClearScreen();
  EXPECT_EQ(Row(0), std::string(80, ' '));
  Print("X");
  // Leaving graphics mode and coming back must empty the shadow too, so the X is gone.
  SetVideoMode(kModeText);
  SetVideoMode(kModeGraphics);
  EXPECT_EQ(Row(0), std::string(80, ' '));
}

TEST_F(TextOutput, ModeSetResetsStateAndRefusesOtherModes) {
  SetTextColour(3, 2);
  Locate(10, 10);
  Print("Q");
  SetViewport(10, 10, 20, 20, true);
  EXPECT_TRUE(SetVideoMode(kModeGraphics));
  EXPECT_EQ(VideoMode(), kModeGraphics);
  EXPECT_EQ(ScreenRows(), 30);
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(TextForeground(), 15);
  EXPECT_EQ(TextBackground(), 0);
  EXPECT_EQ(Memory().video.viewport_active, 0);
  // With the old viewport still active this corner would read -1.
  EXPECT_EQ(GetPixel(639, 479), 0);
  EXPECT_TRUE(SetVideoMode(kModeText));
  EXPECT_EQ(ScreenRows(), 25);
  EXPECT_EQ(TextForeground(), 7);
  EXPECT_EQ(CellCharacter(9, 9), ' ');
  EXPECT_EQ(CellAttribute(9, 9), 0x07);
  // A refused mode returns false and leaves the current one in force.
  EXPECT_FALSE(SetVideoMode(0x13));
  EXPECT_EQ(VideoMode(), kModeText);
}

TEST_F(TextOutput, ScreenTextLinesShowsBlankForEmptyCellsAndRowsPastTheScreen) {
  PutCell(0, 0, 0, 7);
  PutCell(0, 1, 0xC9, 7);
  char lines[27][81];
  // Two lines more than text mode has; the extra ones come back as empty strings, not as 80
  // blanks.
  ScreenTextLines(lines, 27);
  EXPECT_EQ(lines[0][0], ' ');
  // Where char is signed, C9h would compare as a negative number without the cast.
  EXPECT_EQ(static_cast<uint8_t>(lines[0][1]), 0xC9);
  EXPECT_EQ(std::string(lines[0]).size(), 80u);
  EXPECT_STREQ(lines[25], "");
  EXPECT_STREQ(lines[26], "");
}

}  // namespace
}  // namespace machine
