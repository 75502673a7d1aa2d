// Programs: hand-over (exec of the target in the same process, so the shared
// machine memory and the console connection, both inherited descriptors,
// stay with it), child programs with exit codes, ending a program, and the
// host path of a program name.
//
// Rests on the DOS path resolution (a target is named by a DOS path), the
// host's program directory in the shared memory, and fork/exec/waitpid.
#include "machine/program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "machine/console.h"
#include "machine/dosfs.h"
#include "machine/errors.h"
#include "machine/memory.h"

namespace machine {
namespace {

// The inherited descriptors must survive exec: clear close-on-exec on them.
void KeepInheritedDescriptors() {
  for (const char* variable : {kMemoryFdVariable, kConsoleFdVariable}) {
    int fd = InheritedDescriptor(variable);
    if (fd < 0) continue;
    int flags = fcntl(fd, F_GETFD);
    if (flags >= 0 && (flags & FD_CLOEXEC)) fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC);
  }
}

std::string LowerText(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

std::string ProgramDirectory() {
  const char* directory = Memory().host.program_directory;
  std::string result(directory, strnlen(directory, kHostPathBytes));
  if (!result.empty()) return result;
  // Without a host: the directory of the running executable.
  char self[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return ".";
  std::string path(self, static_cast<size_t>(length));
  return path.substr(0, path.rfind('/'));
}

// Host executable of a program named on a command line: a bare name is one
// of the program directory, a name with a drive or directory a DOS path.
// "" when there is no such executable file.
std::string ExecutableFor(std::string_view name) {
  std::string host;
  if (name.find_first_of(":\\/") == std::string_view::npos) {
    host = ProgramExecutable(name);
  } else {
    HostPath path = ResolveDosPath(name);
    if (path.error != kDosOk || !path.exists || path.is_directory) return {};
    host = path.path;
  }
  return access(host.c_str(), X_OK) == 0 ? host : std::string();
}

std::vector<std::string> SplitOnBlanks(std::string_view text) {
  std::vector<std::string> words;
  size_t start = 0;
  while ((start = text.find_first_not_of(' ', start)) != std::string_view::npos) {
    size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    words.emplace_back(text.substr(start, end - start));
    start = end;
  }
  return words;
}

std::vector<char*> ArgumentPointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

void HandOverTo(std::string_view dos_path) {
  HostPath path = ResolveDosPath(dos_path);
  if (path.error != kDosOk || !path.exists || path.is_directory || access(path.path.c_str(), X_OK) != 0)
    RaiseRunTimeError(kFileNotFound);
  std::fflush(nullptr);
  KeepInheritedDescriptors();
  std::vector<std::string> words = {path.path};
  std::vector<char*> arguments = ArgumentPointers(words);
  execv(path.path.c_str(), arguments.data());
  RaiseRunTimeError(kFileNotFound);
}

int StartChild(std::string_view command_line) {
  std::vector<std::string> words = SplitOnBlanks(command_line.substr(0, command_line.find('\0')));
  if (words.empty()) return -1;
  const std::string executable = ExecutableFor(words[0]);
  if (executable.empty()) return -1;
  words[0] = executable;
  std::vector<char*> arguments = ArgumentPointers(words);

  // A pipe that closes on exec tells the parent whether the exec happened.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return -1;
  std::fflush(nullptr);
  KeepInheritedDescriptors();
  pid_t pid = fork();
  if (pid < 0) {
    close(report[0]);
    close(report[1]);
    return -1;
  }
  if (pid == 0) {
    close(report[0]);
    execv(executable.c_str(), arguments.data());
    int error = errno;
    ssize_t ignored = write(report[1], &error, sizeof error);
    (void)ignored;
    _exit(127);
  }
  close(report[1]);
  int exec_error = 0;
  ssize_t got;
  do got = read(report[0], &exec_error, sizeof exec_error);
  while (got < 0 && errno == EINTR);
  close(report[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  AnnounceProgram();
  if (got > 0) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Ended by a signal: the shell's convention.
  return 128 + WTERMSIG(status);
}

void EndProgram(int exit_code) {
  std::fflush(nullptr);
  std::exit(exit_code);
}

std::string ProgramExecutable(std::string_view program_name) {
  std::string name = LowerText(program_name.substr(0, program_name.find('\0')));
  // Only the base name counts: any drive or directory is dropped.
  size_t separator = name.find_last_of(":\\/");
  if (separator != std::string::npos) name = name.substr(separator + 1);
  if (name.size() > 4 && name.ends_with(".exe")) name.resize(name.size() - 4);
  return ProgramDirectory() + "/" + name;
}

}  // namespace machine
