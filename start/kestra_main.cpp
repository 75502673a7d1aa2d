// KESTRA: the start command and console host.  Reads the configuration,
// creates the shared machine memory and fills what the programs expect to
// find there, starts the suite's first program (project selection, or the
// program named after "--") and then serves its screen, keys, mouse and
// speaker through a window or a key script until the suite ends.
//
// Exit status: the suite's (its last program's exit code, 128 + signal when
// a signal ended it; 1 when the window was closed).  Headless: 0 the script
// ran and every check held, 1 a check failed, 2 a malformed script or
// command line.  A refused configuration or a session without a display
// (and without --headless) ends with 2 before anything is created.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "machine/memory.h"
#include "machine/program.h"
#include "start/config.h"
#include "start/console_server.h"
#include "start/headless.h"
#include "start/machine_setup.h"
#include "start/script.h"
#include "start/window.h"

namespace {

constexpr int kUsageError = 2;

struct Options {
  std::string config_file;
  std::vector<std::string> drives;
  std::vector<std::string> ports;
  std::string display;
  bool headless = false;
  std::string script;
  std::string snapshots;
  std::string project;
  std::vector<std::string> command;  // after "--": program and its arguments
};

int Refuse(const std::string& message) {
  std::fprintf(stderr, "kestra: %s\n", message.c_str());
  return kUsageError;
}

// Parses the command line; returns -1 to go on, else the exit status.
int ParseCommandLine(int argc, char** argv, Options& options) {
  int split = argc;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--") {
      split = i;
      break;
    }
  }
  std::vector<std::string> own;  // arguments before "--", last first (CLI11's order)
  for (int i = split - 1; i >= 1; --i) own.push_back(argv[i]);
  for (int i = split + 1; i < argc; ++i) options.command.push_back(argv[i]);
  if (split < argc && options.command.empty()) return Refuse("a program name must follow --");

  CLI::App app{"KESTRA selective coordination: the start command and console host.\n"
               "Usage: kestra [OPTIONS] [-- PROGRAM ARGS...]"};
  app.add_option("--config", options.config_file, "configuration file to read");
  app.add_option("--drive", options.drives, "map a drive: X=DIRECTORY (repeatable)")->allow_extra_args(false);
  app.add_option("--port", options.ports, "map a port: NAME=device:PATH|command:CMD|file:PATH (repeatable)")
      ->allow_extra_args(false);
  app.add_option("--display", options.display, "sdl or headless")->check(CLI::IsMember({"sdl", "headless"}));
  app.add_flag("--headless", options.headless, "same as --display headless");
  app.add_option("--script", options.script, "key script of the headless display");
  app.add_option("--snapshots", options.snapshots, "directory of snapshots (default: the working directory)");
  app.add_option("--project", options.project, "fill the project members from a DOS path (D:\\JOBS\\PLANT)");
  try {
    app.parse(own);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::ParseError& error) {
    app.exit(error);
    return kUsageError;
  }
  if (options.headless) options.display = "headless";
  return -1;
}

std::string ExecutableDirectory() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path().string() : self.parent_path().string();
}

// The program to start: a path as given, or a name looked up (lower case) in
// the program directory.
std::string ProgramPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  return machine::ProgramExecutable(name);
}

bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (int status = ParseCommandLine(argc, argv, options); status >= 0) return status;

  const std::string program_directory = ExecutableDirectory();
  start::Configuration config =
      start::DefaultConfiguration(std::filesystem::current_path().string(), program_directory);
  const std::string config_file = start::FindConfigFile(options.config_file);
  if (!config_file.empty()) {
    if (auto error = start::ReadConfigFile(config_file, config)) return Refuse(error->message);
  }
  for (const std::string& drive : options.drives)
    if (auto error = start::ApplyDriveOption(drive, config)) return Refuse(error->message);
  for (const std::string& port : options.ports)
    if (auto error = start::ApplyPortOption(port, config)) return Refuse(error->message);
  if (options.display == "headless") config.display = start::DisplayMode::kHeadless;
  if (options.display == "sdl") config.display = start::DisplayMode::kSdl;
  const bool headless = config.display == start::DisplayMode::kHeadless;

  if (!headless && !HasDisplay()) {
    std::fprintf(stderr,
                 "kestra: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); use --headless --script FILE\n");
    return kUsageError;
  }
  std::vector<start::ScriptStep> steps;
  const std::string snapshots =
      options.snapshots.empty() ? std::filesystem::current_path().string() : options.snapshots;
  if (headless) {
    if (options.script.empty()) return Refuse("the headless display needs --script FILE");
    std::error_code error_code;
    std::ifstream in(options.script, std::ios::binary);
    // A directory opens as a stream but reads as nothing.
    if (!in || std::filesystem::is_directory(options.script, error_code))
      return Refuse("cannot read the script " + options.script);
    std::ostringstream text;
    text << in.rdbuf();
    start::ScriptError error;
    if (!start::ParseScript(text.str(), steps, error))
      return Refuse(options.script + ":" + std::to_string(error.line) + ": " + error.message);
    if (!std::filesystem::is_directory(snapshots))
      return Refuse("the snapshot directory " + snapshots + " does not exist");
  }

  // Only a window loads the window library (and SDL with it).
  start::WindowFrontEnd* window = nullptr;
  if (!headless) {
    std::string error;
    window = start::OpenWindowFrontEnd(program_directory, error);
    if (window == nullptr) return Refuse(error);
  }

  const int memory_fd = machine::CreateSharedMemory();
  if (memory_fd < 0) {
    start::CloseWindowFrontEnd(window);
    return Refuse("cannot create the shared machine memory");
  }
  start::HostSettings host;
  host.program_directory = program_directory;
  host.config_path = config.path.empty() ? start::UserConfigPath()
                                         : std::filesystem::absolute(config.path).string();
  host.headless = headless;
  host.project_path = options.project;
  if (std::string error = start::FillMachineMemory(config, host); !error.empty()) {
    start::CloseWindowFrontEnd(window);
    return Refuse(error);
  }

  const std::string program = ProgramPath(options.command.empty() ? "kestrap" : options.command[0]);
  std::vector<std::string> arguments;
  if (options.command.size() > 1) arguments.assign(options.command.begin() + 1, options.command.end());
  start::ConsoleServer server;
  if (std::string error = start::StartProgram(server, program, arguments, memory_fd); !error.empty()) {
    start::CloseWindowFrontEnd(window);
    return Refuse(error);
  }
  const int status = headless ? start::RunHeadless(server, steps, snapshots) : start::RunWindow(window, server);
  start::KillProgram(server);  // whatever the program left running
  start::CloseServer(server);
  start::CloseWindowFrontEnd(window);
  return status;
}
