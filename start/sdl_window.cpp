// The window front-end library: a resizable SDL window that shows the frames
// the host draws (4:3, integer-scaled), reports key presses, text, mouse
// motion and buttons as plain input records, plays the speaker's tones and
// asks before it closes.  The window's logical size is the 640 x 480 screen,
// shown at the largest whole scale that fits; the 640 x 400 text screen sits
// in its middle with black bands, so that pixels stay square and sharp.
//
// Built as a shared library that the host opens at run time (see
// window_device.h); this is the only file that sees SDL.
#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <vector>

#include "start/window_device.h"

namespace start {

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int texture_height = 0;
  int frame_height = 0;  // of the frame last drawn
  SDL_AudioDeviceID audio = 0;
  int audio_rate = 0;
  int display_fd = -1;
  // The last key press had Ctrl or Alt held: the text it makes is not typed.
  bool combination_pressed = false;
};

namespace {

constexpr int kLogicalWidth = 640;
constexpr int kLogicalHeight = 480;
// The BIOS shift bits.
constexpr uint8_t kShiftRight = 1, kShiftLeft = 2, kShiftCtrl = 4, kShiftAlt = 8;

void SetError(char* error, int error_size, const char* what) {
  std::snprintf(error, static_cast<size_t>(error_size), "%s: %s", what, SDL_GetError());
}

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

// The cursor key of a keypad key while Num Lock is off, as the PC keypad
// gives it; nullptr for the other keys (with Num Lock on the keypad types
// digits, which arrive as text).
const char* KeypadName(SDL_Scancode code, Uint16 mod) {
  if (mod & KMOD_NUM) return nullptr;
  switch (code) {
    case SDL_SCANCODE_KP_8: return "Up";
    case SDL_SCANCODE_KP_2: return "Down";
    case SDL_SCANCODE_KP_4: return "Left";
    case SDL_SCANCODE_KP_6: return "Right";
    case SDL_SCANCODE_KP_7: return "Home";
    case SDL_SCANCODE_KP_1: return "End";
    case SDL_SCANCODE_KP_9: return "PgUp";
    case SDL_SCANCODE_KP_3: return "PgDn";
    case SDL_SCANCODE_KP_0: return "Ins";
    case SDL_SCANCODE_KP_PERIOD: return "Del";
    default: return nullptr;
  }
}

uint8_t ShiftBits(Uint16 mod) {
  uint8_t bits = 0;
  if (mod & KMOD_RSHIFT) bits |= kShiftRight;
  if (mod & KMOD_LSHIFT) bits |= kShiftLeft;
  if (mod & KMOD_CTRL) bits |= kShiftCtrl;
  if (mod & KMOD_ALT) bits |= kShiftAlt;
  return bits;
}

// The driver's button bit of an SDL button (0 for the others).
int ButtonBit(Uint8 button) { return button == SDL_BUTTON_LEFT ? 1 : button == SDL_BUTTON_RIGHT ? 2 : 0; }

// The X connection's descriptor, so that the host's poll wakes for input;
// -1 on other display systems (the host then looks every frame).
int DisplayDescriptor(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11)
    return ConnectionNumber(info.info.x11.display);
#else
  (void)window;
#endif
  return -1;
}

void Close(Window* front);

Window* Open(char* error, int error_size) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    SetError(error, error_size, "cannot open the window");
    return nullptr;
  }
  auto* front = new Window;
  int scale = 1;
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0)
    scale = std::max(1, std::min(desktop.w * 9 / 10 / kLogicalWidth, desktop.h * 9 / 10 / kLogicalHeight));
  front->window = SDL_CreateWindow("KESTRA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kLogicalWidth * scale,
                                   kLogicalHeight * scale, SDL_WINDOW_RESIZABLE);
  if (front->window != nullptr) front->renderer = SDL_CreateRenderer(front->window, -1, 0);
  if (front->renderer == nullptr) {
    SetError(error, error_size, "cannot open the window");
    Close(front);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(front->window, kLogicalWidth, kLogicalHeight);
  SDL_RenderSetLogicalSize(front->renderer, kLogicalWidth, kLogicalHeight);
  SDL_RenderSetIntegerScale(front->renderer, SDL_TRUE);
  SDL_StartTextInput();
  front->display_fd = DisplayDescriptor(front->window);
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

void Close(Window* front) {
  if (front == nullptr) return;
  if (front->audio != 0) SDL_CloseAudioDevice(front->audio);
  if (front->texture != nullptr) SDL_DestroyTexture(front->texture);
  if (front->renderer != nullptr) SDL_DestroyRenderer(front->renderer);
  if (front->window != nullptr) SDL_DestroyWindow(front->window);
  delete front;
  SDL_Quit();
}

bool NextInput(Window* window, WindowInput* input) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    *input = WindowInput{};
    switch (event.type) {
      case SDL_QUIT:
        input->kind = WindowInputKind::kClose;
        return true;
      case SDL_KEYDOWN:
        window->combination_pressed = (event.key.keysym.mod & (KMOD_CTRL | KMOD_ALT)) != 0;
        input->key_name = BaseName(event.key.keysym.scancode);
        if (input->key_name == nullptr) input->key_name = KeypadName(event.key.keysym.scancode, event.key.keysym.mod);
        if (input->key_name == nullptr) break;
        input->kind = WindowInputKind::kKey;
        input->shift_bits = ShiftBits(event.key.keysym.mod);
        return true;
      case SDL_TEXTINPUT:
        // Ctrl and Alt combinations are keys of their own, reported as
        // presses; the modifier may be up again by the time the text is read.
        if (window->combination_pressed || (SDL_GetModState() & (KMOD_CTRL | KMOD_ALT))) break;
        input->kind = WindowInputKind::kText;
        std::snprintf(input->text, sizeof input->text, "%s", event.text.text);
        return true;
      case SDL_MOUSEMOTION:
        if (event.motion.xrel == 0 && event.motion.yrel == 0) break;
        input->kind = WindowInputKind::kMotion;
        input->dx = event.motion.xrel;
        input->dy = event.motion.yrel;
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        input->button_bit = ButtonBit(event.button.button);
        if (input->button_bit == 0) break;
        input->kind = WindowInputKind::kButton;
        input->down = event.type == SDL_MOUSEBUTTONDOWN;
        return true;
      case SDL_WINDOWEVENT:
        input->kind = WindowInputKind::kRedraw;
        return true;
      default:
        break;
    }
  }
  return false;
}

