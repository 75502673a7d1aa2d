// Screen tests: the toolkit's test host program under the headless console
// host, driven by a key script.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/test_directory.h"
#include "tests/support/test_files.h"

namespace {

using kestra_test::ReadText;

TEST(ToolkitScreens, DemoScript) {
  const kestra_test::TestDirectory temp("kestra-demo");
  const std::filesystem::path& dir = temp.path;
  std::filesystem::create_directories(dir / "data");
  std::ofstream(dir / "data" / "ALPHA.CRV") << "x";
  std::ofstream(dir / "data" / "BETA.CRV") << "x";
  const std::string command = "cd '" + dir.string() + "' && '" KESTRA_PROGRAM_DIR "/kestra' --headless --script '" +
                              std::string(KESTRA_SCRIPT_DIR) + "/toolkit_demo.keys' --snapshots '" + dir.string() +
                              "' --drive 'D=" + (dir / "data").string() + "' --project 'D:\\PLANT' -- toolkit_demo" +
                              " > '" + (dir / "log.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << ReadText(dir / "log.txt");
  // The same form from FormData and from the form file gives the same screen.
  const std::string from_memory = ReadText(dir / "memory.txt");
  EXPECT_NE(from_memory.find("TOOLKIT DEMO"), std::string::npos);
  EXPECT_EQ(from_memory, ReadText(dir / "file.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir / "data" / "FILES.TMP"));
}

}  // namespace
