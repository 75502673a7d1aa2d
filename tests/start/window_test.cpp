// The SDL window under Xvfb shows exactly the pixels the renderer makes of
// the same video memory, in graphics and in text mode.  Skipped when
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

}  // namespace