int DisplayFd(Window* front) { return front->display_fd; }

void Draw(Window* front, const uint32_t* pixels, int width, int height) {
  if (front->texture == nullptr || front->texture_height != height) {
    if (front->texture != nullptr) SDL_DestroyTexture(front->texture);
    front->texture =
        SDL_CreateTexture(front->renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    front->texture_height = height;
  }
  front->frame_height = height;
  SDL_UpdateTexture(front->texture, nullptr, pixels, width * static_cast<int>(sizeof(uint32_t)));
  SDL_SetRenderDrawColor(front->renderer, 0, 0, 0, 255);
  SDL_RenderClear(front->renderer);
  SDL_Rect target{0, (kLogicalHeight - height) / 2, width, height};
  SDL_RenderCopy(front->renderer, front->texture, nullptr, &target);
}

void Show(Window* front) { SDL_RenderPresent(front->renderer); }

bool ReadBack(Window* front, uint32_t* pixels, int width, int height, char* error, int error_size) {
  int output_width = 0, output_height = 0;
  SDL_GetRendererOutputSize(front->renderer, &output_width, &output_height);
  std::vector<uint32_t> shown(static_cast<size_t>(output_width) * output_height);
  if (SDL_RenderReadPixels(front->renderer, nullptr, SDL_PIXELFORMAT_RGB888, shown.data(),
                           output_width * static_cast<int>(sizeof(uint32_t))) != 0) {
    SetError(error, error_size, "cannot read the window back");
    return false;
  }
  const int scale = std::max(1, std::min(output_width / kLogicalWidth, output_height / kLogicalHeight));
  const int left = (output_width - kLogicalWidth * scale) / 2;
  const int top = (output_height - kLogicalHeight * scale) / 2 + (kLogicalHeight - height) / 2 * scale;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[static_cast<size_t>(y) * width + x] =
          shown[static_cast<size_t>(top + y * scale) * output_width + left + x * scale] & 0xFFFFFF;
  return true;
}

void PlayTone(Window* front, int frequency_hz, int duration_ms) {
  if (front->audio == 0 || frequency_hz <= 0 || duration_ms <= 0) return;
  const int samples = front->audio_rate * duration_ms / 1000;
  const int half_period = std::max(1, front->audio_rate / (2 * frequency_hz));
  std::vector<int16_t> wave(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i) wave[i] = (i / half_period) % 2 == 0 ? 4000 : -4000;
  SDL_QueueAudio(front->audio, wave.data(), static_cast<Uint32>(wave.size() * sizeof(int16_t)));
}

// Enter closes and Esc goes on, as in the suite's own questions.
bool ConfirmClose(Window* front) {
  constexpr int kClose = 1, kGoOn = 0;
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kGoOn, "Go on"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kClose, "Close and lose unsaved changes"},
  };
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_WARNING,
                               front->window,
                               "KESTRA",
                               "A program is still running: closing the window ends it at once, and changes "
                               "that are not saved are lost.",
                               static_cast<int>(std::size(buttons)),
                               buttons,
                               nullptr};
  int chosen = kGoOn;
  if (SDL_ShowMessageBox(&box, &chosen) != 0) {
    // Without the question nothing is thrown away: the program goes on.
    std::fprintf(stderr, "kestra: cannot ask before closing the window: %s\n", SDL_GetError());
    return false;
  }
  return chosen == kClose;
}

const WindowDevice kDevice = {Open, Close, NextInput, DisplayFd, Draw, Show, ReadBack, PlayTone, ConfirmClose};

}  // namespace

}  // namespace start

extern "C" __attribute__((visibility("default"))) const start::WindowDevice* kestra_window_device() {
  return &start::kDevice;
}
