// Palette registers and DAC of the emulated VGA: their power-on values and
// the register access that the picture programs use.
//
// Defaults: palette registers 0-15 hold 0, 1, 2, 3, 4, 5, 20, 7, 56-63 and the
// overscan register 0, as a VGA BIOS sets them for its 16-colour modes.  The
// DAC holds the EGA colour cube in registers 16-63 (register n shows the EGA
// rgbRGB colour n: 0x2A for each low bit, 0x15 for each high bit), so that
// the palette registers above select the usual 16 colours (20 brown, 56-63
// the bright colours).  Registers 0-15 hold the 16 CGA colours in that same
// order (6 brown, 8 dark grey, ...), so that reading DAC 0-15 back gives the
// colours the screen shows; registers 0-5 and 7 agree in both tables.
// Registers 64-255 are 0 (the 16-colour modes never reach them).
#include <cstring>

#include "machine/memory.h"
#include "machine/video.h"
#include "machine/video_internal.h"

namespace machine {
namespace video_detail {
namespace {

constexpr uint8_t kDefaultPalette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// The EGA colour of a 6-bit rgbRGB value as 6-bit DAC components.
void EgaColour(int value, uint8_t rgb[3]) {
  rgb[0] = static_cast<uint8_t>(((value & 0x04) ? 0x2A : 0) + ((value & 0x20) ? 0x15 : 0));
  rgb[1] = static_cast<uint8_t>(((value & 0x02) ? 0x2A : 0) + ((value & 0x10) ? 0x15 : 0));
  rgb[2] = static_cast<uint8_t>(((value & 0x01) ? 0x2A : 0) + ((value & 0x08) ? 0x15 : 0));
}

}  // namespace

void ResetPaletteAndDac(VideoState& video) {
  std::memcpy(video.palette, kDefaultPalette, 16);
  video.palette[16] = 0;
  std::memset(video.dac, 0, sizeof video.dac);
  for (int value = 16; value < 64; ++value) EgaColour(value, video.dac[value]);
  for (int colour = 0; colour < 16; ++colour) EgaColour(kDefaultPalette[colour], video.dac[colour]);
}

}  // namespace video_detail

void SetPaletteRegister(int index, uint8_t value) {
  if (index < 0 || index > 16) return;
  Memory().video.palette[index] = value & 0x3F;
  NoteVideoChange();
}

uint8_t PaletteRegister(int index) {
  if (index < 0 || index > 16) return 0;
  return Memory().video.palette[index];
}

void SetDacRegister(int index, uint8_t red, uint8_t green, uint8_t blue) {
  if (index < 0 || index > 255) return;
  uint8_t* entry = Memory().video.dac[index];
  entry[0] = red & 0x3F;
  entry[1] = green & 0x3F;
  entry[2] = blue & 0x3F;
  NoteVideoChange();
}

void GetDacRegister(int index, uint8_t& red, uint8_t& green, uint8_t& blue) {
  if (index < 0 || index > 255) {
    red = green = blue = 0;
    return;
  }
  const uint8_t* entry = Memory().video.dac[index];
  red = entry[0];
  green = entry[1];
  blue = entry[2];
}

}  // namespace machine
