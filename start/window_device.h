// The window device: what the window front-end library (kestra_window.so,
// the only part of the suite that links SDL) gives the console host.  The
// host opens the library at run time, only when it shows a window, so that
// a headless run loads no window system.  The interface is plain C: the
// library and the host each carry their own C++ run-time.
#pragma once

#include <cstdint>

namespace start {

// One piece of input from the window.
enum class WindowInputKind : int {
  kNone = 0,
  kKey = 1,      // a key that is not typed as text: key_name, shift_bits
  kText = 2,     // text typed (UTF-8) with neither Ctrl nor Alt held
  kMotion = 3,   // dx, dy in window pixels of the 640 x 480 screen
  kButton = 4,   // button_bit (1 left, 2 right) went down or up
  kClose = 5,    // the close button was pressed
  kRedraw = 6,   // the window was exposed or resized
};

struct WindowInput {
  WindowInputKind kind = WindowInputKind::kNone;
  const char* key_name = nullptr;  // kKey: a name of the key table ("PgUp", "F1", "A")
  uint8_t shift_bits = 0;          // kKey: the BIOS shift bits 0-3 held
  char text[32] = {};              // kText
  int dx = 0, dy = 0;              // kMotion
  int button_bit = 0;              // kButton
  bool down = false;               // kButton
};

struct Window;

struct WindowDevice {
  // Opens the window (and the audio device when there is one); nullptr with
  // a message in `error` when no window can be made.
  Window* (*open)(char* error, int error_size);
  void (*close)(Window* window);
  // The next input waiting, without blocking; false when there is none.
  bool (*next_input)(Window* window, WindowInput* input);
  // The descriptor of the display connection, readable when input may have
  // come; -1 when the display has none to offer.
  int (*display_fd)(Window* window);
  // Draws a frame of 0x00RRGGBB pixels (640 x 480 or 640 x 400) into the
  // back buffer; `show` then puts it on the screen.
  void (*draw)(Window* window, const uint32_t* pixels, int width, int height);
  void (*show)(Window* window);
  // Reads the drawn frame back from the back buffer at the frame's own size;
  // false with a message when it cannot.
  bool (*read_back)(Window* window, uint32_t* pixels, int width, int height, char* error, int error_size);
  void (*play_tone)(Window* window, int frequency_hz, int duration_ms);
  // Asks whether to close the window while a program runs: true to close.
  bool (*confirm_close)(Window* window);
};

// The one symbol of the library.
using WindowDeviceEntry = const WindowDevice* (*)();
constexpr const char* kWindowDeviceSymbol = "kestra_window_device";
constexpr const char* kWindowLibraryName = "kestra_window.so";

}  // namespace start
