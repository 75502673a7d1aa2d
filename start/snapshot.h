// What the headless host saves and checks: the screen as UTF-8 text lines
// (the text buffer in text mode, the text shadow in graphics mode, through
// CP437) and as a PNG of the rendered frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "machine/render.h"

namespace start {

// The rows of the screen (25 in text mode, 30 in graphics mode), each 80
// characters in UTF-8.
std::vector<std::string> ScreenLines();

// True when `text` (UTF-8) stands on one row of the screen.
bool ScreenShows(std::string_view text);

// Writes a frame as an 8-bit RGB PNG.  Returns "" or what failed.
std::string WritePng(const std::string& path, const machine::Frame& frame);

// Writes directory/NAME.txt and, when `with_png` or in graphics mode,
// directory/NAME.png.  Returns "" or what failed.
std::string WriteSnapshot(const std::string& directory, const std::string& name, bool with_png);

}  // namespace start
