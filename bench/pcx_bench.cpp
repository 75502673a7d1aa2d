// Speed of the picture programs: WriteScreenPcx and ShowPcxFile of a full
// 640 x 480 16-colour drawing in process, and the capture program as a whole
// process beside ImageMagick's convert making the same 16-colour PCX from the
// same picture (a PNG), measured in one run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "picture/display.h"
#include "picture/pcx.h"

// Times saving and loading one synthetic picture, first by direct calls and then through separate
// programs. Each benchmark takes its picture from a single Setup, built on first use and kept
// until the process exits, so drawing and drive mapping stay outside the timed loops. The
// in-process cases work on the machine memory directly, while kestra4p is told of it through an
// environment variable holding the descriptor number. The convert case reads that memory only
// once, to make its PNG input before timing starts.
extern char** environ;

namespace {

// A graph-like drawing: background, grid, curves, labels' scattered pixels
// and a colour bar using all 16 colours.
void DrawGraph(machine::VideoState& video) {
  // Later tests overwrite earlier ones, so the order decides which colour wins where shapes cross,
  // and the colour bar covers whatever lies below row 440.
  for (int y = 0; y < machine::kGraphicsHeight; ++y) {
    for (int x = 0; x < machine::kGraphicsWidth; ++x) {
      int colour = 1;
      if (y % 40 == 0 || x % 64 == 0) colour = 7;
      if (y > 100 && y < 300 && x > 2 * y - 200 && x < 2 * y - 195) colour = 12;
      // Integer division truncates toward zero, so the curve is five rows thick: at x = 200 the
      // centre is 100 + 20 = 120 and rows 118 to 122 match.
      if (x > 100 && x < 600 && (x * x / 400 + 20 - y) / 3 == 0) colour = 10;
      if ((x * 7 + y * 13) % 97 == 0) colour = (x + y) % 16;
      // Each bar is 40 pixels wide, so x from 0 to 639 gives colours 0 to 15 once each.
      if (y >= 440) colour = (x / 40) % 16;
      video.pixels[y * machine::kGraphicsWidth + x] = static_cast<uint8_t>(colour);
    }
  }
}

// One temporary drive C: and a shared machine memory holding the drawing.
struct Setup {
  std::filesystem::path directory;
  int memory_fd = -1;
  Setup() {
    // mkdtemp replaces the X characters in place, which is why the pattern is a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "kestra-pcx-bench-XXXXXX").string();
    directory = mkdtemp(pattern.data());
    memory_fd = machine::CreateSharedMemory();
    machine::MapDrive('C', directory.string());
    machine::SetCurrentDrive(2);
    machine::SetVideoMode(machine::kModeGraphics);
    DrawGraph(machine::Memory().video);
    picture::ResetDisplayState();
    picture::SelectDisplayType(18, 0, 0);
  }
  ~Setup() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

// Runs a program with its arguments (no shell) and waits; its exit status.
int Spawn(const std::vector<std::string>& words, char** environment) {
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_WriteScreenPcx(benchmark::State& state) {
  Shared();
  for (auto _ : state) {
    if (picture::WriteScreenPcx("C:\\BENCH.PCX") != 0) state.SkipWithError("WriteScreenPcx failed");
  }
}
BENCHMARK(BM_WriteScreenPcx)->Unit(benchmark::kMicrosecond)->Repetitions(9)->DisplayAggregatesOnly(true);

void BM_ShowPcxFile(benchmark::State& state) {
  Setup& setup = Shared();
  std::vector<uint8_t> drawn(machine::Memory().video.pixels, machine::Memory().video.pixels + 640 * 480);
  if (picture::WriteScreenPcx("C:\\SHOW.PCX") != 0) state.SkipWithError("WriteScreenPcx failed");
  for (auto _ : state) {
    if (picture::ShowPcxFile("C:\\SHOW.PCX") != 0) state.SkipWithError("ShowPcxFile failed");
  }
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(setup.directory / "SHOW.PCX"));
}
BENCHMARK(BM_ShowPcxFile)->Unit(benchmark::kMicrosecond)->Repetitions(9)->DisplayAggregatesOnly(true);

void BM_Kestra4pProcess(benchmark::State& state) {
  Setup& setup = Shared();
  std::string program = std::string(KESTRA_PROGRAM_DIR) + "/kestra4p";
  std::string variable = std::string(machine::kMemoryFdVariable) + "=" + std::to_string(setup.memory_fd);
  // The program gets this one variable as its whole environment. The vector only borrows the
  // buffer of `variable`, which therefore has to outlive the loop.
  std::vector<char*> environment = {variable.data(), nullptr};
  for (auto _ : state) {
    if (Spawn({program, "C:\\PROCESS.PCX"}, environment.data()) != 0) state.SkipWithError("kestra4p failed");
  }
}
BENCHMARK(BM_Kestra4pProcess)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

std::string ConvertProgram() {
  for (const char* path : {"/usr/bin/convert", "/usr/local/bin/convert"})
    if (access(path, X_OK) == 0) return path;
  return "";
}

void BM_ImageMagickConvertProcess(benchmark::State& state) {
  Setup& setup = Shared();
  std::string convert = ConvertProgram();
  if (convert.empty()) {
    state.SkipWithError("ImageMagick's convert is not installed");
    return;
  }
  // The same picture as an RGB PNG: the screen's pixels through the DAC.
  const machine::VideoState& video = machine::Memory().video;
  std::filesystem::path raw = setup.directory / "screen.rgb";
  std::filesystem::path png = setup.directory / "screen.png";
  {
    // The inner block closes the stream, flushing the pixels to disk before convert reads the
    // file.
    std::ofstream out(raw, std::ios::binary);
    // A pixel goes through the palette to a DAC entry, whose components are shifted up to the
    // 8-bit range: 63 becomes 252.
    for (uint8_t pixel : video.pixels)
      for (int c = 0; c < 3; ++c) out.put(static_cast<char>(video.dac[video.palette[pixel]][c] << 2));
  }
  // Raw RGB data has no header, so the size and depth must be given on the command line.
  if (Spawn({convert, "-size", "640x480", "-depth", "8", "rgb:" + raw.string(), png.string()}, environ) != 0) {
    state.SkipWithError("convert cannot make the PNG");
    return;
  }
  std::string out = "PCX:" + (setup.directory / "CONVERT.PCX").string();
  for (auto _ : state) {
    if (Spawn({convert, png.string(), "-colors", "16", out}, environ) != 0) state.SkipWithError("convert failed");
  }
}
BENCHMARK(BM_ImageMagickConvertProcess)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
