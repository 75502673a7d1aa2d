// Types keys into the first window that appears on the X display, as a user
// at the keyboard would, for the window tests under Xvfb:
//   xkeys KEY... -- COMMAND ARGS...
// starts COMMAND, waits for its window, gives it the input focus and presses
// each KEY through the XTEST extension, then waits for COMMAND and ends with
// its exit status.  A KEY is an X keysym name ("Prior", "Home", "Escape"),
// optionally with "C-" (Control held) in front.  Exit status 77 when the
// display or XTEST (libXtst, loaded at run time) is not there.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kUnavailable = 77;
using FakeKeyEvent = int (*)(Display*, unsigned int keycode, Bool is_press, unsigned long delay);

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The first viewable top-level window, or 0 when none appears in 20 s.
Window AwaitWindow(Display* display) {
  for (int attempt = 0; attempt < 2000; ++attempt) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
      for (unsigned int i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
          found = children[i];
      }
      if (children != nullptr) XFree(children);
    }
    if (found != 0) return found;
    Pause(10);
  }
  return 0;
}

void Press(Display* display, FakeKeyEvent fake, const std::string& key) {
  const bool control = key.rfind("C-", 0) == 0;
  const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(key.substr(control ? 2 : 0).c_str()));
  const KeyCode ctrl = XKeysymToKeycode(display, XK_Control_L);
  if (code == 0) {
    std::fprintf(stderr, "xkeys: no key %s\n", key.c_str());
    return;
  }
  if (control) fake(display, ctrl, True, CurrentTime);
  fake(display, code, True, CurrentTime);
  fake(display, code, False, CurrentTime);
  if (control) fake(display, ctrl, False, CurrentTime);
  XSync(display, False);
  Pause(30);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> keys;
  int separator = 1;
  while (separator < argc && std::string(argv[separator]) != "--") keys.push_back(argv[separator++]);
  if (separator + 1 >= argc) {
    std::fprintf(stderr, "usage: xkeys KEY... -- COMMAND ARGS...\n");
    return 2;
  }
  void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
  auto fake = xtst != nullptr ? reinterpret_cast<FakeKeyEvent>(dlsym(xtst, "XTestFakeKeyEvent")) : nullptr;
  Display* display = XOpenDisplay(nullptr);
  if (fake == nullptr || display == nullptr) {
    std::fprintf(stderr, "xkeys: no X display or no XTEST\n");
    return kUnavailable;
  }
  const pid_t command = fork();
  if (command == 0) {
    execv(argv[separator + 1], argv + separator + 1);
    _exit(127);
  }
  const Window window = AwaitWindow(display);
  if (window != 0) {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    Pause(200);  // the window sees its focus before the first key
    for (const std::string& key : keys) Press(display, fake, key);
  }
  int status = 0;
  waitpid(command, &status, 0);
  XCloseDisplay(display);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
