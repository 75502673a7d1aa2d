// Output channels: a disk file, or a printer or serial port sent where the
// port map of the configuration says (a device file, a command that takes the
// bytes on its standard input, or a host file).  Also the printer ready test.
//
// Rests on the port map of the shared machine memory, the DOS path
// resolution for disk files, the serial set-up of files_serial.cpp and
// fork/exec for command targets.  A command target is the user's own
// configuration text, run by /bin/sh; nothing typed on a screen or read from
// a file ever becomes part of it.
//
// No port hangs, as a PC's printer port times out: every port target is
// written without blocking, and no progress for the port time-out of the
// port map (the serial CS time-out on a line that watches CTS) ends the write
// with Device Timeout.  A command that never ends is ended at the time-out.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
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
constexpr int kKindPortFile = 4;  // a host file standing in for a port

// Milliseconds a port may make no progress (the [ports] time-out).
int PortTimeoutMs() {
  const int seconds = Memory().ports.timeout_seconds;
  return 1000 * (seconds > 0 ? seconds : kDefaultPortTimeoutSeconds);
}

int64_t NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void SleepMs(int ms) {
  timespec pause = {0, static_cast<long>(ms) * 1000000L};
  nanosleep(&pause, nullptr);
}

// Opens a port's device or file without blocking.  A FIFO that nobody reads
// yet (ENXIO) is tried again until the port time-out, then Device Timeout.
// 0 with `fd` set, else errno's run-time error (ENOENT as `missing_error`).
int OpenPortPath(const std::string& path, int flags, int missing_error, int& fd) {
  const int64_t deadline = NowMs() + PortTimeoutMs();
  for (;;) {
    int opened = Syscalls().open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (opened >= 0) {
      fd = opened;
      return 0;
    }
    if (errno == ENXIO && NowMs() < deadline) {
      SleepMs(20);
      continue;
    }
    if (errno == ENXIO) return kDeviceTimeout;
    return errno == ENOENT && missing_error != 0 ? missing_error : RunTimeErrorFromErrno(errno);
  }
}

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
// write end goes to `fd`.  The shell gets neither the machine memory, the
// console connection nor the project lock.
int StartCommand(const std::string& command, int& fd, int& child_pid) {
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return RunTimeErrorFromErrno(errno);
  // A command that ends early must not end the program with SIGPIPE: the
  // write fails with EPIPE instead.
  signal(SIGPIPE, SIG_IGN);
  const int memory_fd = InheritedDescriptor(kMemoryFdVariable);
  const int console_fd = InheritedDescriptor(kConsoleFdVariable);
  const int lock_fd = Memory().dos.suite_lock_fd;
  pid_t pid = fork();
  if (pid < 0) {
    int error = RunTimeErrorFromErrno(errno);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    return error;
  }
  if (pid == 0) {
    // A group of its own, so that a command that hangs is ended whole.
    setpgid(0, 0);
    dup2(pipe_ends[0], STDIN_FILENO);
    if (memory_fd > STDERR_FILENO) close(memory_fd);
    if (console_fd > STDERR_FILENO) close(console_fd);
    if (lock_fd > STDERR_FILENO) close(lock_fd);  // a printer command never holds the project
    signal(SIGPIPE, SIG_DFL);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(pid, pid);
  close(pipe_ends[0]);
  fcntl(pipe_ends[1], F_SETFL, fcntl(pipe_ends[1], F_GETFL) | O_NONBLOCK);
  fd = pipe_ends[1];
  child_pid = pid;
  return 0;
}

// Ends a command target that made no progress (its whole process group)
// and reaps it.
void EndCommand(Channel& channel) {
  if (channel.child_pid <= 0) return;
  kill(-channel.child_pid, SIGKILL);
  kill(channel.child_pid, SIGKILL);
  while (waitpid(channel.child_pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  channel.child_pid = -1;
}

// Waits for a command target to end, at most the port time-out; 0 when it
// ended with status 0, 57 when it failed, 24 when it did not end in time
// (it is then ended).
int AwaitCommand(Channel& channel) {
  const int64_t deadline = NowMs() + PortTimeoutMs();
  int status = 0;
  for (;;) {
    pid_t done = waitpid(channel.child_pid, &status, WNOHANG);
    if (done == channel.child_pid) break;
    if (done < 0 && errno != EINTR) {
      channel.child_pid = -1;
      return kDeviceIoError;
    }
    if (NowMs() >= deadline) {
      EndCommand(channel);
      return kDeviceTimeout;
    }
    SleepMs(10);
  }
  channel.child_pid = -1;
  // A printer command that fails has not printed.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : kDeviceIoError;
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
      return OpenPortPath(where, O_WRONLY | O_NOCTTY, kDeviceUnavailable, channel.fd);
    }
    case PortKind::kCommand:
      channel.kind = kKindCommand;
      return StartCommand(where, channel.fd, channel.child_pid);
    case PortKind::kFile: {
      // A file standing in for a port collects every job, as paper would.
      channel.kind = kKindPortFile;
      return OpenPortPath(where, O_WRONLY | O_CREAT | O_APPEND | O_NOCTTY, 0, channel.fd);
    }
  }
  return kDeviceUnavailable;
}

const PortTarget* TargetOf(const PortName& port) {
  if (port.serial) return port.number <= 4 ? &Memory().ports.com[port.number - 1] : nullptr;
  return port.number <= 3 ? &Memory().ports.lpt[port.number - 1] : nullptr;
}

// The time a write may wait for room, by kind (-1 = no limit: a disk file).
int WriteTimeout(const Channel& channel) {
  if (channel.kind == kKindFile) return -1;
  if (channel.kind == kKindSerial && channel.cts_timeout_ms > 0) return channel.cts_timeout_ms;
  return PortTimeoutMs();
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
  const int stalled = channel.kind == kKindFile || channel.kind == kKindPortFile ? kDiskFull : kDeviceIoError;
  const int error = files_internal::WriteAll(channel.fd, bytes.data(), bytes.size(), stalled, WriteTimeout(channel));
  if (error == kDeviceTimeout) EndCommand(channel);
  return error;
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
    const int command_error = AwaitCommand(channel);
    if (error == 0) error = command_error;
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
