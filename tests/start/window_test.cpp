// The SDL window under Xvfb shows exactly the pixels the renderer makes of
// the same video memory, in graphics and in text mode; its close button asks
// first; mouse motion does not answer a wait for keys.  Skipped when
// xvfb-run is not installed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "machine/machine.h"
#include "probe_screens.h"
#include "run_kestra.h"

namespace {

using start_test::ShellQuoted;
using start_test::TestDirectory;

bool HaveXvfb() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

// Runs the probe in `mode` in a window on a private X server, with
// `environment` and then `wrapper` (a command that starts kestra) in front.
// Two X servers started at once elsewhere on the machine may pick the same
// display number: the one that loses is started again.
start_test::RunResult RunInWindow(const TestDirectory& dir, const std::string& mode, const std::string& environment,
                                  const std::string& wrapper = "") {
  start_test::RunResult run;
  for (int attempt = 0; attempt < 3; ++attempt) {
    run = start_test::RunKestra(dir, {"--display", "sdl", "--", START_PROBE, mode},
                                "SDL_AUDIODRIVER=dummy " + environment +
                                    " xvfb-run -a -n $((100 + $$ % 400)) -s '-screen 0 1024x768x24' " + wrapper);
    if (run.err.find("Xvfb failed to start") == std::string::npos) break;
  }
  return run;
}

// Runs the probe in a window and reads back what the window showed at the
// probe's first wait.
bool ShowInWindow(const TestDirectory& dir, const std::string& mode, machine::Frame& shown, std::string& log) {
  auto run = RunInWindow(dir, mode, "KESTRA_SDL_DUMP=" + ShellQuoted(dir / "shown.png"));
  log = run.err;
  // Reading the picture back ends the run as closing the window does.
  return run.status == 1 && start_test::ReadPng(dir / "shown.png", shown);
}

void ExpectSamePixels(const machine::Frame& shown, void (*draw)()) {
  machine::ResetMemoryForTesting();
  machine::SetVideoMode(machine::kModeText);
  draw();
  machine::Frame expected;
  machine::RenderFrame(machine::Memory().video, expected);
  ASSERT_EQ(shown.width, expected.width);
  ASSERT_EQ(shown.height, expected.height);
  size_t differences = 0;
  for (size_t i = 0; i < expected.pixels.size(); ++i) differences += shown.pixels[i] != expected.pixels[i];
  EXPECT_EQ(differences, 0u);
}

TEST(SdlWindow, ShowsTheRenderedGraphicsScreen) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed: the window is not tested";
  TestDirectory dir;
  machine::Frame shown;
  std::string log;
  ASSERT_TRUE(ShowInWindow(dir, "pattern", shown, log)) << log;
  ExpectSamePixels(shown, start_test::DrawGraphicsPattern);
}

TEST(SdlWindow, ShowsTheRenderedTextScreen) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed: the window is not tested";
  TestDirectory dir;
  machine::Frame shown;
  std::string log;
  ASSERT_TRUE(ShowInWindow(dir, "text", shown, log)) << log;
  ExpectSamePixels(shown, start_test::DrawTextPattern);
}

// Runs `actions` of xwindow on the probe's window on a private X server;
// 77 when the server has no XTEST.
start_test::RunResult ActOnWindow(const TestDirectory& dir, const std::string& actions, const std::string& mode) {
  // The sanitizer build's leak check is off for these runs: the system's
  // D-Bus library that SDL loads leaves allocations at the end of a run.
  return RunInWindow(dir, mode, "ASAN_OPTIONS=detect_leaks=0", std::string(XWINDOW) + " " + actions + " --");
}

// The close button asks while a program runs: Esc goes on (the program then
// ends by its own key), Enter closes, with exit status 1.
TEST(SdlWindow, CloseButtonAsksBeforeEndingTheProgram) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed: the window is not tested";
  TestDirectory dir;
  auto run = ActOnWindow(dir, "close box:Escape key:Escape", "keys");
  if (run.status == 77) GTEST_SKIP() << "no XTEST on the X server: " << run.err;
  EXPECT_EQ(run.status, 7) << run.out << run.err;
  EXPECT_NE(run.out.find("K27/1/0"), std::string::npos) << run.out;
  run = ActOnWindow(dir, "close box:Return", "keys");
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_EQ(run.out.find("K27"), std::string::npos) << run.out;
}

// Mouse motion over a screen that reads only keys wakes nothing: the first
// wait is answered by the key that comes after it, and the pointer moved.
TEST(SdlWindow, MouseMotionDoesNotAnswerAWaitForKeys) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed: the window is not tested";
  TestDirectory dir;
  auto run = ActOnWindow(dir, "move:30,0 move:30,0 move:0,20 key:Escape", "keyonly");
  if (run.status == 77) GTEST_SKIP() << "no XTEST on the X server: " << run.err;
  EXPECT_EQ(run.status, 7) << run.out << run.err;
  EXPECT_EQ(run.out.rfind("W1 K27/1/0 M0,", 0), 0u) << run.out;
  EXPECT_EQ(run.out.find("W2"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("M0,320,96"), std::string::npos) << "the pointer did not move: " << run.out;
}

// Keys pressed on the X display reach the program as the PC's keyboard
// gives them: the Ctrl cursor keys have scan codes of their own.
TEST(SdlWindow, CtrlCursorKeysArriveWithTheirOwnScanCodes) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed: the window is not tested";
  TestDirectory dir;
  // The keypad with Num Lock off (as the X server starts) gives the cursor
  // keys, as the PC keypad does.
  auto run = ActOnWindow(dir,
                         "key:C-Prior key:C-Next key:C-Home key:C-End key:C-Left key:C-Right key:Prior key:C-Left "
                         "key:KP_Up key:KP_End key:KP_Delete key:Escape",
                         "keys");
  if (run.status == 77) GTEST_SKIP() << "no XTEST on the X server: " << run.err;
  ASSERT_EQ(run.status, 7) << run.out << run.err;
  const char* const expected[] = {" K0/132/4", " K0/118/4", " K0/119/4", " K0/117/4", " K0/115/4", " K0/116/4",
                                  " K0/73/0",  " K0/115/4", " K0/72/0",  " K0/79/0",  " K0/83/0",  " K27/1/0"};
  size_t at = 0;
  for (const char* key : expected) {
    const size_t found = run.out.find(key, at);
    ASSERT_NE(found, std::string::npos) << key << " in order in:\n" << run.out;
    at = found + 1;
  }
}

// A key pressed with Alt or Ctrl is that key alone, also when the
// modifier is let go before the window looks at its input: Alt+X is
// (0, 45) with the Alt bit and no "x" typed after it.
TEST(SdlWindow, AltLettersTypeNoText) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed: the window is not tested";
  TestDirectory dir;
  auto run = ActOnWindow(dir, "key:A-x key:A-F3 key:A-q key:C-q key:Escape", "keys");
  if (run.status == 77) GTEST_SKIP() << "no XTEST on the X server: " << run.err;
  ASSERT_EQ(run.status, 7) << run.out << run.err;
  EXPECT_NE(run.out.find("W1 K0/45/8\nW2 K0/106/8\nW3 K0/16/8\nW4 K17/16/4\nW5 K27/1/0"), std::string::npos)
      << run.out;
}

}  // namespace

