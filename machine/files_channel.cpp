// Output channels: a disk file, or a printer or serial port sent where the
// port map of the configuration says (a device file, a command that takes the
// bytes on its standard input, or a host file).  Also the printer ready test.
//
// Rests on the port map of the shared machine memory, the DOS path
// resolution for disk files, the serial set-up of files_serial.cpp and
// fork/exec for command targets.  A command target is the user's own
// configuration text, run by /bin/sh; nothing typed on a screen or read from
// a file ever becomes part of it.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "machine/dosfs.h"
#include "machine/errors.h"
#include "machine/files.h"
#include "machine/files_internal.h"
#include "machine/memory.h"
#include "machine/syscalls.h"

namespace machine {
namespace {

constexpr int kKindFile = 0;
constexpr int kKindDevice = 1;
constexpr int kKindCommand = 2;
constexpr int kKindSerial = 3;

std::string UpperText(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

// A port named by a channel name: "LPT1", "LPT1:", "LPT1:BIN"; "COM2",
// "COM2:9600,E,7,1,...".  number 0 when the name is no port.
struct PortName {
  bool serial = false;
  int number = 0;
  std::string options;  // after "COMn:"
};

PortName ParsePortName(std::string_view name) {
  PortName port;
  std::string upper = UpperText(name);
  if (upper.size() < 4) return port;
  std::string_view head = std::string_view(upper).substr(0, 3);
  char digit = upper[3];
  if ((head != "LPT" && head != "COM") || digit < '1' || digit > '9') return port;
  std::string_view rest = std::string_view(upper).substr(4);
  if (!rest.empty() && rest.front() != ':') return port;  // "LPT12.TXT" is a file
  if (!rest.empty()) rest.remove_prefix(1);
  port.serial = head == "COM";
  if (!port.serial && !rest.empty() && rest != "BIN") return port;
  port.number = digit - '0';
  port.options = std::string(name.substr(std::min<size_t>(name.size(), 5)));
  return port;
}

// Starts `command` through /bin/sh with a pipe on its standard input; the
// write end goes to `fd`.  The shell gets neither the machine memory nor the
// console connection.
int StartCommand(const std::string& command, int& fd, int& child_pid) {
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return RunTimeErrorFromErrno(errno);
  // A command that ends early must not end the program with SIGPIPE: the
  // write fails with EPIPE instead.
  signal(SIGPIPE, SIG_IGN);
  const int memory_fd = InheritedDescriptor(kMemoryFdVariable);
  const int console_fd = InheritedDescriptor(kConsoleFdVariable);
  pid_t pid = fork();
  if (pid < 0) {
    int error = RunTimeErrorFromErrno(errno);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    return error;
  }
  if (pid == 0) {
    dup2(pipe_ends[0], STDIN_FILENO);
    if (memory_fd > STDERR_FILENO) close(memory_fd);
    if (console_fd > STDERR_FILENO) close(console_fd);
    signal(SIGPIPE, SIG_DFL);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipe_ends[0]);
  fd = pipe_ends[1];
  child_pid = pid;
  return 0;
}

int OpenTarget(const PortTarget& target, const PortName& port, Channel& channel) {
  const std::string where(target.target, strnlen(target.target, kPortTargetBytes));
  switch (target.kind) {
    case PortKind::kNone:
      return kDeviceUnavailable;
    case PortKind::kDevice: {
      if (port.serial) {
        SerialSettings settings;
        if (int error = ParseSerialOptions(port.options, settings)) return error;
        channel.kind = kKindSerial;
        channel.cts_timeout_ms = settings.cts_timeout_ms;
        return files_internal::OpenSerialLine(where, settings, channel.fd);
      }
      channel.kind = kKindDevice;
      int fd = Syscalls().open(where.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC, 0);
      if (fd < 0) return errno == ENOENT ? kDeviceUnavailable : RunTimeErrorFromErrno(errno);
      channel.fd = fd;
      return 0;
    }
    case PortKind::kCommand:
      channel.kind = kKindCommand;
      return StartCommand(where, channel.fd, channel.child_pid);
    case PortKind::kFile: {
      // A file standing in for a port collects every job, as paper would.
      channel.kind = kKindFile;
      int fd = Syscalls().open(where.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
      if (fd < 0) return RunTimeErrorFromErrno(errno);
      channel.fd = fd;
      return 0;
    }
  }
  return kDeviceUnavailable;
}

const PortTarget* TargetOf(const PortName& port) {
  if (port.serial) return port.number <= 4 ? &Memory().ports.com[port.number - 1] : nullptr;
  return port.number <= 3 ? &Memory().ports.lpt[port.number - 1] : nullptr;
}

// The time a write may wait for room, by kind (-1 = no limit).
int WriteTimeout(const Channel& channel) {
  if (channel.kind == kKindSerial && channel.cts_timeout_ms > 0) return channel.cts_timeout_ms;
  return -1;
}

// True when the first word of a command names a program that can run.
bool CommandRunnable(const std::string& command) {
  size_t start = command.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  std::string program = command.substr(start, command.find_first_of(" \t;|&<>", start) - start);
  if (program.empty()) return false;
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string_view directories = path != nullptr ? path : "/usr/bin:/bin";
  size_t begin = 0;
  while (begin <= directories.size()) {
    size_t end = directories.find(':', begin);
    if (end == std::string_view::npos) end = directories.size();
    std::string candidate = std::string(directories.substr(begin, end - begin)) + "/" + program;
    struct stat info;
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return true;
    begin = end + 1;
  }
  return false;
}

}  // namespace

int TryOpenChannel(std::string_view name, ChannelMode mode, Channel& channel) {
  Channel opened;
  opened.name = std::string(name);
  PortName port = ParsePortName(name.substr(0, std::min(name.find('\0'), name.size())));
  int error = 0;
  if (port.number != 0) {
    const PortTarget* target = TargetOf(port);
    error = target == nullptr ? kDeviceUnavailable : OpenTarget(*target, port, opened);
  } else {
    opened.kind = kKindFile;
    std::string host_path;
    int flags = O_WRONLY | O_CREAT | (mode == ChannelMode::kAppend ? O_APPEND : O_TRUNC);
    error = files_internal::OpenDosPath(name, flags, opened.fd, host_path);
  }
  if (error != 0) return error;
  channel = std::move(opened);
  return 0;
}

Channel OpenChannel(std::string_view name, ChannelMode mode) {
  Channel channel;
  if (int error = TryOpenChannel(name, mode, channel)) RaiseRunTimeError(error);
  return channel;
}

int TryWriteChannel(Channel& channel, std::span<const uint8_t> bytes) {
  if (channel.fd < 0) return kBadFileNameOrNumber;
  const int stalled = channel.kind == kKindFile ? kDiskFull : kDeviceIoError;
  return files_internal::WriteAll(channel.fd, bytes.data(), bytes.size(), stalled, WriteTimeout(channel));
}

void WriteChannel(Channel& channel, std::span<const uint8_t> bytes) {
  if (int error = TryWriteChannel(channel, bytes)) RaiseRunTimeError(error);
}

void WriteChannel(Channel& channel, std::string_view text) {
  WriteChannel(channel, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

int TryCloseChannel(Channel& channel) {
  int error = 0;
  if (channel.fd >= 0 && Syscalls().close(channel.fd) != 0 && errno != EINTR)
    error = RunTimeErrorFromErrno(errno);
  channel.fd = -1;
  if (channel.child_pid > 0) {
    int status = 0;
    while (waitpid(channel.child_pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A printer command that fails has not printed.
    if (error == 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) error = kDeviceIoError;
    channel.child_pid = -1;
  }
  return error;
}

void CloseChannel(Channel& channel) {
  if (int error = TryCloseChannel(channel)) RaiseRunTimeError(error);
}

bool PrinterPortReady(int port) {
  if (port < 1 || port > 3) return false;
  const PortTarget& target = Memory().ports.lpt[port - 1];
  const std::string where(target.target, strnlen(target.target, kPortTargetBytes));
  switch (target.kind) {
    case PortKind::kNone:
      return false;
    case PortKind::kDevice: {
      int fd = open(where.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) return false;
      close(fd);
      return true;
    }
    case PortKind::kCommand:
      return CommandRunnable(where);
    case PortKind::kFile: {
      if (access(where.c_str(), F_OK) == 0) return access(where.c_str(), W_OK) == 0;
      size_t slash = where.rfind('/');
      std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : where.substr(0, slash);
      return access(directory.c_str(), W_OK) == 0;
    }
  }
  return false;
}

}  // namespace machine
