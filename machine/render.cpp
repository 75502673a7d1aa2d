// The renderer: video memory to 0x00RRGGBB pixels through the palette
// registers and the DAC, with the screen font for text mode.
#include "machine/render.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "machine/font8x16.h"

namespace machine {
namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
constexpr int kCursorFirstLine = 14;

uint32_t Widen(uint8_t component) {
  const uint32_t v = component & 0x3F;
  return (v << 2) | (v >> 4);
}

// The true colour of each of the 16 colour indexes, for this frame.
std::array<uint32_t, 16> ColourTable(const VideoState& video) {
  std::array<uint32_t, 16> table{};
  for (int index = 0; index < 16; ++index) {
    const uint8_t* dac = video.dac[video.palette[index] & 0x3F];
    table[index] = (Widen(dac[0]) << 16) | (Widen(dac[1]) << 8) | Widen(dac[2]);
  }
  return table;
}

void RenderText(const VideoState& video, const std::array<uint32_t, 16>& colours, Frame& frame) {
  const int cursor_row = video.cursor_row;
  const int cursor_column = std::min<int>(video.cursor_column, kTextColumns - 1);
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const uint8_t character = video.text[(row * kTextColumns + column) * 2];
      const uint8_t attribute = video.text[(row * kTextColumns + column) * 2 + 1];
      const uint32_t foreground = colours[attribute & 0x0F];
      const uint32_t background = colours[(attribute >> 4) & 0x07];
      const bool cursor_here = video.cursor_visible && row == cursor_row && column == cursor_column;
      for (int line = 0; line < kCellHeight; ++line) {
        const uint8_t bits =
            (cursor_here && line >= kCursorFirstLine) ? 0xFF : kFont8x16[character][line];
        uint32_t* out = frame.pixels.data() + (row * kCellHeight + line) * frame.width + column * kCellWidth;
        for (int x = 0; x < kCellWidth; ++x) out[x] = (bits & (0x80 >> x)) ? foreground : background;
      }
    }
  }
}

// Two pixels at a time: a table of every pair of colour indexes gives both
// output pixels in one look-up and one store (the low index the left pixel;
// the 64-bit store puts it first on a little-endian host).
static_assert(std::endian::native == std::endian::little, "the pair table assumes a little-endian host");

void RenderGraphics(const VideoState& video, const std::array<uint32_t, 16>& colours, Frame& frame) {
  std::array<uint64_t, 256> pairs{};
  for (int pair = 0; pair < 256; ++pair) {
    pairs[pair] = colours[pair & 0x0F] | (static_cast<uint64_t>(colours[pair >> 4]) << 32);
  }
  const uint8_t* in = video.pixels;
  uint32_t* out = frame.pixels.data();
  for (int i = 0; i < kGraphicsWidth * kGraphicsHeight; i += 2) {
    const uint64_t both = pairs[(in[i] & 0x0F) | ((in[i + 1] & 0x0F) << 4)];
    std::memcpy(out + i, &both, sizeof both);
  }
}

}  // namespace

void RenderFrame(const VideoState& video, Frame& frame) {
  const bool graphics = video.mode == kModeGraphics;
  frame.width = kGraphicsWidth;
  frame.height = graphics ? kGraphicsHeight : kTextRows * kCellHeight;
  frame.pixels.resize(static_cast<size_t>(frame.width) * frame.height);
  const std::array<uint32_t, 16> colours = ColourTable(video);
  if (graphics) {
    RenderGraphics(video, colours, frame);
  } else {
    RenderText(video, colours, frame);
  }
}

}  // namespace machine
