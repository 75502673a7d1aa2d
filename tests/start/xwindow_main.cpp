// Acts on the window of a command on the X display, as a user would, for the
// window tests under Xvfb:
//   xwindow ACTION... -- COMMAND ARGS...
// starts COMMAND, waits for its window (titled KESTRA) and carries out each ACTION in turn,
// then waits for COMMAND and ends with its exit status.  Actions:
//   key:KEYSYM     presses and releases a key in the window ("Escape");
//                  "key:C-KEYSYM" with Control held ("key:C-Prior"),
//                  "key:A-KEYSYM" with Alt held ("key:A-x")
//   move:DX,DY     moves the pointer inside the window by DX, DY pixels
//   close          presses the window's close button (WM_DELETE_WINDOW)
//   box:KEYSYM     waits for a second window (a question the first one asks)
//                  and presses a key there
// Keys and motion go through the XTEST extension (libXtst, loaded at run
// time).  Exit status 77 when the display or XTEST is not there, 76 when a
// window did not appear.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kUnavailable = 77;
constexpr int kNoWindow = 76;
constexpr const char* kTitle = "KESTRA";

struct XTest {
  int (*key)(Display*, unsigned int keycode, Bool is_press, unsigned long delay) = nullptr;
  int (*motion)(Display*, int screen, int x, int y, unsigned long delay) = nullptr;
  int (*relative_motion)(Display*, int dx, int dy, unsigned long delay) = nullptr;
};

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The viewable top-level windows, in stacking order.
std::vector<Window> ShownWindows(Display* display) {
  std::vector<Window> shown;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
        shown.push_back(children[i]);
    }
    if (children != nullptr) XFree(children);
  }
  return shown;
}

bool Titled(Display* display, Window window, const char* title) {
  char* name = nullptr;
  const bool same = XFetchName(display, window, &name) != 0 && name != nullptr && std::string(name) == title;
  if (name != nullptr) XFree(name);
  return same;
}

// A shown window other than `other`, with the title when one is given, or 0
// when none appears in 20 s.
Window AwaitWindow(Display* display, const char* title, Window other) {
  for (int attempt = 0; attempt < 2000; ++attempt) {
    for (Window window : ShownWindows(display))
      if (window != other && (title == nullptr || Titled(display, window, title))) return window;
    Pause(10);
  }
  return 0;
}

// A window that goes away meanwhile is no failure of the test tool.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

void PressKey(Display* display, const XTest& xtest, Window window, const std::string& name) {
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XSync(display, False);
  Pause(100);
  const bool control = name.starts_with("C-"), alt = name.starts_with("A-");
  const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(name.substr(control || alt ? 2 : 0).c_str()));
  const KeyCode modifier = XKeysymToKeycode(display, alt ? XK_Alt_L : XK_Control_L);
  if (control || alt) xtest.key(display, modifier, True, CurrentTime);
  xtest.key(display, code, True, CurrentTime);
  xtest.key(display, code, False, CurrentTime);
  if (control || alt) xtest.key(display, modifier, False, CurrentTime);
  XSync(display, False);
  Pause(50);
}

void MovePointer(Display* display, const XTest& xtest, Window window, const std::string& offsets) {
  int dx = 0, dy = 0;
  if (std::sscanf(offsets.c_str(), "%d,%d", &dx, &dy) != 2) return;
  static bool inside = false;
  if (!inside) {
    // Into the window's middle first, so that the motion is the window's.
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    xtest.motion(display, DefaultScreen(display), attributes.x + attributes.width / 2,
                 attributes.y + attributes.height / 2, CurrentTime);
    inside = true;
  }
  xtest.relative_motion(display, dx, dy, CurrentTime);
  XSync(display, False);
  Pause(50);
}

void PressClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> actions;
  int separator = 1;
  while (separator < argc && std::string(argv[separator]) != "--") actions.push_back(argv[separator++]);
  if (separator + 1 >= argc) {
    std::fprintf(stderr, "usage: xwindow ACTION... -- COMMAND ARGS...\n");
    return 2;
  }
  void* library = dlopen("libXtst.so.6", RTLD_NOW);
  XTest xtest;
  if (library != nullptr) {
    xtest.key = reinterpret_cast<decltype(xtest.key)>(dlsym(library, "XTestFakeKeyEvent"));
    xtest.motion = reinterpret_cast<decltype(xtest.motion)>(dlsym(library, "XTestFakeMotionEvent"));
    xtest.relative_motion =
        reinterpret_cast<decltype(xtest.relative_motion)>(dlsym(library, "XTestFakeRelativeMotionEvent"));
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr || xtest.key == nullptr || xtest.motion == nullptr || xtest.relative_motion == nullptr) {
    std::fprintf(stderr, "xwindow: no X display or no XTEST\n");
    return kUnavailable;
  }
  const pid_t command = fork();
  if (command == 0) {
    execv(argv[separator + 1], argv + separator + 1);
    _exit(127);
  }
  int result = -1;
  XSetErrorHandler(IgnoreError);
  const Window window = AwaitWindow(display, kTitle, 0);
  if (window == 0) result = kNoWindow;
  Pause(300);  // the window is drawn and its program waits
  for (const std::string& action : actions) {
    if (result >= 0) break;
    if (action.starts_with("key:")) {
      PressKey(display, xtest, window, action.substr(4));
    } else if (action.starts_with("move:")) {
      MovePointer(display, xtest, window, action.substr(5));
    } else if (action == "close") {
      PressClose(display, window);
    } else if (action.starts_with("box:")) {
      const Window box = AwaitWindow(display, nullptr, window);
      if (box == 0) {
        std::fprintf(stderr, "xwindow: no question appeared\n");
        result = kNoWindow;
        break;
      }
      Pause(300);
      PressKey(display, xtest, box, action.substr(4));
    }
  }
  if (result >= 0) kill(command, SIGTERM);
  int status = 0;
  waitpid(command, &status, 0);
  XCloseDisplay(display);
  if (result >= 0) return result;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
