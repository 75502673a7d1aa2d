// The window's answer to a key, under an X server (run the benchmark under
// xvfb-run -a -s '-screen 0 1024x768x24'; without DISPLAY it is skipped):
//   - press to picture: a key pressed through XTEST on the window of the
//     console host, until the screen row that the test probe writes for that
//     key has changed in the window (read back with XGetImage);
//   - the reference in the same run: the same key press until a bare X
//     window of this process receives it;
//   - the idle window's CPU use after the mouse moved over a screen that
//     reads only keys, over two seconds.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::string kKestra = std::string(KESTRA_PROGRAM_DIR) + "/kestra";
const std::string kProbe = std::string(KESTRA_PROGRAM_DIR) + "/../test-bin/start_probe";

using FakeKey = int (*)(Display*, unsigned int, Bool, unsigned long);
using FakeRelativeMotion = int (*)(Display*, int, int, unsigned long);
using FakeMotion = int (*)(Display*, int, int, int, unsigned long);

struct XSession {
  Display* display = nullptr;
  FakeKey key = nullptr;
  FakeMotion motion = nullptr;
  FakeRelativeMotion relative_motion = nullptr;
};

// The display and XTEST, or a reason why not.
std::string OpenX(XSession& x) {
  if (getenv("DISPLAY") == nullptr) return "no DISPLAY: run the benchmark under xvfb-run";
  void* library = dlopen("libXtst.so.6", RTLD_NOW);
  if (library == nullptr) return "no XTEST library";
  x.key = reinterpret_cast<FakeKey>(dlsym(library, "XTestFakeKeyEvent"));
  x.motion = reinterpret_cast<FakeMotion>(dlsym(library, "XTestFakeMotionEvent"));
  x.relative_motion = reinterpret_cast<FakeRelativeMotion>(dlsym(library, "XTestFakeRelativeMotionEvent"));
  x.display = XOpenDisplay(nullptr);
  if (x.display == nullptr || x.key == nullptr || x.motion == nullptr || x.relative_motion == nullptr)
    return "no X display or no XTEST";
  return "";
}

double NowSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void Press(XSession& x, KeySym symbol) {
  const KeyCode code = XKeysymToKeycode(x.display, symbol);
  x.key(x.display, code, True, CurrentTime);
  x.key(x.display, code, False, CurrentTime);
  XFlush(x.display);
}

// The shown top-level window titled KESTRA, or 0 after 20 s.
Window AwaitKestraWindow(Display* display) {
  for (int attempt = 0; attempt < 2000; ++attempt) {
    Window root = 0, parent = 0, found = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
      for (unsigned int i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes;
        char* name = nullptr;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            XFetchName(display, children[i], &name) && name != nullptr && std::string(name) == "KESTRA")
          found = children[i];
        if (name != nullptr) XFree(name);
      }
      if (children != nullptr) XFree(children);
    }
    if (found != 0) return found;
    usleep(10000);
  }
  return 0;
}

// The pixels of one text row of the window's 80 x 25 screen (text rows
// start 40 pixels down in the 640 x 480 picture).
std::vector<char> TextRow(Display* display, Window window, int row) {
  XImage* image = XGetImage(display, window, 0, 40 + (row - 1) * 16, 320, 16, AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  std::vector<char> bytes(image->data, image->data + static_cast<size_t>(image->bytes_per_line) * image->height);
  XDestroyImage(image);
  return bytes;
}

// The console host in a window, with the test probe.
struct WindowRun {
  pid_t pid = -1;
  Window window = 0;
};

std::string StartWindow(XSession& x, const std::string& mode, WindowRun& run) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::vector<std::string> arguments = {kKestra, "--display", "sdl", "--", kProbe, mode};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // The probe prints each key on its standard output: not wanted here.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const int failed = posix_spawn(&run.pid, kKestra.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return "cannot start kestra";
  run.window = AwaitKestraWindow(x.display);
  if (run.window == 0) return "no window appeared";
  usleep(300000);
  XSetInputFocus(x.display, run.window, RevertToParent, CurrentTime);
  XSync(x.display, False);
  usleep(100000);
  return "";
}

