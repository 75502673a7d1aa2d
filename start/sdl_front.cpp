// The SDL front end (see sdl_front.h).  The window's logical size is the
// 640 x 480 screen, shown at the largest whole scale that fits; the 640 x 400
// text screen sits in its middle with black bands, so that pixels stay
// square and sharp.  Keys go through the same name table as the key scripts:
// a key press becomes a name ("S-F1", "C-A", "Up") and the table gives its
// BIOS codes; printable characters come from SDL's text input.
#include "start/sdl_front.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "machine/memory.h"
#include "machine/render.h"
#include "start/keys.h"
#include "start/snapshot.h"

namespace start {

struct SdlFrontEnd {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int texture_height = 0;
  SDL_AudioDeviceID audio = 0;
  int audio_rate = 0;
  int buttons = 0;  // mouse buttons held (bit 0 left, bit 1 right)
  machine::Frame frame;
};

namespace {

constexpr int kLogicalWidth = 640;
constexpr int kLogicalHeight = 480;
constexpr int kFrameMs = 16;  // about 60 pictures a second

// The key-table name of a key that is not typed as text, without modifiers.
const char* BaseName(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return "Enter";
    case SDL_SCANCODE_ESCAPE: return "Esc";
    case SDL_SCANCODE_TAB: return "Tab";
    case SDL_SCANCODE_BACKSPACE: return "Bksp";
    case SDL_SCANCODE_SPACE: return "Space";
    case SDL_SCANCODE_UP: return "Up";
    case SDL_SCANCODE_DOWN: return "Down";
    case SDL_SCANCODE_LEFT: return "Left";
    case SDL_SCANCODE_RIGHT: return "Right";
    case SDL_SCANCODE_HOME: return "Home";
    case SDL_SCANCODE_END: return "End";
    case SDL_SCANCODE_PAGEUP: return "PgUp";
    case SDL_SCANCODE_PAGEDOWN: return "PgDn";
    case SDL_SCANCODE_INSERT: return "Ins";
    case SDL_SCANCODE_DELETE: return "Del";
    default: break;
  }
  static const char* const kFunctionNames[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F10) return kFunctionNames[code - SDL_SCANCODE_F1];
  static const char* const kLetterNames[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                             "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return kLetterNames[code - SDL_SCANCODE_A];
  return nullptr;
}

uint8_t ShiftBits(Uint16 mod) {
  uint8_t bits = 0;
  if (mod & KMOD_RSHIFT) bits |= machine::kShiftRight;
  if (mod & KMOD_LSHIFT) bits |= machine::kShiftLeft;
  if (mod & KMOD_CTRL) bits |= machine::kShiftCtrl;
  if (mod & KMOD_ALT) bits |= machine::kShiftAlt;
  return bits;
}

// The key of a key press, or nullopt when it is typed as text (or is not a
// key of the PC).  With Alt, Ctrl or Shift the prefixed name is tried first
// ("A-F1", "C-A", "S-Tab"); letters and Space only exist with Ctrl or Alt.
std::optional<machine::KeyPress> KeyForPress(SDL_Scancode code, Uint16 mod) {
  const char* base = BaseName(code);
  if (base == nullptr) return std::nullopt;
  const std::string name = base;
  const bool letter = name.size() == 1;
  std::string prefix = (mod & KMOD_ALT) ? "A-" : (mod & KMOD_CTRL) ? "C-" : (mod & KMOD_SHIFT) ? "S-" : "";
  std::optional<machine::KeyPress> key;
  if (!prefix.empty()) key = KeyForName(prefix + name);
  if (!key && (letter || name == "Space")) return std::nullopt;  // comes as text
  if (!key) key = KeyForName(name);
  if (key) key->shift_flags |= ShiftBits(mod);
  return key;
}

void TypeText(ConsoleServer& server, const char* utf8) {
  // Ctrl and Alt combinations are keys of their own, handled as presses.
  if (SDL_GetModState() & (KMOD_CTRL | KMOD_ALT)) return;
  auto characters = Cp437FromUtf8(utf8);
  if (!characters) return;
  for (char c : *characters) server.keys.push_back(KeyForCharacter(static_cast<unsigned char>(c)));
}

// The driver's button bit of an SDL button (0 for the others).
int ButtonBit(Uint8 button) { return button == SDL_BUTTON_LEFT ? 1 : button == SDL_BUTTON_RIGHT ? 2 : 0; }

// Returns false when the window was closed.
bool HandleEvents(SdlFrontEnd& front, ConsoleServer& server, bool& redraw) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        return false;
      case SDL_KEYDOWN:
        if (auto key = KeyForPress(event.key.keysym.scancode, event.key.keysym.mod)) server.keys.push_back(*key);
        break;
      case SDL_TEXTINPUT:
        TypeText(server, event.text.text);
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.xrel != 0 || event.motion.yrel != 0) AddMouseMotion(server, event.motion.xrel, event.motion.yrel);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // Each change is queued, so a click between two queries is not lost.
        const int bit = ButtonBit(event.button.button);
        if (bit == 0) break;
        front.buttons = event.type == SDL_MOUSEBUTTONDOWN ? (front.buttons | bit) : (front.buttons & ~bit);
        AddButtonState(server, front.buttons);
        break;
      }
      case SDL_WINDOWEVENT:
        redraw = true;
        break;
      default:
        break;
    }
  }
  return true;
}

