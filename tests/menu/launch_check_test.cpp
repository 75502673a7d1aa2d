// The start check of the menu programs, run from a shell without a host.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

// The combined output goes to the caller for comparison, and status receives what pclose returns,
// an encoded wait status rather than a plain exit code. That is why the test asks WIFEXITED before
// it reads WEXITSTATUS.
std::string RunProgram(const std::string& name, int& status) {
  // Both variables are removed so that a test run started under a host cannot pass it on; 2>&1
  // lets the message count on either stream.
  std::string command = "env -u KESTRA_MACHINE_FD -u KESTRA_CONSOLE_FD " +
                        std::string(KESTRA_PROGRAM_DIR) + "/" + name + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  std::array<char, 512> buffer;
  size_t got;
  while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), got);
  status = pclose(pipe);
  return output;
}

TEST(LaunchCheck, EveryMenuProgramPrintsTheStartMessageAndEnds) {
  const std::string expected =
      "\n"
      "ERROR: TO RUN THE 'KESTRA' PROGRAM YOU MUST TYPE THE FOLLOWING COMMAND:\n"
      "\n"
      "       KESTRA <ENTER>\n";
  for (const char* program : {"kestra1", "kestra2", "kestra3", "kestra4", "kestra5", "kestrap", "kestraf"}) {
    int status = 0;
    EXPECT_EQ(RunProgram(program, status), expected) << program;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << program;
  }
}

}  // namespace
