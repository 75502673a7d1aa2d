// kestra run headless: keys reach the program one wait at a time, typed-ahead
// keys are seen by polls, the mouse, snapshots, and the exit statuses of the
// key-script contract (0 held, 1 a check failed, 2 malformed).
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include "machine/machine.h"
#include "probe_screens.h"
#include "run_kestra.h"
#include "start/snapshot.h"

namespace {

using start_test::RunProbe;
using start_test::TestDirectory;

// Runs kestra as a separate process for each scenario, feeds it a script of keys and mouse
// actions, and judges it by exit status, captured output and saved screens. RunProbe starts a
// named probe program under the host, while RunKestra takes the command line as given. The probes
// used for input number their waits in the output, which shows the wait that received each key or
// mouse event. Scripts, settings and snapshots share one TestDirectory per scenario, and Contains
// searches the captured text.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(HeadlessHost, KeysArriveOneWaitAtATimeAndChecksSeeTheScreen) {
  TestDirectory dir;
  // W is the number of the wait and K gives character, scan code and shift flags: Enter is
  // K13/28/0, and the B of aB is K66/48/2 with the left shift set. Each key of type uses a wait of
  // its own, so aB fills W2 and W3, and W4 must not show until the typed-ahead keys arrive. The
  // closing end 7 also checks the program's exit code.
  auto run = RunProbe(dir, "keys",
                      "expect READY\n"
                      "key Enter\n"
                      "expect W1 K13/28/0\n"
                      "type aB\n"
                      "expect \"W3 K66/48/2\"\n"
                      "expect-not W4\n"
                      "ahead-type xy\n"
                      "key Esc\n"
                      "expect-not W9\n"
                      "snap final\n"
                      "end 7\n");
  EXPECT_EQ(run.status, 0) << run.err;
  // The two typed-ahead keys were taken by polls after one wait; Esc came at
  // the next wait.
  EXPECT_EQ(run.out, "W1 K13/28/0\nW2 K97/30/0\nW3 K66/48/2\nW4 K120/45/0 K121/21/0\nW5 K27/1/0\n");
  const std::string final_text = dir.Read("final.txt");
  EXPECT_TRUE(Contains(final_text, "READY"));
  EXPECT_TRUE(Contains(final_text, "W5 K27/1/0"));
  EXPECT_EQ(std::count(final_text.begin(), final_text.end(), '\n'), 25);
  EXPECT_EQ(final_text.find('\n'), 80u);  // 80 columns a row
  EXPECT_FALSE(std::filesystem::exists(dir / "final.png"));  // text mode: text only
}

TEST(HeadlessHost, MouseMovesInMickeysAndClicksPressThenRelease) {
  TestDirectory dir;
  // M gives the buttons, then x and y. One click makes two events at the same place, 1 for the
  // press and 0 for the release. The second move goes far beyond the screen and must stop at its
  // edges, x 0 and y 199.
  auto run = RunProbe(dir, "keys",
                      "mouse move 40 -8\n"
                      "mouse click left\n"
                      "expect W2 M1,360,88\n"
                      "expect W3 M0,360,88\n"
                      "mouse move -1000 1000\n"
                      "key Esc\n"
                      "end 7\n");
  EXPECT_EQ(run.status, 0) << run.err;
  // Text mode: the driver's coordinates are 640 x 200.
  EXPECT_EQ(run.out, "W1 M0,360,88\nW2 M1,360,88\nW3 M0,360,88\nW4 M0,0,199\nW5 K27/1/0\n");
}

TEST(HeadlessHost, MouseInputToAWaitForKeysMovesThePointerAndIsDropped) {
  TestDirectory dir;
  // This probe's first two waits read keys only. The move and the click end no wait, yet the
  // pointer must already stand at 360,88 when the typed a is reported, with button state 0 because
  // the click was released. A right click held back for later would show as a mouse event before
  // the Esc of W3.
  auto run = RunProbe(dir, "keyonly",
                      "mouse move 40 -8\n"
                      "mouse click left\n"
                      "expect-not W1\n"  // still the first wait: the script went on
                      "type a\n"
                      "expect W1 K97/30/0 M0,360,88\n"
                      "mouse click right\n"
                      "type m\n"  // from now on the waits read the mouse too
                      "key Esc\n"
                      "end 7\n");
  EXPECT_EQ(run.status, 0) << run.err;
  // The right click came while the second wait read keys only: it is not
  // reported to the third wait.
  EXPECT_EQ(run.out, "W1 K97/30/0 M0,360,88\nW2 K109/50/0 M0,360,88\nW3 K27/1/0\n");
}