// Draws the video memory into the window's back buffer.
void Draw(SdlFrontEnd& front) {
  machine::RenderFrame(machine::Memory().video, front.frame);
  if (front.texture == nullptr || front.texture_height != front.frame.height) {
    if (front.texture != nullptr) SDL_DestroyTexture(front.texture);
    front.texture = SDL_CreateTexture(front.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                      front.frame.width, front.frame.height);
    front.texture_height = front.frame.height;
  }
  SDL_UpdateTexture(front.texture, nullptr, front.frame.pixels.data(),
                    front.frame.width * static_cast<int>(sizeof(uint32_t)));
  SDL_SetRenderDrawColor(front.renderer, 0, 0, 0, 255);
  SDL_RenderClear(front.renderer);
  SDL_Rect target{0, (kLogicalHeight - front.frame.height) / 2, front.frame.width, front.frame.height};
  SDL_RenderCopy(front.renderer, front.texture, nullptr, &target);
}

// Reads back the frame's area of the back buffer at the frame's own size
// and saves it as a PNG.  Returns "" or what failed.
std::string DumpShown(SdlFrontEnd& front, const std::string& path) {
  int output_width = 0, output_height = 0;
  SDL_GetRendererOutputSize(front.renderer, &output_width, &output_height);
  std::vector<uint32_t> shown(static_cast<size_t>(output_width) * output_height);
  if (SDL_RenderReadPixels(front.renderer, nullptr, SDL_PIXELFORMAT_RGB888, shown.data(),
                           output_width * static_cast<int>(sizeof(uint32_t))) != 0)
    return std::string("cannot read the window back: ") + SDL_GetError();
  const int scale = std::max(1, std::min(output_width / kLogicalWidth, output_height / kLogicalHeight));
  const int left = (output_width - kLogicalWidth * scale) / 2;
  const int top = (output_height - kLogicalHeight * scale) / 2 + (kLogicalHeight - front.frame.height) / 2 * scale;
  machine::Frame picture;
  picture.width = front.frame.width;
  picture.height = front.frame.height;
  picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      picture.pixels[static_cast<size_t>(y) * picture.width + x] =
          shown[static_cast<size_t>(top + y * scale) * output_width + left + x * scale] & 0xFFFFFF;
  return WritePng(path, picture);
}

void PlayTone(int frequency_hz, int duration_ms, void* context) {
  auto& front = *static_cast<SdlFrontEnd*>(context);
  if (front.audio == 0 || frequency_hz <= 0 || duration_ms <= 0) return;
  const int samples = front.audio_rate * duration_ms / 1000;
  const int half_period = std::max(1, front.audio_rate / (2 * frequency_hz));
  std::vector<int16_t> wave(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i) wave[i] = (i / half_period) % 2 == 0 ? 4000 : -4000;
  SDL_QueueAudio(front.audio, wave.data(), static_cast<Uint32>(wave.size() * sizeof(int16_t)));
}

}  // namespace

SdlFrontEnd* OpenSdlFrontEnd(std::string& error) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  auto* front = new SdlFrontEnd;
  int scale = 1;
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0)
    scale = std::max(1, std::min(desktop.w * 9 / 10 / kLogicalWidth, desktop.h * 9 / 10 / kLogicalHeight));
  front->window = SDL_CreateWindow("KESTRA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kLogicalWidth * scale,
                                   kLogicalHeight * scale, SDL_WINDOW_RESIZABLE);
  if (front->window != nullptr) front->renderer = SDL_CreateRenderer(front->window, -1, 0);
  if (front->renderer == nullptr) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    CloseSdlFrontEnd(front);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(front->window, kLogicalWidth, kLogicalHeight);
  SDL_RenderSetLogicalSize(front->renderer, kLogicalWidth, kLogicalHeight);
  SDL_RenderSetIntegerScale(front->renderer, SDL_TRUE);
  SDL_StartTextInput();
  // Sound is optional: without an audio device the tones are only counted.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec wanted{};
    SDL_AudioSpec got{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    front->audio = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    front->audio_rate = got.freq;
    if (front->audio != 0) SDL_PauseAudioDevice(front->audio, 0);
  }
  return front;
}

namespace {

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

int RunSdl(SdlFrontEnd* front_end, ConsoleServer& server) {
  SdlFrontEnd& front = *front_end;
  const char* dump = std::getenv("KESTRA_SDL_DUMP");
  uint32_t shown_counter = machine::Memory().video.change_counter - 1;
  bool redraw = true;
  while (true) {
    if (!HandleEvents(front, server, redraw)) {
      KillProgram(server);
      return 1;
    }
    AnswerWait(server);
    const uint32_t counter = machine::Memory().video.change_counter;
    if (redraw || counter != shown_counter) {
      Draw(front);
      if (dump != nullptr && *dump != '\0' && server.waiting && !InputPending(server)) {
        std::string error = DumpShown(front, dump);
        if (!error.empty()) std::fprintf(stderr, "kestra: %s\n", error.c_str());
        KillProgram(server);
        return 1;
      }
      SDL_RenderPresent(front.renderer);
      shown_counter = counter;
      redraw = false;
    } else if (dump != nullptr && *dump != '\0' && server.waiting && !InputPending(server)) {
      redraw = true;  // read back a fresh picture at the next pass
      continue;
    }
    if (ProgramEnded(server)) {
      if (server.exit_status != 0) LeaveScreenOnTerminal();
      return server.exit_status;
    }
    if (WaitForActivity(server, kFrameMs).request) ServeRequest(server, PlayTone, &front);
  }
}

void CloseSdlFrontEnd(SdlFrontEnd* front_end) {
  if (front_end == nullptr) return;
  if (front_end->audio != 0) SDL_CloseAudioDevice(front_end->audio);
  if (front_end->texture != nullptr) SDL_DestroyTexture(front_end->texture);
  if (front_end->renderer != nullptr) SDL_DestroyRenderer(front_end->renderer);
  if (front_end->window != nullptr) SDL_DestroyWindow(front_end->window);
  delete front_end;
  SDL_Quit();
}

}  // namespace start
