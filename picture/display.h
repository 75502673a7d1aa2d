// The display module of the picture programs: the current display type and its
// geometry.  SelectDisplayType records a type's geometry without touching the
// screen (the capture program reads the screen its parent drew); SetDisplayMode
// also switches the machine's video mode (the viewer).  Types 3 and 18 are the
// machine's two modes (80 x 25 text and 640 x 480 x 16); the other rows of the
// table are kept for the picture layouts that read and write them.
#pragma once

#include <array>
#include <cstdint>

namespace picture {

struct DisplayState {
  int type = -1;            // display type number; -1 = none recorded yet
  int width = 0;            // pixels
  int height = 0;
  int colours = 0;
  int bytes_per_line = 80;  // of one plane of the display memory
  int clip_x0 = 0, clip_y0 = 0, clip_x1 = 0, clip_y1 = 0;  // inclusive
  uint16_t segment = 0xA000;  // display memory segment
  // Palette register table of the EGA/VGA types (from type 8 up).
  std::array<uint8_t, 16> palette_registers{};
};

// The palette register table of the EGA and VGA types.
inline constexpr std::array<uint8_t, 16> kEgaPaletteRegisters = {
    0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// The module's state (one per process).
DisplayState& CurrentDisplay();

// The starting state: no type recorded, segment A000h, 80 bytes per line.
void ResetDisplayState();

// Records the table row of `type` (type 4 becomes 5 when colour is above 3;
// the text types 0-3 and 7 record only their number).  Returns 0, or -1 for a
// number the table does not hold, recording nothing.  `palette` is accepted for
// the callers' sake and not used.
int SelectDisplayType(int type, int colour, int palette);

// As SelectDisplayType, then sets the machine's video mode: type 18 the
// 640 x 480 16-colour mode, type 3 the 80 x 25 colour text mode.  The machine
// has no other modes: other rows are recorded only and leave the mode alone.
int SetDisplayMode(int type, int colour, int palette);

// Display information: the recorded type (the machine's current video mode
// when none was recorded), width, height, colours.
int DisplayTypeNumber();
int DisplayWidth();
int DisplayHeight();
int DisplayColours();

}  // namespace picture
