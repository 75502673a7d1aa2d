// The picture code: header layout and palette rules, the run-length code as
// the writer produces it, and the screen line layouts of the display types.
#include <gtest/gtest.h>

#include <vector>

#include "picture_fixture.h"

namespace {

using picture_test::PictureTest;
using Bytes = std::vector<uint8_t>;
using picture_test::Word;

class PcxHeaderTest : public PictureTest {};

// The fixture has already selected type 18, so BuildPcxHeader reads the recorded display state.
// DrawTestScreen is needed for its DAC values, which give the palette check something other than
// zeros.
TEST_F(PcxHeaderTest, Type18HeaderFieldsAndDacPalette) {
  picture_test::DrawTestScreen(Video());
  picture::PcxHeader header;
  ASSERT_TRUE(picture::BuildPcxHeader(header));
  uint8_t bytes[picture::kPcxHeaderBytes];
  picture::EncodePcxHeader(header, bytes);
  EXPECT_EQ(bytes[0], 0x0A);
  EXPECT_EQ(bytes[1], 5);
  EXPECT_EQ(bytes[2], 1);
  EXPECT_EQ(bytes[3], 1);
  EXPECT_EQ(Word(bytes, 4), 0);
  EXPECT_EQ(Word(bytes, 6), 0);
  EXPECT_EQ(Word(bytes, 8), 639);
  EXPECT_EQ(Word(bytes, 10), 479);
  EXPECT_EQ(Word(bytes, 12), 640);
  EXPECT_EQ(Word(bytes, 14), 480);
  // DAC components have 6 bits and the header's have 8, hence the shift: entry 0 has green 63, so
  // byte 17 must be 252.
  for (int k = 0; k < 16; ++k)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(bytes[16 + k * 3 + c], Video().dac[k][c] << 2) << k << "," << c;
  EXPECT_EQ(bytes[64], 0);
  EXPECT_EQ(bytes[65], 4);
  // Bytes per line counts a single plane: 640 pixels at 1 bit each make 80 bytes, and the four
  // planes together make 320.
  EXPECT_EQ(Word(bytes, 66), 80);
  EXPECT_EQ(Word(bytes, 68), 1);
  for (int i = 70; i < 128; ++i) EXPECT_EQ(bytes[i], 0) << i;

  // Encoding the decoded header again must give the same 128 bytes, so a field dropped or moved by
  // either direction shows up here.
  picture::PcxHeader decoded = picture::DecodePcxHeader(bytes);
  uint8_t again[picture::kPcxHeaderBytes];
  picture::EncodePcxHeader(decoded, again);
  EXPECT_EQ(0, std::memcmp(bytes, again, sizeof bytes));
}

TEST(PcxHeaderCodec, DecodesEveryFieldAtItsOffset) {
  uint8_t bytes[picture::kPcxHeaderBytes];
  // Each byte holds its offset plus 1, so a wrong offset gives a wrong value. Words are low byte
  // first: x_min at offset 4 reads bytes 5 and 6 as 0605h.
  for (int i = 0; i < picture::kPcxHeaderBytes; ++i) bytes[i] = static_cast<uint8_t>(i + 1);
  picture::PcxHeader header = picture::DecodePcxHeader(bytes);
  EXPECT_EQ(header.manufacturer, 1);
  EXPECT_EQ(header.version, 2);
  EXPECT_EQ(header.encoding, 3);
  EXPECT_EQ(header.bits_per_pixel, 4);
  EXPECT_EQ(header.x_min, 0x0605);
  EXPECT_EQ(header.y_min, 0x0807);
  EXPECT_EQ(header.x_max, 0x0A09);
  EXPECT_EQ(header.y_max, 0x0C0B);
  EXPECT_EQ(header.horizontal_resolution, 0x0E0D);
  EXPECT_EQ(header.vertical_resolution, 0x100F);
  EXPECT_EQ(header.palette[0], 17);
  EXPECT_EQ(header.palette[47], 64);
  EXPECT_EQ(header.reserved, 65);
  EXPECT_EQ(header.planes, 66);
  EXPECT_EQ(header.bytes_per_line, 0x4443);
  EXPECT_EQ(header.palette_information, 0x4645);
  EXPECT_EQ(header.filler[0], 71);
  EXPECT_EQ(header.filler[57], 128);
  uint8_t again[picture::kPcxHeaderBytes];
  picture::EncodePcxHeader(header, again);
  EXPECT_EQ(0, std::memcmp(bytes, again, sizeof bytes));
}

TEST_F(PcxHeaderTest, PaletteRulesOfTheOtherTypes) {
  // 13-16: the palette register table read as rgbRGB.
  for (int type : {13, 14, 16}) {
    picture::SelectDisplayType(type, 0, 0);
    picture::PcxHeader header;
    ASSERT_TRUE(picture::BuildPcxHeader(header)) << type;
    // Each component adds 55h for its lower-case bit and AAh for its capital one, giving 0, 55h,
    // AAh or FFh. Entry 6 is AA,55,00, so its green comes from the 55h bit alone.
    const uint8_t expected[16][3] = {
        {0, 0, 0}, {0, 0, 0xAA}, {0, 0xAA, 0}, {0, 0xAA, 0xAA}, {0xAA, 0, 0}, {0xAA, 0, 0xAA},
        {0xAA, 0x55, 0}, {0xAA, 0xAA, 0xAA}, {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55},
        {0x55, 0xFF, 0xFF}, {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
    for (int k = 0; k < 16; ++k)
      for (int c = 0; c < 3; ++c) EXPECT_EQ(header.palette[k * 3 + c], expected[k][c]) << type << " entry " << k;
  }
  // 4-6: the CGA colour-select byte.
  machine::Memory().bios.cga_colour_select = 0x3B;
  struct Cga { int type; uint8_t byte0, byte3; };
  // The select byte 3Bh has Bh in its low four bits. Types 4 and 5 expect it unshifted in byte 0,
  // type 6 expects it in the upper half as B0h. The 60h in byte 3 equals bits 4 and 5, 30h, moved
  // up one place.
  for (Cga c : {Cga{4, 0x0B, 0x60}, Cga{5, 0x0B, 0x60}, Cga{6, 0xB0, 0}}) {
    picture::SelectDisplayType(c.type, 0, 0);
    picture::PcxHeader header;
    ASSERT_TRUE(picture::BuildPcxHeader(header));
    EXPECT_EQ(header.palette[0], c.byte0) << c.type;
    EXPECT_EQ(header.palette[3], c.byte3) << c.type;
    for (int i = 0; i < 48; ++i)
      if (i != 0 && i != 3) {
        EXPECT_EQ(header.palette[i], 0) << c.type << " byte " << i;
      }
  }
  // 17, 19, 20: no palette.
  picture_test::DrawTestScreen(Video());
  // The DAC was filled by DrawTestScreen just before, so an all-zero palette shows that these
  // types do not copy it.
  for (int type : {17, 19, 20}) {
    picture::SelectDisplayType(type, 0, 0);
    picture::PcxHeader header;
    ASSERT_TRUE(picture::BuildPcxHeader(header));
    EXPECT_EQ(header.palette, (std::array<uint8_t, 48>{})) << type;
  }
  // Type 20, the last of the loop above, is still selected here. The order of that list therefore
  // matters: 720 x 348 pixels at 1 bit give 90 bytes a line.
  picture::PcxHeader header;
  ASSERT_TRUE(picture::BuildPcxHeader(header));
  EXPECT_EQ(header.x_max, 719);
  EXPECT_EQ(header.y_max, 347);
  EXPECT_EQ(header.bytes_per_line, 90);
  // Unsupported types, text modes and 15 among them.
  for (int type : {3, 15, 25, 88}) {
    picture::SelectDisplayType(type, 0, 0);
    EXPECT_FALSE(picture::BuildPcxHeader(header)) << type;
  }
}

// One input line with the exact code expected for it; the name only labels a failure.
struct CodeCase {
  const char* name;
  Bytes line;
  Bytes code;
};

Bytes Repeat(int count, uint8_t value) { return Bytes(static_cast<size_t>(count), value); }
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A pair is C0h plus the count, then the value, with at most 63 in a run. So 320 equal bytes are
// five full runs and one of 5, coded C5h. A single byte left over is written bare below C0h, but
// needs a C1h prefix from C0h up, where it would otherwise read as a count.
TEST(PcxCode, RunLengthCodeAsTheWriterProducesIt) {
  const CodeCase cases[] = {
      {"one colour line of 320", Repeat(320, 0x11),
       Join({Bytes{0xFF, 0x11}, {0xFF, 0x11}, {0xFF, 0x11}, {0xFF, 0x11}, {0xFF, 0x11}, {0xC5, 0x11}})},
      {"lone bytes below C0h stand alone", {0x00, 0x41, 0xBF}, {0x00, 0x41, 0xBF}},
      {"lone bytes of C0h and above", {0xC0, 0x01, 0xFF}, {0xC1, 0xC0, 0x01, 0xC1, 0xFF}},
      {"run of 2", {7, 7}, {0xC2, 7}},
      {"run of 62", Repeat(62, 3), {0xFE, 3}},
      {"run of 63", Repeat(63, 3), {0xFF, 3}},
      {"run of 64 below C0h", Repeat(64, 3), {0xFF, 3, 3}},
      {"run of 64 of C0h or more", Repeat(64, 0xE0), {0xFF, 0xE0, 0xC1, 0xE0}},
      {"run of 126", Repeat(126, 9), {0xFF, 9, 0xFF, 9}},
      {"run of 127", Repeat(127, 9), {0xFF, 9, 0xFF, 9, 9}},
      {"run of 63 then another value", Join({Repeat(63, 5), {6}}), {0xFF, 5, 6}},
      {"one byte", {0xC7}, {0xC1, 0xC7}},
      {"empty line", {}, {}},
  };
  for (const CodeCase& c : cases) {
    Bytes code;
    // AppendPcxLine adds to the end of its output, so every case starts with an empty vector.
    picture::AppendPcxLine(c.line, code);
    EXPECT_EQ(code, c.code) << c.name;
  }
}

TEST(PcxCode, RunsCrossPlanesButNotLines) {
  // A 4-plane line whose planes end and start with the same byte: one run
  // across the plane boundary at byte 80.
  Bytes line = Join({Repeat(78, 0), Repeat(2, 0x55), Repeat(3, 0x55), Repeat(77, 0xAA), Repeat(160, 0xFF)});
  Bytes code;
  picture::AppendPcxLine(line, code);
  // The 78 zeros split into 63 + 15 (FFh, CFh) and the 77 bytes of AAh into 63 + 14. The five 55h
  // bytes around the boundary make one C5h pair; coding each plane alone would give C2h and C3h
  // pairs instead.
  Bytes expected = {0xFF, 0, 0xCF, 0, 0xC5, 0x55, 0xFF, 0xAA, 0xCE, 0xAA,
                    0xFF, 0xFF, 0xFF, 0xFF, 0xC0 + 34, 0xFF};
  EXPECT_EQ(code, expected);
  // Two equal lines encoded one after the other: each starts its own run.
  Bytes two;
  picture::AppendPcxLine(Repeat(10, 4), two);
  // A run carried over from the first call would come out as one pair, D4h for 20 bytes, instead
  // of two CAh pairs.
  picture::AppendPcxLine(Repeat(10, 4), two);
  EXPECT_EQ(two, (Bytes{0xCA, 4, 0xCA, 4}));
}

class ScreenLineTest : public PictureTest {};

TEST_F(ScreenLineTest, LayoutsOfEachDisplayType) {
  uint8_t* row5 = &Video().pixels[5 * 640];
  // Colours 0..15 repeating along the row.
  for (int x = 0; x < 640; ++x) row5[x] = static_cast<uint8_t>(x % 16);
  // 320 bytes hold the longest line read here: four planes of 80 bytes for type 18, or 320
  // single-byte pixels for type 19.
  Bytes line(320);

  picture::ReadScreenLine(18, line, 5);
  // Pixels 0-7 are colours 0-7: plane 0 holds bit 0 of each, 01010101;
  // pixels 8-15 are 8-15: plane 3 all set.
  EXPECT_EQ(line[0], 0x55);
  // Planes follow each other 80 bytes apart. Bit 1 of colours 0-7 is 00110011, or 33h, and bit 2
  // is 00001111, or 0Fh.
  EXPECT_EQ(line[80], 0x33);
  EXPECT_EQ(line[160], 0x0F);
  EXPECT_EQ(line[240], 0x00);
  EXPECT_EQ(line[1], 0x55);
  EXPECT_EQ(line[241], 0xFF);

  // The EEh fill marks bytes that type 13 must leave alone. Its planes are 40 bytes each, so plane
  // 3 starts at 120 and byte 160 is the first one past the line.
  std::fill(line.begin(), line.end(), 0xEE);
  picture::ReadScreenLine(13, line, 5);
  EXPECT_EQ(line[0], 0x55);
  EXPECT_EQ(line[40], 0x33);
  EXPECT_EQ(line[120 + 1], 0xFF);
  EXPECT_EQ(line[160], 0xEE);  // 4 x 40 bytes only

  picture::ReadScreenLine(17, line, 5);  // 1 bit: bit 0 of the colour
  EXPECT_EQ(line[0], 0x55);
  EXPECT_EQ(line[79], 0x55);

  picture::ReadScreenLine(4, line, 5);  // 2 bits, leftmost pixel in bits 7-6
  // Two bits a pixel: 00, 01, 10, 11 packed from the left make 1Bh.
  EXPECT_EQ(line[0], 0x1B);  // colours 0,1,2,3
  EXPECT_EQ(line[1], 0x1B);  // 4,5,6,7 masked to 2 bits

  picture::ReadScreenLine(19, line, 5);  // a byte a pixel
  for (int x = 0; x < 320; ++x) EXPECT_EQ(line[x], x % 16) << x;

  picture::ReadScreenLine(20, line, 5);  // 720 wide: past 640 reads as 0
  EXPECT_EQ(line[79], 0x55);
  EXPECT_EQ(line[80], 0x00);
  // The type 19 read left 9 in this byte (89 % 16), so a zero here means the columns past 640 were
  // really written and not just skipped.
  EXPECT_EQ(line[89], 0x00);

  picture::ReadScreenLine(18, line, 479);  // last row of type 18 is blank
  EXPECT_EQ(line[0], 0);
}

}  // namespace
