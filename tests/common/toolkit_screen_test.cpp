// Screen tests: the toolkit's test host program under the headless console
// host, driven by a key script.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/host_run.h"
#include "tests/support/test_directory.h"
#include "tests/support/test_files.h"

namespace {

using kestra_test::ReadText;

// Runs the test host program in `dir` with drive D: on dir/data and the
// script.
kestra_test::HostRun RunDemo(const std::filesystem::path& dir, const std::string& script) {
  std::filesystem::create_directories(dir / "data");
  return kestra_test::RunKestra(
      dir, kestra_test::HeadlessScript(script, dir,
                                       {"--drive", "D=" + (dir / "data").string(), "--project", "D:\\PLANT", "--",
                                        "toolkit_demo"}));
}

TEST(ToolkitScreens, DemoScript) {
  const kestra_test::TestDirectory temp("kestra-demo");
  const std::filesystem::path& dir = temp.path;
  std::filesystem::create_directories(dir / "data");
  std::ofstream(dir / "data" / "ALPHA.CRV") << "x";
  std::ofstream(dir / "data" / "BETA.CRV") << "x";
  const kestra_test::HostRun run = RunDemo(dir, std::string(KESTRA_SCRIPT_DIR) + "/toolkit_demo.keys");
  EXPECT_EQ(run.status, 0) << run.Log();
  // The same form from FormData and from the form file gives the same screen.
  const std::string from_memory = ReadText(dir / "memory.txt");
  EXPECT_NE(from_memory.find("TOOLKIT DEMO"), std::string::npos);
  EXPECT_EQ(from_memory, ReadText(dir / "file.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir / "data" / "FILES.TMP"));
}

// Field entry after the two form screens: moving in a field touches it, a
// number entry that is not one number is refused with the input-error box
// (the old value stays and the field is edited again), and an entry of the
// pop-up key list acts as its key in a check list too.
TEST(ToolkitScreens, FieldEntryCases) {
  struct Case {
    const char* name;
    const char* script;  // after the two form screens; ends the program
  };
  const Case cases[] = {
      {"End Home then typing overwrites",
       "key Enter\nkey End Home\ntype X\nkey Enter\nexpect EXIT 0 FIELD 2 VALUES 5 XBC 1.5\n"},
      {"Tab Shift-Tab then typing overwrites",
       "key Enter\nkey Tab S-Tab\ntype X\nkey Enter\nexpect EXIT 0 FIELD 2 VALUES 5 XBC 1.5\n"},
      {"Right Left then typing overwrites",
       "key Enter\nkey Right Left\ntype X\nkey Enter\nexpect EXIT 0 FIELD 2 VALUES 5 XBC 1.5\n"},
      {"untouched field is replaced", "key Enter\ntype X\nkey Enter\nexpect EXIT 0 FIELD 2 VALUES 5 X 1.5\n"},
      {"5-3 refused", "key Enter*2\ntype 5-3\nkey Enter\nexpect INPUT OF '-' IS NOT A VALID CHARACTER.  PRESS ANY KEY: \n"
                     "key Space\nexpect 1.50\nkey Enter\nexpect EXIT 0 FIELD 3 VALUES 5 ABC 1.5\n"},
      {"--5 refused", "key Enter*2\ntype --5\nkey Enter\nexpect INPUT OF '-' IS NOT A VALID CHARACTER\n"
                     "key Space\nkey Enter\nexpect EXIT 0 FIELD 3 VALUES 5 ABC 1.5\n"},
      {"1.5.5 refused", "key Enter*2\ntype 1.5.5\nkey Enter\nexpect INPUT OF '.' IS NOT A VALID CHARACTER\n"
                       "key Space\nkey Enter\nexpect EXIT 0 FIELD 3 VALUES 5 ABC 1.5\n"},
      {"E5 refused", "key Enter*2\ntype E5\nkey Enter\nexpect INPUT OF 'E' IS NOT A VALID CHARACTER\n"
                    "key Space\nkey Enter\nexpect EXIT 0 FIELD 3 VALUES 5 ABC 1.5\n"},
      {"an exponent is one number", "key Enter*2\ntype 1.5E2\nkey Enter\nexpect EXIT 0 FIELD 3 VALUES 5 ABC 150\n"},
      {"5-3 refused in an integer field", "type 5-3\nkey Enter\nexpect INPUT OF '-' IS NOT A VALID CHARACTER\n"
                                         "key Space\nkey Enter\nexpect EXIT 0 FIELD 1 VALUES 5 ABC\n"},
      {"F1 of the key list in a check list shows the help",
       "key Enter*3\nexpect MARKS\nkey F10\nexpect HELP ON THE FIELD\nkey Down Enter\nexpect DEMO HELP TOPIC\n"
       "key Esc\nkey Space Enter Enter\nexpect EXIT 0 FIELD 4 VALUES 5 ABC 1.5 MARKS 1 2\n"},
  };
  for (const Case& c : cases) {
    const kestra_test::TestDirectory temp("kestra-demo");
    const std::filesystem::path& dir = temp.path;
    std::string script = std::string("key Enter\nkey Enter\n") + c.script;
    script += "key Esc\nend 0\n";
    std::ofstream(dir / "case.keys") << script;
    const kestra_test::HostRun run = RunDemo(dir, (dir / "case.keys").string());
    EXPECT_EQ(run.status, 0) << c.name << "\n" << run.Log();
  }
}

}  // namespace
