// Helpers shared by the video source files (text, graphics, palette); not
// part of the machine layer's contract.  All take the video state to change
// and do not bump the change counter: the public routine that calls them does.
#pragma once

#include "machine/memory.h"

namespace machine::video_detail {

// Palette registers and DAC to the power-on values of the 16-colour modes.
void ResetPaletteAndDac(VideoState& video);

// Clears the text-shadow cells that lie wholly inside the pixel rectangle
// (left, top)-(right, bottom), inclusive, screen coordinates.
void ClearShadowCells(VideoState& video, int left, int top, int right, int bottom);

// Fills the pixel rectangle (inclusive, already on the screen) with a colour.
void FillPixels(VideoState& video, int left, int top, int right, int bottom, int colour);

}  // namespace machine::video_detail
