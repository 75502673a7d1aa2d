// The window front end of the console host: shows the video memory in the
// window that the window library makes (opened at run time, see
// window_device.h), turns its input into the program's keys and mouse
// actions and plays the speaker's tones.  Nothing here sees SDL.
#pragma once

#include <string>

#include "start/console_server.h"

namespace start {

struct WindowFrontEnd;

// Loads the window library from `program_directory` and opens the window.
// nullptr with `error` set when the library or the window cannot be had.
WindowFrontEnd* OpenWindowFrontEnd(const std::string& program_directory, std::string& error);

// Serves the started program until it ends: returns its exit status, or 1
// when the window was closed (after the user confirmed it: the program is
// killed then).
//
// With the environment variable KESTRA_SDL_DUMP set to a file name, the
// first time the program waits for input with nothing pending the picture
// shown is read back from the window and saved there as a PNG of the
// frame's size, and the run ends as if the window were closed (used by the
// tests to compare the window with the renderer).
int RunWindow(WindowFrontEnd* front_end, ConsoleServer& server);

// Closes the window and unloads the library; nothing for nullptr.
void CloseWindowFrontEnd(WindowFrontEnd* front_end);

}  // namespace start
