// Hand-over keeps the whole chain block: a three-program chain started as a
// child, each program handing over to the next by exec; and child programs
// return their exit codes to the parent.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "machine/machine.h"
#include "menu/chain_block.h"
#include "tests/machine/chain_pattern.h"
#include "tests/support/run_time_failure.h"
#include "tests/support/test_directory.h"

namespace {

// A shared machine memory as the console host makes it, with drive T: and
// the program directory on the test programs.
class SharedMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    int fd = machine::CreateSharedMemory();
    ASSERT_GE(fd, 0);
    memory_fd = fd;
    setenv(machine::kMemoryFdVariable, std::to_string(fd).c_str(), 1);
    unsetenv(machine::kConsoleFdVariable);
    machine::MapDrive('T', KESTRA_TEST_BIN);
    std::strncpy(machine::Memory().host.program_directory, KESTRA_TEST_BIN, machine::kHostPathBytes - 1);
  }
  void TearDown() override {
    unsetenv(machine::kMemoryFdVariable);
    machine::ResetMemoryForTesting();
    close(memory_fd);
  }
  int memory_fd = -1;
};

TEST_F(SharedMachine, EveryChainBlockMemberArrivesUnchangedAcrossTwoHandOvers) {
  kestra_test::FillChainPattern(menu::Chain());
  ASSERT_EQ(kestra_test::FirstPatternMismatch(menu::Chain()), -1);
  // A hands over to B, B to C; C's exit code ends the child.
  EXPECT_EQ(machine::StartChild("T:\\HANDA.EXE"), 0);
  const machine::VideoState& video = machine::Memory().video;
  EXPECT_EQ(video.text[kestra_test::kTraceCellA], 'A');
  EXPECT_EQ(video.text[kestra_test::kTraceCellB], 'B');
  EXPECT_EQ(kestra_test::FirstPatternMismatch(menu::Chain()), -1);
}

TEST_F(SharedMachine, ChildProgramsReturnTheirExitCodes) {
  EXPECT_EQ(machine::StartChild("HANDKID 42"), 42);
  EXPECT_EQ(machine::Memory().video.text[kestra_test::kTraceCellChild], 'K');
  // Arguments are split on blanks, however many.
  EXPECT_EQ(machine::StartChild("  handkid   7   C:\\JOBS\\D1.PCX  "), 7);
  EXPECT_EQ(machine::Memory().video.text[kestra_test::kTraceCellArguments], 3);
  EXPECT_EQ(machine::StartChild("T:\\HANDKID.EXE 255"), 255);
  EXPECT_EQ(machine::StartChild("NOSUCH 1"), -1);
  EXPECT_EQ(machine::StartChild("Q:\\HANDKID.EXE"), -1);
  EXPECT_EQ(machine::StartChild(""), -1);
}

TEST_F(SharedMachine, AMissingOrUnrunnableTargetIsFileNotFound) {
  EXPECT_EQ(kestra_test::RunTimeNumberOf([] { machine::HandOverTo("T:\\NOSUCH.EXE"); }), machine::kFileNotFound);
  EXPECT_EQ(kestra_test::RunTimeNumberOf([] { machine::HandOverTo("Q:\\KESTRA1.EXE"); }), machine::kFileNotFound);
  const kestra_test::TestDirectory directory("kestra-handover");
  directory.Write("plain", "not a program");
  machine::MapDrive('P', directory.path.string());
  EXPECT_EQ(kestra_test::RunTimeNumberOf([] { machine::HandOverTo("P:\\PLAIN.EXE"); }), machine::kFileNotFound);
  EXPECT_EQ(kestra_test::RunTimeNumberOf([] { machine::HandOverTo("P:\\"); }), machine::kFileNotFound);
  EXPECT_EQ(machine::StartChild("P:\\PLAIN.EXE"), -1);
}

TEST(ProgramNames, ExecutableIsTheLowerCaseBaseNameInTheProgramDirectory) {
  machine::ResetMemoryForTesting();
  std::strcpy(machine::Memory().host.program_directory, "/opt/kestra/bin");
  EXPECT_EQ(machine::ProgramExecutable("KESTRA1"), "/opt/kestra/bin/kestra1");
  EXPECT_EQ(machine::ProgramExecutable("KESTRA1.EXE"), "/opt/kestra/bin/kestra1");
  EXPECT_EQ(machine::ProgramExecutable("K:\\KESTRA4P.EXE"), "/opt/kestra/bin/kestra4p");
  EXPECT_EQ(machine::ProgramExecutable("../../bin/sh"), "/opt/kestra/bin/sh");
}

}  // namespace