// Scripts of keys and mouse actions picked at random, run on the suite from
// project selection (whose lists read only keys) on: every one ends, with
// its checks held or the script run out, never a hang.
TEST(HeadlessHost, RandomKeyAndMouseScriptsAlwaysEnd) {
  static const char* const kKeys[] = {"Up", "Down", "Left", "Right", "Tab", "S-Tab", "Home", "End", "PgUp", "PgDn"};
  // The fixed seed repeats the same scripts from run to run of one build, so a failing script
  // number can be run again.
  std::mt19937 random(20261231);
  for (int script = 0; script < 8; ++script) {
    std::string text;
    for (int line = 0; line < 60; ++line) {
      switch (random() % 4) {
        case 0:
          // The remainder is 0 to 600, so a move is -300 to 300 in each direction. The cast to int
          // comes before the subtraction because the generator's result is unsigned and would wrap
          // around below zero.
          text += fmt::format("mouse move {} {}\n", static_cast<int>(random() % 601) - 300,
                              static_cast<int>(random() % 601) - 300);
          break;
        case 1:
          text += random() % 2 == 0 ? "mouse click left\n" : "mouse click right\n";
          break;
        // Takes the remaining two values of four: about half the lines are keys, a quarter moves
        // and a quarter clicks.
        default:
          text += fmt::format("key {}\n", kKeys[random() % std::size(kKeys)]);
          break;
      }
    }
    TestDirectory dir;
    // A hang would be ended by the time limit (status 124).
    auto run = start_test::RunKestra(
        dir, {"--headless", "--script", dir.Write("random.keys", text), "--snapshots", dir.path.string()},
        "timeout 60");
    // Status 1 is accepted because these scripts have no end line and may run out while the
    // program still waits. Status 2 would mean that the generated text was malformed. The script
    // is added to the message so that a failure can be replayed.
    EXPECT_TRUE(run.status == 0 || run.status == 1) << "script " << script << " status " << run.status << "\n"
                                                     << run.err << text;
  }
}

TEST(HeadlessHost, FailedChecksExitOneAndSaveTheScreen) {
  struct Case {
    const char* script;
    const char* says;
  };
  // Esc ends this probe with code 7. A key sent after that therefore fails on its own line, end 3
  // reports the mismatch, and a bare end while the program still waits is a failure too. A typed q
  // has the probe killed by signal 9, which is reported as 128 + 9 = 137.
  const Case cases[] = {
      {"expect NOT THERE\nkey Esc\n", "line 1"},
      {"key Enter\nexpect-not W1\nkey Esc\n", "line 2"},
      {"expect READY\n", "ran out"},
      {"key Esc\nkey Enter\n", "line 2"},
      {"key Esc\nend 3\n", "exit code 7, not 3"},
      {"end\n", "has not ended"},
      {"key Esc\nexpect NOT THERE\n", "ended with exit code 7"},
      {"type q\nexpect NOT THERE\n", "killed by signal 9: exit code 137"},
  };
  for (const Case& c : cases) {
    TestDirectory dir;
    auto run = RunProbe(dir, "keys", c.script);
    EXPECT_EQ(run.status, 1) << c.script << run.err;
    EXPECT_TRUE(Contains(run.err, c.says)) << c.script << " -> " << run.err;
    // The screen must be saved even in the rows where the program has already ended.
    EXPECT_TRUE(Contains(dir.Read("failure.txt"), "READY")) << c.script;
  }
  TestDirectory dir;
  auto run = RunProbe(dir, "keys", "expect NOT THERE\n");
  EXPECT_TRUE(Contains(run.err, "NOT THERE")) << run.err;
}

TEST(HeadlessHost, MalformedScriptOrCommandLineExitsTwo) {
  TestDirectory dir;
  // The first line is valid and only the second is not. Empty output shows that the whole script
  // is checked before the start, since the Enter would otherwise have produced W1.
  auto run = RunProbe(dir, "keys", "key Enter\nkey Nokey\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Contains(run.err, "test.keys:2:")) << run.err;
  EXPECT_TRUE(run.out.empty()) << "the program must not have started";

  run = start_test::RunKestra(dir, {"--headless"});
  EXPECT_EQ(run.status, 2) << run.err;
  // A directory exists but cannot be read as a script, and it must give the same message as a
  // missing file.
  for (const std::string& script : {dir.path.string(), dir / "missing.keys"}) {
    run = start_test::RunKestra(dir, {"--headless", "--script", script});
    EXPECT_EQ(run.status, 2) << script;
    EXPECT_TRUE(Contains(run.err, "cannot read the script")) << script << " -> " << run.err;
  }
  run = start_test::RunKestra(dir, {"--headless", "--script", dir / "test.keys", "--bogus"});
  EXPECT_EQ(run.status, 2) << run.err;
  run = start_test::RunKestra(dir, {"--headless", "--script", dir / "test.keys", "--"});
  EXPECT_EQ(run.status, 2) << run.err;
}

TEST(HeadlessHost, RefusedConfigurationExitsTwoNamingFileAndLine) {
  TestDirectory dir;
  const std::string config = dir.Write("bad.ini", "[drives]\nD = /no/such/dir\n");
  auto run = RunProbe(dir, "keys", "key Esc\n", {"--config", config});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Contains(run.err, config + ":2:")) << run.err;
}

