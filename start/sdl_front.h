// The SDL front end of the console host: a resizable window that shows the
// video memory (4:3, integer-scaled), turns real keys and mouse motion into
// the program's input and plays the speaker's tones.  Only the sdl_ files
// see SDL; this header does not.
#pragma once

#include <string>

#include "start/console_server.h"

namespace start {

struct SdlFrontEnd;

// Opens the window (and the audio device when there is one).  nullptr with
// `error` set when no window can be made.
SdlFrontEnd* OpenSdlFrontEnd(std::string& error);

// Serves the started program until it ends: returns its exit status, or 1
// when the window was closed (the program is killed then).
//
// With the environment variable KESTRA_SDL_DUMP set to a file name, the
// first time the program waits for input with nothing pending the picture
// shown is read back from the window and saved there as a PNG of the
// frame's size, and the run ends as if the window were closed (used by the
// tests to compare the window with the renderer).
int RunSdl(SdlFrontEnd* front_end, ConsoleServer& server);

void CloseSdlFrontEnd(SdlFrontEnd* front_end);

}  // namespace start
