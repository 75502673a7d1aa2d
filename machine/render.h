// Turns the video memory into true-colour pixels: the one renderer that the
// window and headless front ends of the console host and the PNG snapshots
// share.  Pure function of the video state; no platform code.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/memory.h"

namespace machine {

// Pixels 0x00RRGGBB, row-major, width x height of them.
struct Frame {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

// Renders the screen into frame (resized as needed).
// Text mode: 640 x 400, 80 x 25 cells of 8 x 16 glyphs; attribute bits 0-3
// the foreground, bits 4-6 the background; bit 7 (blink) is ignored, the
// text shows steadily.  The cursor, when visible, is an underline on rows
// 14-15 of its cell in the cell's foreground.
// Graphics mode: 640 x 480, each pixel's colour index.
// Colours go colour index -> palette register -> DAC register, the DAC's
// 6-bit components widened to 8 bits as (v << 2) | (v >> 4).
void RenderFrame(const VideoState& video, Frame& frame);

}  // namespace machine
