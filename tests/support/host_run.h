// Running the real `kestra` host from a test: one command line with every
// word quoted for the shell, the user's own configuration kept out, output
// captured and the exit status decoded one way.  Test targets that include
// this define KESTRA_PROGRAM_DIR (the build's program directory).
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/test_files.h"

#ifndef KESTRA_PROGRAM_DIR
#error "KESTRA_PROGRAM_DIR must name the build's program directory"
#endif

namespace kestra_test {

// The word in single quotes, safe for sh whatever it holds.
inline std::string ShellQuoted(std::string_view word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The exit code of a finished shell command (as std::system returns it), or
// -1 when a signal ended it.
inline int ExitStatus(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1; }

struct HostRun {
  int status = -1;      // kestra's exit status, -1 when it did not exit
  std::string out;      // its standard output
  std::string err;      // its standard error
  std::string failure;  // the failure screen it saved (failure.txt), if any
  // Everything a failed check should show.
  std::string Log() const { return out + err + (failure.empty() ? "" : "\n" + failure); }
};

// Runs `kestra` with `arguments` in `work_dir`, standard input from
// /dev/null, XDG_CONFIG_HOME inside work_dir (so that no user file is read
// or written) and `environment` (assignments, may be empty) before it.  The
// output goes through work_dir/kestra.out and kestra.err; the failure
// screen is read from the --snapshots directory (default: work_dir).
inline HostRun RunKestra(const std::filesystem::path& work_dir, const std::vector<std::string>& arguments,
                         const std::string& environment = "") {
  std::filesystem::path snapshots = work_dir;
  for (size_t i = 0; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == "--") break;
    if (arguments[i] == "--snapshots") snapshots = work_dir / arguments[i + 1];
  }
  std::string command = "cd " + ShellQuoted(work_dir.string()) + " && XDG_CONFIG_HOME=" +
                        ShellQuoted((work_dir / "xdg").string()) + " " + environment + " " +
                        ShellQuoted(std::string(KESTRA_PROGRAM_DIR) + "/kestra");
  for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
  command += " > " + ShellQuoted((work_dir / "kestra.out").string()) + " 2> " +
             ShellQuoted((work_dir / "kestra.err").string()) + " < /dev/null";
  HostRun run;
  run.status = ExitStatus(std::system(command.c_str()));
  run.out = ReadText(work_dir / "kestra.out");
  run.err = ReadText(work_dir / "kestra.err");
  run.failure = ReadText(snapshots / "failure.txt");
  return run;
}

// The arguments of a headless run of `script` with its snapshots in
// `snapshots`, followed by `more` (drives, --project, `--` and a program).
inline std::vector<std::string> HeadlessScript(const std::filesystem::path& script,
                                               const std::filesystem::path& snapshots,
                                               std::vector<std::string> more = {}) {
  std::vector<std::string> arguments = {"--headless", "--script", script.string(), "--snapshots", snapshots.string()};
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

}  // namespace kestra_test
