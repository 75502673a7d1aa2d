// The configuration file: defaults, the sections and keys it takes, the
// refusals that name file and line, and writing the installation options back.
#include <gtest/gtest.h>

#include "start/config.h"
#include "test_directory.h"

namespace {

using start::Configuration;
using start_test::TestDirectory;

// Fills a Configuration in layers and checks the outcome: defaults first, then a file or
// command-line options laid over them, and finally installation options written to disk and read
// back. Defaults creates work and bin below the test's own directory, so the drives it maps point
// at directories that exist. ReadConfigFile and the two Apply calls change the Configuration they
// are given and return an optional that holds a value only on refusal. WriteInstallOptions reports
// through a string instead, where empty means success.
Configuration Defaults(const TestDirectory& dir) {
  std::filesystem::create_directories(dir.path / "work");
  std::filesystem::create_directories(dir.path / "bin");
  return start::DefaultConfiguration(dir / "work", dir / "bin");
}

TEST(Configuration, DefaultsMapCAndTheProgramDrive) {
  TestDirectory dir;
  Configuration config = Defaults(dir);
  // The drive table is indexed by letter: 'C' - 'A' is 2 and 'K' - 'A' is 10. A drive without a
  // directory has an empty entry, as A and B do below.
  EXPECT_EQ(config.drives['C' - 'A'], dir / "work");
  EXPECT_EQ(config.drives['K' - 'A'], dir / "bin");
  EXPECT_TRUE(config.drives[0].empty());
  EXPECT_TRUE(config.drives[1].empty());
  // Port arrays count from zero and port names from one, so com[1] is COM2.
  EXPECT_EQ(config.com[1].kind, start::PortTargetKind::kDevice);
  EXPECT_EQ(config.com[1].target, "/dev/ttyS1");
  EXPECT_EQ(config.port_timeout_seconds, 30);
  EXPECT_FALSE(config.firm_lines[0].empty());
  EXPECT_EQ(config.install.foreground[0], 15);
  EXPECT_EQ(config.display, start::DisplayMode::kSdl);
}

TEST(Configuration, FileSetsEverySection) {
  TestDirectory dir;
  std::filesystem::create_directories(dir.path / "jobs");
  // Keys come in both cases (D and c, LPT2 and lpt1), with and without spaces around the equals
  // sign, and all these forms must be taken. lpt1 has no value, which is allowed for a port and
  // leaves it at kNone, while an empty firm line1 is refused in the next test.
  const std::string path = dir.Write("kestra.ini",
                                     "; comment\n[drives]\nD = jobs\nc=" + (dir / "jobs") +
                                         "\n[ports]\nLPT2 = file:/tmp/out.prn\nCOM1 = device:/dev/ttyUSB0\n"
                                         "lpt1 =\ntimeout = 5\n[firm]\nline1 = ACME POWER\nline2 = M\xC3\x9CLLER & S\xC3\x96HNE\nline5 = 555-0100\n"
                                         "[install]\nmonitor = 2\nprogram_drive = P\nprogram_directory = \\KES\\\n"
                                         "foreground = 11,1,2,3,4,5,6,7,8,9\n[display]\nmode = headless\n");
  // The defaults must be in place before the read: the text has no background key, and the check
  // on background[0] relies on the value that was there already.
  Configuration config = Defaults(dir);
  auto error = start::ReadConfigFile(path, config);
  ASSERT_FALSE(error.has_value()) << error->message;
  EXPECT_EQ(config.path, path);
  EXPECT_EQ(config.drives['D' - 'A'], dir / "jobs");  // relative to the file
  EXPECT_EQ(config.drives['C' - 'A'], dir / "jobs");
  EXPECT_EQ(config.lpt[1].kind, start::PortTargetKind::kFile);
  EXPECT_EQ(config.lpt[1].target, "/tmp/out.prn");
  EXPECT_EQ(config.lpt[0].kind, start::PortTargetKind::kNone);
  EXPECT_EQ(config.com[0].target, "/dev/ttyUSB0");
  EXPECT_EQ(config.port_timeout_seconds, 5);
  EXPECT_EQ(config.firm_lines[0], "ACME POWER");
  EXPECT_EQ(config.firm_lines[4], "555-0100");
  // Firm lines are typed in UTF-8 and kept in CP437, one byte a character.
  EXPECT_EQ(config.firm_lines[1], "M\x9ALLER & S\x99HNE");
  EXPECT_EQ(config.install.monitor, 2);
  EXPECT_EQ(config.install.program_directory, "\\KES\\");
  EXPECT_EQ(config.install.foreground[0], 11);
  EXPECT_EQ(config.install.background[0], 1);  // untouched default
  EXPECT_EQ(config.display, start::DisplayMode::kHeadless);
  // The program files moved with the program drive's letter.
  EXPECT_EQ(config.install.program_drive, 'P');
  // The [drives] section has no P key, so index 15 can only have received bin from the entry that
  // Defaults set for K.
  EXPECT_EQ(config.drives['P' - 'A'], dir / "bin");
  EXPECT_TRUE(config.drives['K' - 'A'].empty());
}

TEST(Configuration, RefusalsNameFileAndLine) {
  struct Case {
    std::string text;
    int line;
    const char* says;
  };
  // The first two cases put more text after the overlong value, so the number reported must stay
  // at 3 and 2 and not drift to the line that follows.
  const std::string long_value(300, 'A');
  // The colour rows fail for different reasons: 15,1,2 has too few values, a foreground starting
  // with 7 has ten values but a first one outside 3, 11 and 15, and the background has ten values
  // of which the last, 16, is refused.
  const Case cases[] = {
      {"[firm]\nline1 = X\nline2 = " + long_value + "\nline3 = Y\n", 3, "longer than"},
      {"[firm]\nline2 = " + long_value + "\n[nosuch]\n", 2, "longer than"},
      {"[drives]\nC = .\nD = no-such-directory\n", 3, "does not exist"},
      {"[drives]\nDD = .\n", 2, "unknown key"},
      {"[firm]\nline6 = X\n", 2, "unknown key"},
      {"[firm]\nline1 =\n", 2, "must not be empty"},
      {"[firm]\nline1 = ACME\nline3 = \xE6\x97\xA5\xE6\x9C\xAC\n", 3, "code page 437"},
      {"\n[colours]\nx = 1\n", 3, "unknown section"},
      {"[ports]\nLPT4 = file:x\n", 2, "unknown key"},
      {"[ports]\nLPT1 = /dev/lp0\n", 2, "device:PATH"},
      {"[ports]\ntimeout = 0\n", 2, "1-3600"},
      {"[ports]\ntimeout = 30s\n", 2, "1-3600"},
      {"[install]\nmonitor = 6\n", 2, "1-5"},
      {"[install]\nforeground = 15,1,2\n", 2, "ten colour"},
      {"[install]\nforeground = 7,1,2,3,4,5,6,7,8,9\n", 2, "3, 11 or 15"},
      {"[install]\nbackground = 1,1,1,1,1,1,1,1,1,16\n", 2, "ten colour"},
      {"[install]\nprogram_directory = KES\n", 2, "\\"},
      {"[display]\nmode = vga\n", 2, "sdl or headless"},
      {"[display]\nmode = sdl\nwidth = 3\n", 3, "unknown key"},
      {"[drives\nC = .\n", 1, "syntax"},
  };
  for (const Case& c : cases) {
    // A new directory and Configuration for each row keep settings taken before one row's error
    // out of the next row.
    TestDirectory dir;
    const std::string path = dir.Write("kestra.ini", c.text);
    Configuration config = Defaults(dir);
    auto error = start::ReadConfigFile(path, config);
    ASSERT_TRUE(error.has_value()) << c.text;
    EXPECT_NE(error->message.find(path + ":" + std::to_string(c.line) + ":"), std::string::npos)
        << c.text << " -> " << error->message;
    EXPECT_NE(error->message.find(c.says), std::string::npos) << c.text << " -> " << error->message;
  }
  TestDirectory dir;
  Configuration config = Defaults(dir);
  auto error = start::ReadConfigFile(dir / "missing.ini", config);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->message.find("missing.ini"), std::string::npos);
}

