// The CP437 8 x 16 screen font, generated at build time by the font
// generator (font_generator_main.cpp) from the packaged console and Unifont
// fonts.  16 bytes per glyph, top row first, bit 7 the leftmost pixel.
#pragma once

#include <cstdint>

namespace machine {

extern const uint8_t kFont8x16[256][16];

}  // namespace machine
