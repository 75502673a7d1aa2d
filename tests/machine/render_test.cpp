// The renderer: text cells and graphics pixels through palette and DAC to
// true colour, and the text cursor.
#include <gtest/gtest.h>

#include "machine/memory.h"
#include "machine/render.h"
#include "machine/video.h"

namespace machine {
namespace {

// Sets up video memory through the drawing calls, renders it into a Frame and compares single
// pixels with 0xRRGGBB values. SetUp only resets memory, so each test chooses its mode first. A
// frame holds the state at the time of RenderFrame, so tests render again after a change.
class Render : public ::testing::Test {
 protected:
  void SetUp() override { ResetMemoryForTesting(); }
  static uint32_t At(const Frame& frame, int x, int y) { return frame.pixels[y * frame.width + x]; }
};

TEST_F(Render, TextCellShowsGlyphInAttributeColours) {
  SetVideoMode(kModeText);
  PutCell(1, 2, 'A', 0x9E);  // yellow on blue, blink bit set (shown steadily)
  Frame frame;
  RenderFrame(Memory().video, frame);
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 400);
  const auto glyph = Glyph('A');
  for (int line = 0; line < 16; ++line) {
    for (int x = 0; x < 8; ++x) {
      // Bit 7 of a glyph row is the leftmost pixel.
      const uint32_t expected = (glyph[line] & (0x80 >> x)) ? 0xFFFF55 : 0x0000AA;
      ASSERT_EQ(At(frame, 16 + x, 16 + line), expected) << line << "," << x;
    }
  }
  EXPECT_EQ(At(frame, 0, 0), 0x000000u);
}

TEST_F(Render, VisibleCursorIsAnUnderlineInTheForeground) {
  SetVideoMode(kModeText);
  // Locate counts from 1 and PutCell from 0: this is the cell at x 24, y 32.
  Locate(3, 4);
  Frame frame;
  RenderFrame(Memory().video, frame);
  EXPECT_EQ(At(frame, 24, 32 + 15), 0x000000u);
  ShowCursor(true);
  RenderFrame(Memory().video, frame);
  // The cursor fills the last two of the cell's 16 lines, 14 and 15, across its full width.
  for (int x = 24; x < 32; ++x) {
    EXPECT_EQ(At(frame, x, 32 + 14), 0xAAAAAAu);
    EXPECT_EQ(At(frame, x, 32 + 15), 0xAAAAAAu);
  }
  EXPECT_EQ(At(frame, 24, 32 + 13), 0x000000u);
}

TEST_F(Render, GraphicsPixelGoesThroughPaletteAndDac) {
  SetVideoMode(kModeGraphics);
  SetPixel(5, 470, 6);
  SetPixel(6, 470, 8);
  Frame frame;
  RenderFrame(Memory().video, frame);
  ASSERT_EQ(frame.height, 480);
  EXPECT_EQ(At(frame, 5, 470), 0xAA5500u);  // brown through palette 20
  EXPECT_EQ(At(frame, 6, 470), 0x555555u);  // dark grey through palette 56
  SetPaletteRegister(6, 40);
  // Six-bit values are stretched to the full eight: 3Fh becomes FFh and 20h becomes 82h, where a
  // plain shift by two would give FCh and 80h.
  SetDacRegister(40, 0x3F, 0x01, 0x20);
  RenderFrame(Memory().video, frame);
  EXPECT_EQ(At(frame, 5, 470), 0xFF0482u);
  SetVideoMode(kModeText);
  // The same frame is used again, so its pixel store must shrink with the height.
  RenderFrame(Memory().video, frame);
  EXPECT_EQ(frame.height, 400);
  EXPECT_EQ(frame.pixels.size(), 640u * 400u);
}

}  // namespace
}  // namespace machine