TEST(Configuration, CommandLineOverrides) {
  TestDirectory dir;
  Configuration config = Defaults(dir);
  // A lower-case letter names the same drive, so d= sets entry 3.
  EXPECT_FALSE(start::ApplyDriveOption("d=" + (dir / "work"), config).has_value());
  EXPECT_EQ(config.drives['D' - 'A'], dir / "work");
  EXPECT_TRUE(start::ApplyDriveOption("D=" + (dir / "nothing"), config).has_value());
  EXPECT_TRUE(start::ApplyDriveOption("DX", config).has_value());
  EXPECT_FALSE(start::ApplyPortOption("LPT3=command:cat > out.prn", config).has_value());
  EXPECT_EQ(config.lpt[2].kind, start::PortTargetKind::kCommand);
  // The text after command: must arrive whole, with its spaces and its > sign.
  EXPECT_EQ(config.lpt[2].target, "cat > out.prn");
  EXPECT_TRUE(start::ApplyPortOption("COM5=file:x", config).has_value());
  EXPECT_TRUE(start::ApplyPortOption("COM1=tty", config).has_value());
}

TEST(Configuration, InstallOptionsWrittenBackKeepTheRestOfTheFile) {
  TestDirectory dir;
  // The [install] section stands between two others, so the write has to replace the middle of the
  // file and carry over the text on both sides.
  const std::string path = dir.Write("kestra.ini",
                                     "; my settings\n[firm]\nline1 = ACME\n\n[install]\nmonitor = 1   ; old\n"
                                     "\n[display]\nmode = headless\n");
  start::InstallOptions options;
  options.monitor = 3;
  options.program_drive = 'Q';
  options.program_directory = "\\PROG\\";
  // The first foreground colour must be 3, 11 or 15 and there must be ten values, or the read
  // further down would refuse the saved file.
  options.foreground = {3, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  options.background = {0, 1, 2, 3, 4, 5, 6, 7, 0, 0};
  ASSERT_EQ(start::WriteInstallOptions(path, options), "");
  const std::string text = dir.Read("kestra.ini");
  // Position 0 is required, not just a match: the comment and the [firm] section must still open
  // the file unchanged.
  EXPECT_EQ(text.find("; my settings\n[firm]\nline1 = ACME\n"), 0u) << text;
  EXPECT_NE(text.find("[display]\nmode = headless\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("monitor = 1"), std::string::npos) << text;

  // Reading into new defaults shows that the saved text passes the reader's own checks and that
  // the values come from the file, not from the options object.
  Configuration config = Defaults(dir);
  auto error = start::ReadConfigFile(path, config);
  ASSERT_FALSE(error.has_value()) << error->message << "\n" << text;
  EXPECT_EQ(config.install.monitor, 3);
  EXPECT_EQ(config.install.program_drive, 'Q');
  EXPECT_EQ(config.install.program_directory, "\\PROG\\");
  EXPECT_EQ(config.install.foreground, options.foreground);
  EXPECT_EQ(config.install.background, options.background);
  EXPECT_EQ(config.firm_lines[0], "ACME");
  EXPECT_EQ(config.display, start::DisplayMode::kHeadless);

  // A file that does not exist yet is created with its directory.
  const std::string fresh = dir / "new/dir/kestra.ini";
  ASSERT_EQ(start::WriteInstallOptions(fresh, options), "");
  Configuration again = Defaults(dir);
  error = start::ReadConfigFile(fresh, again);
  ASSERT_FALSE(error.has_value()) << error->message;
  EXPECT_EQ(again.install.monitor, 3);
}

}  // namespace
