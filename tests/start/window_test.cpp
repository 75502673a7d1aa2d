// The SDL window under Xvfb shows exactly the pixels the renderer makes of
// the same video memory, in graphics and in text mode, and turns real key
// presses into the PC's keys.  Skipped when xvfb-run is not installed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "machine/machine.h"
#include "probe_screens.h"
#include "run_kestra.h"

namespace {

using start_test::ShellQuoted;
using start_test::TestDirectory;

bool HaveXvfb() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

// Runs the probe in a window on a private X server and reads back what the
// window showed at the probe's first wait.
bool ShowInWindow(const TestDirectory& dir, const std::string& mode, machine::Frame& shown, std::string& log) {
  const std::string environment = "SDL_AUDIODRIVER=dummy KESTRA_SDL_DUMP=" + ShellQuoted(dir / "shown.png") +
                                  " xvfb-run -a -s '-screen 0 1024x768x24'";
  auto run = start_test::RunKestra(dir, {"--display", "sdl", "--", START_PROBE, mode}, environment);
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

// Keys pressed on the X display reach the program as the PC's keyboard
// gives them: the Ctrl cursor keys have scan codes of their own.
TEST(SdlWindow, CtrlCursorKeysArriveWithTheirOwnScanCodes) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed: the window is not tested";
  TestDirectory dir;
  // The sanitizer build's leak check is off for this run: the system's D-Bus
  // library that SDL loads leaves allocations at the end of a window run.
  const std::string environment = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
                                  "xvfb-run -a -s '-screen 0 1024x768x24' " XKEYS
                                  " C-Prior C-Next C-Home C-End C-Left C-Right Prior C-Left Escape --";
  auto run = start_test::RunKestra(dir, {"--display", "sdl", "--", START_PROBE, "keys"}, environment);
  if (run.status == 77) GTEST_SKIP() << "no XTEST on the X server: " << run.err;
  ASSERT_EQ(run.status, 7) << run.out << run.err;
  const char* const expected[] = {" K0/132/4", " K0/118/4", " K0/119/4", " K0/117/4", " K0/115/4",
                                  " K0/116/4", " K0/73/0",  " K0/115/4", " K27/1/0"};
  size_t at = 0;
  for (const char* key : expected) {
    const size_t found = run.out.find(key, at);
    ASSERT_NE(found, std::string::npos) << key << " in order in:\n" << run.out;
    at = found + 1;
  }
}

}  // namespace
