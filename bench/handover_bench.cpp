// The cost of a hand-over: exec of a program that attaches to the shared
// machine memory and checks the launch marker (what every menu program does
// first), beside a bare exec of a static program that does nothing, both
// measured in the same run; and the same attaching program with the C++
// run-time linked in, to show the share of loading libstdc++.  Each iteration spawns the program and waits
// for it; the figures are wall-clock medians of five repetitions.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "machine/machine.h"
#include "menu/chain_block.h"

extern char** environ;

namespace {

const std::string kTestPrograms = std::string(KESTRA_PROGRAM_DIR) + "/../test-bin/";

// A shared machine memory with the launch marker filled, named in the
// environment as the console host names it.
void PrepareSharedMemory() {
  static bool prepared = false;
  if (prepared) return;
  int fd = machine::CreateSharedMemory();
  if (fd < 0) return;
  setenv(machine::kMemoryFdVariable, std::to_string(fd).c_str(), 1);
  unsetenv(machine::kConsoleFdVariable);
  menu::Chain().LaunchMarker.set("KESTRA BENCHMARK");
  prepared = true;
}

void RunProgram(benchmark::State& state, const std::string& path) {
  PrepareSharedMemory();
  char* arguments[] = {const_cast<char*>(path.c_str()), nullptr};
  for (auto _ : state) {
    pid_t pid;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, arguments, environ) != 0) {
      state.SkipWithError("cannot start the program");
      return;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program failed");
      return;
    }
  }
}

void BM_ExecAttachAndCheckLaunchMarker(benchmark::State& state) { RunProgram(state, kTestPrograms + "hmark"); }
void BM_ExecBareStaticProgram(benchmark::State& state) { RunProgram(state, kTestPrograms + "hbare"); }
void BM_ExecAttachWithStaticRuntime(benchmark::State& state) { RunProgram(state, kTestPrograms + "hmarkrt"); }

BENCHMARK(BM_ExecAttachAndCheckLaunchMarker)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ExecBareStaticProgram)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ExecAttachWithStaticRuntime)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