TEST(HeadlessHost, WithoutDisplayOneLineNamesTheHeadlessOption) {
  TestDirectory dir;
  // env -u removes both display variables for this one process, so the result does not depend on
  // the desktop the tests run under.
  auto run = start_test::RunKestra(dir, {}, "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_TRUE(Contains(run.err, "--headless")) << run.err;
}

TEST(HeadlessHost, StartCommandFillsTheBlock) {
  TestDirectory dir;
  const std::string config = dir.Write("kestra.ini", "[firm]\nline1 = ACME POWER\nline5 = 555-0100\n");
  auto run = RunProbe(dir, "block", "snap block\nkey Esc\nend 0\n", {"--project", "D:\\JOBS\\PLANT"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string text = dir.Read("block.txt");
  // The project path must appear whole and in parts: D:\JOBS\PLANT gives the drive D, the name
  // D:PLANT without its directory, and the directory \JOBS\. The colours 15 and 1 are the first
  // default foreground and background, as the settings file has no [install] section.
  for (const std::string line :
       {"MARKER ACME POWER|555-0100", "FILL 250 MOUSE 1 ESC 27", "DATA K:\\ PROGRAM K:\\",
        "HELP KESTRA.HLP KESTRA.HLP TITLE KESTRA", "FORMS K:\\KESTRA.FRM 0", "COLOURS 15 1",
        "PROJECT D:\\JOBS\\PLANT|D|D:PLANT|\\JOBS\\|1", "HOST 1 1 1 DRIVE 2"})
    EXPECT_TRUE(Contains(text, line)) << line << "\n" << text;
  // ./kestra.ini was found and is where the installation options go.
  EXPECT_TRUE(Contains(text, "CONFIG " + (dir / "kestra.ini"))) << text;
}

TEST(HeadlessHost, GraphicsSnapshotsHoldTheShadowTextAndTheRenderedPicture) {
  TestDirectory dir;
  auto run = RunProbe(dir, "pattern", "expect PATTERN\nsnap picture\nkey Enter\nend 0\n");
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string text = dir.Read("picture.txt");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 30);
  // A row takes 81 characters, 80 columns and the newline, so the text is expected at 2 * 81 + 4 =
  // 166.
  EXPECT_EQ(text.find("PATTERN"), 2u * 81u + 4u);  // row 3, column 5
  machine::Frame shown;
  ASSERT_TRUE(start_test::ReadPng(dir / "picture.png", shown));
  // The expected picture is drawn in this process with the pattern's own routine. The reset comes
  // first so that nothing left in video memory by earlier code gets into the comparison.
  machine::ResetMemoryForTesting();
  start_test::DrawGraphicsPattern();
  machine::Frame expected;
  machine::RenderFrame(machine::Memory().video, expected);
  EXPECT_EQ(shown.width, 640);
  EXPECT_EQ(shown.height, 480);
  EXPECT_TRUE(shown.pixels == expected.pixels);
}

TEST(HeadlessHost, LoadsNoWindowSystem) {
  TestDirectory dir;
  // The probe itself reports on its screen whether SDL is loaded, so the check covers the running
  // process.
  auto run = RunProbe(dir, "hostlibs", "expect NO SDL\nkey Enter\nend 0\n");
  EXPECT_EQ(run.status, 0) << run.err;
}

TEST(HeadlessHost, SoundRequestsAreServed) {
  TestDirectory dir;
  auto run = RunProbe(dir, "beep", "expect BEEPED\nkey Enter\nend 0\n");
  EXPECT_EQ(run.status, 0) << run.err;
}

TEST(HeadlessHost, WithoutAProgramTheSuiteStartsAtProjectSelection) {
  TestDirectory dir;
  auto run = start_test::RunKestra(
      dir, {"--headless", "--script", dir.Write("s.keys", "snap first\n"), "--snapshots", dir.path.string()});
  // The script only takes a snapshot and has no end line, so it may run out with status 1. Just
  // the refusal of script or command line, status 2, is ruled out.
  EXPECT_NE(run.status, 2) << run.err;
  // Project selection ran with the block filled: no launch-check message.
  const std::string text = dir.Read("first.txt");
  EXPECT_FALSE(text.empty());
  EXPECT_FALSE(Contains(text, "ERROR: TO RUN")) << text;
}

}  // namespace
