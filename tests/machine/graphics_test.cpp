// Graphics primitives: patterned lines, rounding, viewport clipping and
// relative coordinates, rectangles, circles, tile and colour fills, palette
// and DAC registers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "machine/memory.h"
#include "machine/video.h"

namespace machine {
namespace {

// Draws into the shared machine memory and reads the result back as single pixels, rows of
// characters or whole-screen counts. The fixture resets memory and sets graphics mode, so a test
// begins with 640 by 480 pixels of colour 0 and exact counts are possible. GetPixel, and Run on
// top of it, use viewport coordinates and clipping; CountColour reads the raw pixels and sees the
// whole screen. Tests that set a viewport therefore reset it before they look at its surroundings.
class Graphics : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMemoryForTesting();
    SetVideoMode(kModeGraphics);
  }
  // Pixels x0..x1 of row y as characters: '.' for colour 0, else hex digit.
  static std::string Run(int x0, int x1, int y) {
    std::string out;
    for (int x = x0; x <= x1; ++x) {
      const int colour = GetPixel(x, y);
      // The colour indexes the digit string directly, so the span must lie inside the viewport:
      // GetPixel gives -1 outside it.
      out += colour == 0 ? '.' : "0123456789ABCDEF"[colour];
    }
    return out;
  }
  static int CountColour(int colour) {
    int count = 0;
    // Adds each comparison as 0 or 1; a stray pixel far from the shape changes the total too.
    for (uint8_t pixel : Memory().video.pixels) count += pixel == colour;
    return count;
  }
};

TEST_F(Graphics, LinePatternsStartAtBit15AndLeaveClearBitsAlone) {
  struct Case {
    uint16_t pattern;
    const char* first_32;
  };
  const Case cases[] = {
      {0xFFFF, "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"},
      {0xFF00, "FFFFFFFF33333333FFFFFFFF33333333"},
      {0xF0F0, "FFFF3333FFFF3333FFFF3333FFFF3333"},
      {0x8888, "F333F333F333F333F333F333F333F333"},
  };
  for (const Case& c : cases) {
    // A background of 3 tells a skipped pixel from one painted 0. With FF00h, pixels 10-17 become
    // 15, 18-25 keep 3, and the 16-bit pattern starts again at 26.
    ClearViewport(3);
    DrawPatternLine(10, 20, 41, 20, 15, c.pattern);
    EXPECT_EQ(Run(10, 41, 20), c.first_32) << std::hex << c.pattern;
    // Both ends belong to the line, 10 to 41 being 32 pixels, so its neighbours at 9 and 42 must
    // keep the background.
    EXPECT_EQ(Run(9, 9, 20), "3");
    EXPECT_EQ(Run(42, 42, 20), "3");
  }
}

TEST_F(Graphics, PatternContinuesAlongDiagonalAndVerticalLines) {
  DrawPatternLine(100, 100, 115, 115, 2, 0xF0F0);
  // One pattern bit is used per step, not per x or y: F0F0h gives four steps on, four off.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(GetPixel(100 + i, 100 + i), (i / 4) % 2 == 0 ? 2 : 0) << i;
  DrawPatternLine(200, 300, 200, 285, 4, 0x8000);  // drawn upwards from its first point
  // 8000h lights one step in 16 and this line has exactly 16, so the lit pixel shows which end the
  // pattern starts from.
  EXPECT_EQ(GetPixel(200, 300), 4);
  EXPECT_EQ(GetPixel(200, 299), 0);
  EXPECT_EQ(GetPixel(200, 285), 0);
}

TEST_F(Graphics, RealCoordinatesRoundToNearestPixel) {
  // Virtual 999 scaled by 0.639 and 0.479: 638.361 and 478.521.
  DrawPatternLine(999 * 0.639, 999 * 0.479, 999 * 0.639, 999 * 0.479, 9);
  EXPECT_EQ(GetPixel(638, 479), 9);
  // 10.4 and 12.49 round to 10 and 12, and 50.6 to row 51: three pixels.
  DrawPatternLine(10.4, 50.6, 12.49, 50.6, 5);
  EXPECT_EQ(Run(9, 13, 51), ".555.");
}

TEST_F(Graphics, RelativeViewportMovesOriginAndClips) {
  SetViewport(100, 50, 199, 149, true);
  SetPixel(0, 0, 7);
  // Pixels are stored row by row, 640 to a row, so viewport point 0,0 is screen column 100 of row
  // 50.
  EXPECT_EQ(Memory().video.pixels[50 * 640 + 100], 7);
  EXPECT_EQ(GetPixel(0, 0), 7);
  EXPECT_EQ(GetPixel(100, 0), -1);  // screen x 200: outside
  // On the screen this runs from x 80 to 400 in row 60; the clip leaves 100 to 199, which is 100
  // pixels.
  DrawPatternLine(-20, 10, 300, 10, 12);
  ResetViewport();
  EXPECT_EQ(Run(98, 101, 60), "..CC");
  EXPECT_EQ(Run(198, 201, 60), "CC..");
  EXPECT_EQ(CountColour(12), 100);
}

