// The window front end (see window.h).  Keys go through the same name table
// as the key scripts: the window names a key press ("PgUp", "F1", "A") with
// the shift bits held, and the prefixed name ("C-PgUp", "A-F1", "S-Tab")
// gives its BIOS codes; printable characters come as text.
//
// The loop sleeps in one poll on the console connection, the program's
// process descriptor and the display connection, so that a key press is seen
// at once; while the program runs it also wakes every frame to show what
// the program drew, and while the program waits it sleeps long.
#include "start/window.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "machine/memory.h"
#include "machine/render.h"
#include "start/keys.h"
#include "start/snapshot.h"
#include "start/window_device.h"

namespace start {

struct WindowFrontEnd {
  void* library = nullptr;
  const WindowDevice* device = nullptr;
  Window* window = nullptr;
  int buttons = 0;  // mouse buttons held (bit 0 left, bit 1 right)
  machine::Frame frame;
};

namespace {

constexpr int kFrameMs = 16;    // about 60 pictures a second while the program runs
constexpr int kIdleMs = 1000;   // while it waits, input wakes the loop at once
constexpr int kErrorSize = 256;

// The key of a key press, or nullopt when it is typed as text (or is not a
// key of the PC).  With Alt, Ctrl or Shift the prefixed name is tried first
// ("A-F1", "C-A", "S-Tab"); letters and Space only exist with Ctrl or Alt.
std::optional<machine::KeyPress> KeyForPress(const std::string& name, uint8_t shift_bits) {
  const bool letter = name.size() == 1;
  const std::string prefix = (shift_bits & machine::kShiftAlt)    ? "A-"
                             : (shift_bits & machine::kShiftCtrl) ? "C-"
                             : (shift_bits & (machine::kShiftLeft | machine::kShiftRight)) ? "S-"
                                                                                             : "";
  std::optional<machine::KeyPress> key;
  if (!prefix.empty()) key = KeyForName(prefix + name);
  if (!key && (letter || name == "Space")) return std::nullopt;  // comes as text
  if (!key) key = KeyForName(name);
  if (key) key->shift_flags |= shift_bits;
  return key;
}

void TypeText(ConsoleServer& server, const char* utf8) {
  auto characters = Cp437FromUtf8(utf8);
  if (!characters) return;
  for (char c : *characters) server.keys.push_back(KeyForCharacter(static_cast<unsigned char>(c)));
}

// Takes the window's input; returns false when the window is to close.
bool TakeInput(WindowFrontEnd& front, ConsoleServer& server, bool& redraw) {
  WindowInput input;
  while (front.device->next_input(front.window, &input)) {
    switch (input.kind) {
      case WindowInputKind::kClose:
        // A running program would lose what it has not saved: ask first.
        if (!ProgramEnded(server) && !front.device->confirm_close(front.window)) break;
        return false;
      case WindowInputKind::kKey:
        if (auto key = KeyForPress(input.key_name, input.shift_bits)) server.keys.push_back(*key);
        break;
      case WindowInputKind::kText:
        TypeText(server, input.text);
        break;
      case WindowInputKind::kMotion:
        AddMouseMotion(server, input.dx, input.dy);
        break;
      case WindowInputKind::kButton:
        // Each change is queued, so a click between two queries is not lost.
        front.buttons = input.down ? (front.buttons | input.button_bit) : (front.buttons & ~input.button_bit);
        AddButtonState(server, front.buttons);
        break;
      case WindowInputKind::kRedraw:
        redraw = true;
        break;
      case WindowInputKind::kNone:
        break;
    }
  }
  return true;
}

// Draws the video memory into the window's back buffer.
void Draw(WindowFrontEnd& front) {
  machine::RenderFrame(machine::Memory().video, front.frame);
  front.device->draw(front.window, front.frame.pixels.data(), front.frame.width, front.frame.height);
}

// Reads the drawn frame back and saves it as a PNG.  Returns "" or what failed.
std::string DumpShown(WindowFrontEnd& front, const std::string& path) {
  machine::Frame picture;
  picture.width = front.frame.width;
  picture.height = front.frame.height;
  picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
  char error[kErrorSize] = {};
  if (!front.device->read_back(front.window, picture.pixels.data(), picture.width, picture.height, error,
                               kErrorSize))
    return error;
  return WritePng(path, picture);
}

void PlayTone(int frequency_hz, int duration_ms, void* context) {
  auto& front = *static_cast<WindowFrontEnd*>(context);
  front.device->play_tone(front.window, frequency_hz, duration_ms);
}

// The window closes with the program; a program that ended on a failure
// (the run-time error screen, a missing-file exit) leaves its last screen on
// the terminal, as the PC's screen stayed behind at the prompt.
void LeaveScreenOnTerminal() {
  std::vector<std::string> lines = ScreenLines();
  auto blank = [](const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; };
  while (!lines.empty() && blank(lines.back())) lines.pop_back();
  for (std::string& line : lines) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

}  // namespace

WindowFrontEnd* OpenWindowFrontEnd(const std::string& program_directory, std::string& error) {
  const std::string path = program_directory + "/" + kWindowLibraryName;
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    error = std::string("cannot load the window library: ") + dlerror();
    return nullptr;
  }
  auto entry = reinterpret_cast<WindowDeviceEntry>(dlsym(library, kWindowDeviceSymbol));
  const WindowDevice* device = entry != nullptr ? entry() : nullptr;
  if (device == nullptr) {
    error = "cannot load the window library: " + path + " has no window device";
    dlclose(library);
    return nullptr;
  }
  char message[kErrorSize] = {};
  Window* window = device->open(message, kErrorSize);
  if (window == nullptr) {
    error = message;
    dlclose(library);
    return nullptr;
  }
  return new WindowFrontEnd{library, device, window, 0, {}};
}

int RunWindow(WindowFrontEnd* front_end, ConsoleServer& server) {
  WindowFrontEnd& front = *front_end;
  const char* dump_variable = std::getenv("KESTRA_SDL_DUMP");
  const std::string dump = dump_variable != nullptr ? dump_variable : "";
  const int display_fd = front.device->display_fd(front.window);
  uint32_t shown_counter = machine::Memory().video.change_counter - 1;
  bool redraw = true;
  while (true) {
    // Showing the picture may read display input into the library's queue,
    // so the input is taken after it and before the loop sleeps.
    const uint32_t counter = machine::Memory().video.change_counter;
    const bool idle_wait = server.waiting && !InputPending(server);
    if (redraw || counter != shown_counter) {
      Draw(front);
      if (!dump.empty() && idle_wait) {
        if (std::string error = DumpShown(front, dump); !error.empty()) std::fprintf(stderr, "kestra: %s\n", error.c_str());
        KillProgram(server);
        return 1;
      }
      front.device->show(front.window);
      shown_counter = counter;
      redraw = false;
    } else if (!dump.empty() && idle_wait) {
      redraw = true;  // read back a fresh picture at the next pass
      continue;
    }
    if (!TakeInput(front, server, redraw)) {
      KillProgram(server);
      return 1;
    }
    AnswerWait(server);
    if (ProgramEnded(server)) {
      if (server.exit_status != 0) LeaveScreenOnTerminal();
      return server.exit_status;
    }
    if (redraw) continue;  // the window was exposed: show it again first
    // Without a display descriptor the input is looked at every frame.
    const int timeout_ms = server.waiting && display_fd >= 0 ? kIdleMs : kFrameMs;
    if (WaitForActivity(server, timeout_ms, display_fd).request) ServeRequest(server, PlayTone, &front);
  }
}

void CloseWindowFrontEnd(WindowFrontEnd* front_end) {
  if (front_end == nullptr) return;
  front_end->device->close(front_end->window);
  dlclose(front_end->library);
  delete front_end;
}

}  // namespace start
