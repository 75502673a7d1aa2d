// The generated screen font and the CP437 table it was built through.
#include <gtest/gtest.h>

#include <algorithm>

#include "machine/cp437.h"
#include "machine/video.h"

namespace machine {
namespace {

bool Blank(uint8_t code) {
  const auto glyph = Glyph(code);
  return std::all_of(glyph.begin(), glyph.end(), [](uint8_t row) { return row == 0; });
}

TEST(Font, OnlyTheBlankCodesHaveBlankGlyphs) {
  for (int code = 0; code < 256; ++code) {
    const bool expected_blank = code == 0 || code == 32 || code == 255;
    EXPECT_EQ(Blank(static_cast<uint8_t>(code)), expected_blank) << code;
  }
}

TEST(Font, LookAlikeBoxDrawingsHaveTheirOwnGlyphs) {
  // Single and double lines, and arrow and triangle, must differ.
  const uint8_t pairs[][2] = {{0xC4, 0xCD}, {0xB3, 0xBA}, {0xDA, 0xC9}, {0xDA, 0xD5}, {0x18, 0x1E}, {0x19, 0x1F}};
  for (const auto& pair : pairs) {
    const auto a = Glyph(pair[0]);
    const auto b = Glyph(pair[1]);
    EXPECT_FALSE(std::equal(a.begin(), a.end(), b.begin())) << int(pair[0]) << " " << int(pair[1]);
  }
  // A full block is all pixels; the upper half block its top eight rows.
  for (uint8_t row : Glyph(0xDB)) EXPECT_EQ(row, 0xFF);
  const auto upper = Glyph(0xDF);
  EXPECT_EQ(upper[0], 0xFF);
  EXPECT_EQ(upper[15], 0x00);
}

TEST(Cp437, KnownCodesAndRoundTrip) {
  const std::pair<int, char32_t> known[] = {{1, 0x263A}, {0x41, 'A'}, {0x7F, 0x2302}, {0x80, 0x00C7},
                                            {0xB0, 0x2591}, {0xC9, 0x2554}, {0xCD, 0x2550}, {0xE1, 0x00DF},
                                            {0xFE, 0x25A0}, {0xFF, 0x00A0}, {0, 0x0020}};
  for (const auto& [code, unicode] : known) EXPECT_EQ(Cp437ToUnicode(static_cast<uint8_t>(code)), unicode) << code;
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(code))), code) << code;
  }
  EXPECT_EQ(UnicodeToCp437(0x0007), 7);  // controls pass through
  EXPECT_EQ(UnicodeToCp437(0x20AC), -1);  // euro sign: none
}

}  // namespace
}  // namespace machine