void StopWindow(WindowRun& run) {
  if (run.pid <= 0) return;
  kill(run.pid, SIGTERM);
  waitpid(run.pid, nullptr, 0);
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_WindowPressToPicture(benchmark::State& state) {
  XSession x;
  if (std::string why = OpenX(x); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  WindowRun run;
  if (std::string why = StartWindow(x, "keys", run); !why.empty()) {
    state.SkipWithError(why.c_str());
    StopWindow(run);
    return;
  }
  std::vector<double> times;
  int wait = 1;
  for (auto _ : state) {
    const int row = 2 + (wait - 1) % 23;  // where the probe writes the key of this wait
    const std::vector<char> before = TextRow(x.display, run.window, row);
    const double start = NowSeconds();
    Press(x, XK_Return);
    double elapsed = 0;
    while ((elapsed = NowSeconds() - start) < 2.0 && TextRow(x.display, run.window, row) == before) {
    }
    state.SetIterationTime(elapsed);
    times.push_back(elapsed);
    ++wait;
  }
  state.counters["median_ms"] = Median(times) * 1000;
  StopWindow(run);
  XCloseDisplay(x.display);
}

void BM_BareXWindowReceivesKey(benchmark::State& state) {
  XSession x;
  if (std::string why = OpenX(x); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  const Window window = XCreateSimpleWindow(x.display, DefaultRootWindow(x.display), 0, 0, 200, 200, 0, 0, 0);
  XSelectInput(x.display, window, KeyPressMask | ExposureMask);
  XMapWindow(x.display, window);
  XSync(x.display, False);
  usleep(100000);
  XSetInputFocus(x.display, window, RevertToParent, CurrentTime);
  XSync(x.display, False);
  std::vector<double> times;
  for (auto _ : state) {
    const double start = NowSeconds();
    Press(x, XK_Return);
    XEvent event;
    do XNextEvent(x.display, &event);
    while (event.type != KeyPress);
    const double elapsed = NowSeconds() - start;
    state.SetIterationTime(elapsed);
    times.push_back(elapsed);
  }
  state.counters["median_ms"] = Median(times) * 1000;
  XCloseDisplay(x.display);
}

// CPU time of a process so far, in seconds (the scheduler's count, finer
// than the clock ticks of /proc/PID/stat).
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  long long nanoseconds = 0;
  in >> nanoseconds;
  return static_cast<double>(nanoseconds) * 1e-9;
}

void BM_IdleWindowCpuAfterMouseMotion(benchmark::State& state) {
  XSession x;
  if (std::string why = OpenX(x); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  WindowRun run;
  if (std::string why = StartWindow(x, "keyonly", run); !why.empty()) {
    state.SkipWithError(why.c_str());
    StopWindow(run);
    return;
  }
  XWindowAttributes attributes;
  XGetWindowAttributes(x.display, run.window, &attributes);
  x.motion(x.display, DefaultScreen(x.display), attributes.x + 320, attributes.y + 240, CurrentTime);
  double percent = 0;
  for (auto _ : state) {
    for (int i = 0; i < 20; ++i) x.relative_motion(x.display, i % 2 == 0 ? 15 : -15, 3, CurrentTime);
    XSync(x.display, False);
    usleep(200000);
    const double before = CpuSeconds(run.pid);
    const double start = NowSeconds();
    usleep(2000000);
    const double seconds = NowSeconds() - start;
    percent = 100.0 * (CpuSeconds(run.pid) - before) / seconds;
    state.SetIterationTime(seconds);
  }
  state.counters["cpu_percent"] = percent;
  StopWindow(run);
  XCloseDisplay(x.display);
}

BENCHMARK(BM_WindowPressToPicture)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareXWindowReceivesKey)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleWindowCpuAfterMouseMotion)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