TEST_F(Graphics, AbsoluteViewportOnlyClips) {
  SetViewport(199, 149, 100, 50, false);  // corners in either order
  SetPixel(150, 100, 6);
  SetPixel(10, 10, 6);
  EXPECT_EQ(GetPixel(150, 100), 6);
  EXPECT_EQ(GetPixel(10, 10), -1);
  // The clear that follows covers the whole viewport, so a pixel of colour 5 that survives would
  // have to lie outside the clip.
  DrawRectangle(0, 0, 639, 479, 5, true);
  ClearViewport(1);
  ResetViewport();
  EXPECT_EQ(CountColour(1), 100 * 100);
  EXPECT_EQ(CountColour(5), 0);
  EXPECT_EQ(GetPixel(10, 10), 0);
}

TEST_F(Graphics, ViewportBeyondTheScreenIsClampedToIt) {
  SetViewport(600, 400, 700, 500, false);
  ClearViewport(2);
  ResetViewport();
  // Columns 600-639 and rows 400-479 remain.
  EXPECT_EQ(CountColour(2), 40 * 80);
}

TEST_F(Graphics, FarAndInvalidCoordinatesDrawOnlyWhatIsOnScreen) {
  // The ends lie far outside the range of a 32-bit int, so the line has to be clipped before its
  // coordinates become integers.
  DrawPatternLine(-1e12, 240, 1e12, 240, 3);
  EXPECT_EQ(CountColour(3), 640);
  // A line with a NaN or infinite coordinate draws nothing, not even its valid part; the huge
  // circle has no point on the screen.
  DrawPatternLine(std::nan(""), 0, 10, 10, 4);
  DrawPatternLine(0, 0, std::numeric_limits<double>::infinity(), 0, 4);
  DrawCircle(320, 240, 1e30, 4);
  EXPECT_EQ(CountColour(4), 0);
}

TEST_F(Graphics, RectangleOutlineAndFill) {
  DrawRectangle(10, 10, 14, 13, 9, false);
  EXPECT_EQ(Run(9, 15, 10), ".99999.");
  EXPECT_EQ(Run(9, 15, 11), ".9...9.");
  EXPECT_EQ(Run(9, 15, 13), ".99999.");
  // The corners come in reverse order and both are included: columns 20-24 by rows 20-23.
  DrawRectangle(24, 23, 20, 20, 10, true);
  EXPECT_EQ(CountColour(10), 5 * 4);
}

TEST_F(Graphics, CircleIsSymmetricWithRadiusInPixels) {
  DrawCircle(320, 240, 6, 13);
  EXPECT_EQ(GetPixel(326, 240), 13);
  EXPECT_EQ(GetPixel(314, 240), 13);
  EXPECT_EQ(GetPixel(320, 246), 13);
  EXPECT_EQ(GetPixel(320, 234), 13);
  EXPECT_EQ(GetPixel(320, 240), 0);
  EXPECT_EQ(GetPixel(327, 240), 0);
  // Comparing left with right, top with bottom and dx with dy ties all eight octants together; the
  // square reaches one pixel past the radius to catch strays.
  for (int dy = -7; dy <= 7; ++dy) {
    for (int dx = -7; dx <= 7; ++dx) {
      const int colour = GetPixel(320 + dx, 240 + dy);
      EXPECT_EQ(colour, GetPixel(320 - dx, 240 + dy)) << dx << "," << dy;
      EXPECT_EQ(colour, GetPixel(320 + dx, 240 - dy)) << dx << "," << dy;
      EXPECT_EQ(colour, GetPixel(320 + dy, 240 + dx)) << dx << "," << dy;
      if (colour == 13) {
        // A pixel of the outline may lie at most 0.75 from the true radius.
        EXPECT_NEAR(std::hypot(dx, dy), 6.0, 0.75) << dx << "," << dy;
      }
    }
  }
  // Radius 0 is a single pixel, not an empty circle.
  DrawCircle(100, 100, 0, 2);
  EXPECT_EQ(CountColour(2), 1);
}

TEST_F(Graphics, TilePaintFillsClosedBoxByPlanesAndRows) {
  DrawRectangle(100, 100, 131, 131, 15, false);
  // Row 0: blue AAh and intensity F0h; row 1: red 0Fh, green FFh.
  const uint8_t tile[8] = {0xAA, 0x00, 0x00, 0xF0, 0x00, 0xFF, 0x0F, 0x00};
  // Each tile row is four bytes, in the order blue, green, red, intensity. At x 104 the bit is
  // 80h: blue and intensity are set, giving 1 + 8 = 9; at x 105 only intensity is, giving 8.
  PaintTile(110, 110, tile, 15);
  // Screen rows alternate tile rows (even y: row 0); x mod 8 picks the bit.
  EXPECT_EQ(Run(104, 111, 110), "98981.1.");
  EXPECT_EQ(Run(104, 111, 111), "22226666");
  EXPECT_EQ(Run(99, 100, 110), ".F");  // border kept, outside untouched
  EXPECT_EQ(GetPixel(115, 99), 0);
  EXPECT_EQ(GetPixel(115, 132), 0);
  // A 32 by 32 outline counts each corner once: 4 * 31 = 124.
  EXPECT_EQ(CountColour(15), 4 * 31);
}

