// The cost of a hand-over: exec of a program that attaches to the shared
// machine memory and checks the launch marker (what every menu program does
// first), beside a bare exec of a static program that does nothing, both
// measured in the same run; and the same attaching program with the C++
// run-time linked in, to show the share of loading libstdc++.  Each iteration spawns the program and waits
// for it; the figures are wall-clock medians of five repetitions.
//
// Then the real programs of the suite, each from its exec to its first wait
// for a key, on a project as the start command sets it up, beside the same
// bare exec (to its exit): the benchmark stands in for the console host and
// answers every request before that wait.  On a busy machine the wall time
// varies with the load; the counter child_cpu_us, the program's own
// processor time up to that point, varies much less.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "machine/console_protocol.h"
#include "machine/machine.h"
#include "menu/chain_block.h"
#include "project/project_selection.h"
#include "start/config.h"
#include "start/machine_setup.h"
#include "tests/support/test_directory.h"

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

// The real programs' machine: drive C: on a scratch directory with the
// project C:\BENCH, everything else as the start command fills it.
constexpr int kChildConsoleFd = 40;

const kestra_test::TestDirectory& SuiteDirectory() {
  static const kestra_test::TestDirectory directory("kestra-handover-bench");
  return directory;
}

bool PrepareSuiteMemory() {
  static int ready = -1;
  if (ready >= 0) return ready == 1;
  ready = 0;
  int fd = machine::CreateSharedMemory();
  if (fd < 0) return false;
  fcntl(fd, F_SETFD, 0);  // the programs inherit it
  setenv(machine::kMemoryFdVariable, std::to_string(fd).c_str(), 1);
  setenv(machine::kConsoleFdVariable, std::to_string(kChildConsoleFd).c_str(), 1);
  const std::string directory = SuiteDirectory().path.string();
  start::Configuration config = start::DefaultConfiguration(directory, KESTRA_PROGRAM_DIR);
  start::HostSettings host;
  host.program_directory = KESTRA_PROGRAM_DIR;
  host.config_path = SuiteDirectory() / "kestra.ini";
  host.headless = true;
  host.project_path = "C:\\BENCH";
  if (!start::FillMachineMemory(config, host).empty()) return false;
  project::CreateProjectFile("C:\\BENCH", "", "01-01-2027");
  ready = 1;
  return true;
}

// Serves the program on `console` until it waits for a key or ends; false
// when it neither does within 5 s.
bool ServeUntilFirstWait(int console) {
  for (;;) {
    pollfd ready = {console, POLLIN, 0};
    if (poll(&ready, 1, 5000) <= 0) return false;
    machine::ConsoleRequest request{};
    const ssize_t got = recv(console, &request, sizeof request, 0);
    if (got <= 0) return true;  // it ended before waiting
    if (request.op == machine::ConsoleOp::kWaitKey) return true;
    machine::ConsoleReply reply{};
    reply.ok = 1;
    if (send(console, &reply, sizeof reply, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof reply)) return true;
  }
}

// One program from its exec to its first wait for a key (or its end).
void RunToFirstWait(benchmark::State& state, const std::string& path) {
  if (!PrepareSuiteMemory()) {
    state.SkipWithError("cannot set up the machine memory");
    return;
  }
  char* arguments[] = {const_cast<char*>(path.c_str()), nullptr};
  double child_cpu_us = 0;
  for (auto _ : state) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
      state.SkipWithError("no socket pair");
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], kChildConsoleFd);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (spawned != 0) {
      close(ends[0]);
      state.SkipWithError("cannot start the program");
      return;
    }
    const bool served = ServeUntilFirstWait(ends[0]);
    const auto end = std::chrono::steady_clock::now();
    kill(pid, SIGKILL);
    rusage usage{};
    wait4(pid, nullptr, 0, &usage);
    child_cpu_us += 1e6 * (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    close(ends[0]);
    if (!served) {
      state.SkipWithError("the program neither waited for a key nor ended");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  state.counters["child_cpu_us"] = benchmark::Counter(child_cpu_us, benchmark::Counter::kAvgIterations);
}

const std::string kSuitePrograms = std::string(KESTRA_PROGRAM_DIR) + "/";

void BM_StartToFirstKeyWait(benchmark::State& state, const char* program) {
  RunToFirstWait(state, kSuitePrograms + program);
}
void BM_StartToFirstKeyWaitBareStatic(benchmark::State& state) { RunToFirstWait(state, kTestPrograms + "hbare"); }

BENCHMARK_CAPTURE(BM_StartToFirstKeyWait, kestrap, "kestrap")->UseManualTime()->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_StartToFirstKeyWait, kestra1, "kestra1")->UseManualTime()->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_StartToFirstKeyWait, kestra2, "kestra2")->UseManualTime()->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_StartToFirstKeyWait, kestra3, "kestra3")->UseManualTime()->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_StartToFirstKeyWait, kestra4, "kestra4")->UseManualTime()->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_StartToFirstKeyWait, kestra5, "kestra5")->UseManualTime()->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_StartToFirstKeyWait, kestraf, "kestraf")->UseManualTime()->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StartToFirstKeyWaitBareStatic)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
