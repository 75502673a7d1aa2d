// The console host's own costs, each beside a reference measured in the
// same run:
//   - a key handed to a program that waits for it (the suite's GetKey under
//     the headless host), against one bare round trip on a socket pair
//     between two processes;
//   - starting the headless host with a program that ends at once, against
//     a bare exec of a static program that does nothing.
// Per-key figures are read from the key reader itself (first key to last),
// so the host's start does not count there.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "machine/console_protocol.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kProgramDirectory = KESTRA_PROGRAM_DIR;
const std::string kBenchPrograms = std::string(KESTRA_PROGRAM_DIR) + "/../bench-bin/";
const std::string kTestPrograms = std::string(KESTRA_PROGRAM_DIR) + "/../test-bin/";

// A scratch directory for scripts, made once per process with mkdtemp and
// removed at its end.
struct Scratch {
  fs::path path;
  Scratch() {
    char name[] = "/tmp/kestra-bench-XXXXXX";
    if (mkdtemp(name) != nullptr) path = name;
  }
  ~Scratch() {
    std::error_code error;
    if (path.string().starts_with("/tmp/kestra-bench-")) fs::remove_all(path, error);
  }
};

const fs::path& ScratchDirectory() {
  static const Scratch scratch;
  return scratch.path;
}

fs::path WriteScript(const std::string& name, const std::string& text) {
  const fs::path path = ScratchDirectory() / name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Starts argv and waits for it; its exit status, or -1.
int SpawnAndWait(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void BM_BareSocketRoundTrip(benchmark::State& state) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends) != 0) {
    state.SkipWithError("no socket pair");
    return;
  }
  const pid_t echo = fork();
  if (echo == 0) {
    close(ends[0]);
    machine::ConsoleRequest request{};
    machine::ConsoleReply reply{};
    while (recv(ends[1], &request, sizeof request, 0) == sizeof request) send(ends[1], &reply, sizeof reply, 0);
    _exit(0);
  }
  close(ends[1]);
  machine::ConsoleRequest request{};
  machine::ConsoleReply reply{};
  for (auto _ : state) {
    send(ends[0], &request, sizeof request, 0);
    recv(ends[0], &reply, sizeof reply, 0);
  }
  close(ends[0]);
  waitpid(echo, nullptr, 0);
  state.SetItemsProcessed(state.iterations());
}

void BM_KeyThroughHeadlessHost(benchmark::State& state) {
  const long keys = state.range(0);
  const fs::path script = WriteScript("keys.keys", "key Enter*" + std::to_string(keys) + "\nend 0\n");
  const std::string command = "cd '" + ScratchDirectory().string() + "' && XDG_CONFIG_HOME=xdg '" +
                              kProgramDirectory + "/kestra' --headless --script '" + script.string() + "' -- '" +
                              kBenchPrograms + "key_reader' " + std::to_string(keys);
  for (auto _ : state) {
    FILE* run = popen(command.c_str(), "r");
    long long nanoseconds = 0;
    if (run == nullptr || std::fscanf(run, "%lld", &nanoseconds) != 1 || pclose(run) != 0 || nanoseconds <= 0) {
      state.SkipWithError("the key reader did not run");
      return;
    }
    // One iteration's time: a key's share of the reader's (keys - 1) waits.
    state.SetIterationTime(static_cast<double>(nanoseconds) * 1e-9 / static_cast<double>(keys - 1));
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ExecBareStaticProgram(benchmark::State& state) {
  const std::string bare = kTestPrograms + "hbare";
  for (auto _ : state) {
    if (SpawnAndWait({bare}) != 0) {
      state.SkipWithError("cannot run the bare program");
      return;
    }
  }
}

void BM_HeadlessHostWithATrivialProgram(benchmark::State& state) {
  const std::string script = WriteScript("end.keys", "end 0\n").string();
  const std::string kestra = kProgramDirectory + "/kestra";
  const std::string bare = kTestPrograms + "hbare";
  setenv("XDG_CONFIG_HOME", (ScratchDirectory() / "xdg").c_str(), 1);
  for (auto _ : state) {
    if (SpawnAndWait({kestra, "--headless", "--script", script, "--snapshots", ScratchDirectory().string(), "--",
                      bare}) != 0) {
      state.SkipWithError("the headless host failed");
      return;
    }
  }
}

BENCHMARK(BM_BareSocketRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyThroughHeadlessHost)->Arg(20000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExecBareStaticProgram)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_HeadlessHostWithATrivialProgram)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