TEST_F(Graphics, ColourZeroTileClearsTheInsideOnly) {
  // The screen is first filled with 4, so a leak through the box would show up as extra pixels of
  // colour 0.
  DrawRectangle(0, 0, 639, 479, 4, true);
  DrawRectangle(50, 50, 60, 60, 14, false);
  const uint8_t tile[8] = {};
  PaintTile(55, 55, tile, 14);
  EXPECT_EQ(CountColour(0), 9 * 9);
  EXPECT_EQ(GetPixel(49, 55), 4);
}

TEST_F(Graphics, FillStopsAtTheClipEdge) {
  SetViewport(200, 200, 299, 249, false);
  // No pixel has the border colour 15 here, so only the viewport can stop the fill.
  PaintColour(250, 220, 3, 15);
  ResetViewport();
  EXPECT_EQ(CountColour(3), 100 * 50);
  EXPECT_EQ(GetPixel(199, 220), 0);
  EXPECT_EQ(GetPixel(250, 250), 0);
}

TEST_F(Graphics, FillWithTheBorderColourInItsTileTerminates) {
  DrawRectangle(10, 10, 40, 40, 15, false);
  // Four bytes make a tile of one row. Where x mod 8 is below 4 it paints 15, the border colour;
  // elsewhere it paints 0, the colour already there, so pixel colours alone cannot tell the fill
  // where it has been.
  const uint8_t tile[4] = {0xF0, 0xF0, 0xF0, 0xF0};  // left half colour 15
  PaintTile(20, 20, tile, 15);
  EXPECT_EQ(Run(11, 18, 20), "F....FFF");
  // Border 4 x 30 pixels; inside, 13 of the 29 columns of each of 29 rows.
  EXPECT_EQ(CountColour(15), 120 + 29 * 13);
  EXPECT_EQ(GetPixel(9, 20), 0);
  EXPECT_EQ(GetPixel(41, 20), 0);
}

TEST_F(Graphics, FillFromBorderPixelOrOutsideClipDoesNothing) {
  DrawRectangle(10, 10, 20, 20, 15, false);
  // The start point is itself on the border.
  PaintColour(10, 15, 2, 15);
  SetViewport(0, 0, 5, 5, true);
  // The start point now lies outside the 6 by 6 viewport.
  PaintColour(15, 15, 2, 15);
  ResetViewport();
  EXPECT_EQ(CountColour(2), 0);
}

TEST_F(Graphics, PaletteAndDacDefaultsAndAccess) {
  const uint8_t expected[17] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63, 0};
  for (int i = 0; i < 17; ++i) EXPECT_EQ(PaletteRegister(i), expected[i]) << i;
  struct Dac {
    int index;
    uint8_t red, green, blue;
  };
  const Dac dacs[] = {{0, 0, 0, 0},          {1, 0, 0, 0x2A},        {6, 0x2A, 0x15, 0},
                      {7, 0x2A, 0x2A, 0x2A}, {8, 0x15, 0x15, 0x15},   {15, 0x3F, 0x3F, 0x3F},
                      {20, 0x2A, 0x15, 0},   {56, 0x15, 0x15, 0x15},  {62, 0x3F, 0x3F, 0x15},
                      {63, 0x3F, 0x3F, 0x3F}, {64, 0, 0, 0},          {255, 0, 0, 0}};
  for (const Dac& d : dacs) {
    // 99 is above the largest DAC value, 63, so a call that leaves its outputs alone cannot pass
    // for an entry of zeros.
    uint8_t r = 99, g = 99, b = 99;
    GetDacRegister(d.index, r, g, b);
    EXPECT_EQ(r, d.red) << d.index;
    EXPECT_EQ(g, d.green) << d.index;
    EXPECT_EQ(b, d.blue) << d.index;
  }
  // Palette registers keep six bits: FFh becomes 3Fh.
  SetPaletteRegister(6, 0xFF);
  EXPECT_EQ(PaletteRegister(6), 0x3F);
  // There are 16 registers; a write past them has no effect and a read gives 0.
  SetPaletteRegister(17, 5);
  EXPECT_EQ(PaletteRegister(17), 0);
  // DAC values keep six bits as well, so 64 becomes 0 while 63 and 1 stay.
  SetDacRegister(200, 63, 64, 1);
  uint8_t r = 0, g = 0, b = 0;
  GetDacRegister(200, r, g, b);
  EXPECT_EQ(r, 63);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 1);
  GetDacRegister(256, r, g, b);
  EXPECT_EQ(r + g + b, 0);
  // A mode set restores the default palette, undoing the 3Fh above.
  SetVideoMode(kModeText);
  EXPECT_EQ(PaletteRegister(6), 20);
}

}  // namespace
}  // namespace machine
