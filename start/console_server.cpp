// The console connection, host side (see console_server.h).  Hand-overs are
// execs in the same process, so the program's pid stays for the whole run; a
// child program (the capture program) shares the connection while its parent
// waits.  The program runs in a process group of its own so that ending the
// run ends its children too.
#include "start/console_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fmt/format.h>

#include "machine/memory.h"

namespace start {
namespace {

using machine::ConsoleOp;

// The program's process group, for the signal handler: a kestra ended by
// Ctrl+C, a hang-up or a kill ends the suite with it.
volatile sig_atomic_t program_group = 0;

void EndProgramGroupAndDie(int signal_number) {
  if (program_group > 0) kill(-program_group, SIGKILL);
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}
using machine::ConsoleReply;
using machine::ConsoleRequest;

void Send(ConsoleServer& server, const ConsoleReply& reply) {
  // MSG_NOSIGNAL: a program that died meanwhile must not take the host with it.
  while (send(server.socket_fd, &reply, sizeof reply, MSG_NOSIGNAL) < 0 && errno == EINTR) {
  }
}

void NoteExit(ConsoleServer& server, int status) {
  server.child_ended = true;
  server.end_signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  server.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void ClampMouse(MouseState& mouse) {
  const int height = machine::Memory().video.mode == machine::kModeGraphics ? 480 : 200;
  mouse.x = std::clamp(mouse.x, 0, 639);
  mouse.y = std::clamp(mouse.y, 0, height - 1);
}

ConsoleReply MouseReply(ConsoleServer& server) {
  MouseState& mouse = server.mouse;
  if (!mouse.button_states.empty()) {
    mouse.buttons = mouse.button_states.front();
    mouse.button_states.pop_front();
  }
  mouse.moved = false;
  ConsoleReply reply{};
  reply.ok = 1;
  reply.buttons = mouse.buttons;
  reply.x = mouse.x;
  reply.y = mouse.y;
  return reply;
}

// Mouse input that no screen reads: the pointer has moved already; the
// buttons take their last state, and nothing is left to report.
void DropMouseInput(MouseState& mouse) {
  if (!mouse.button_states.empty()) mouse.buttons = mouse.button_states.back();
  mouse.button_states.clear();
  mouse.moved = false;
}

bool MousePending(const MouseState& mouse) { return !mouse.button_states.empty() || mouse.moved; }

// A reply that hands over the next typed-ahead key, if there is one.
ConsoleReply KeyReply(ConsoleServer& server) {
  ConsoleReply reply{};
  reply.ok = 1;
  if (!server.keys.empty()) {
    const machine::KeyPress key = server.keys.front();
    server.keys.pop_front();
    reply.has_key = 1;
    reply.character = key.character;
    reply.scan = key.scan;
    reply.shift_flags = key.shift_flags;
  }
  return reply;
}

// Answers one request, or leaves a wait with nothing pending unanswered.
void Answer(ConsoleServer& server, const ConsoleRequest& request, SoundHandler sound, void* context) {
  ConsoleReply reply{};
  reply.ok = 1;
  switch (request.op) {
    case ConsoleOp::kPollKey:
      reply = KeyReply(server);
      break;
    case ConsoleOp::kWaitKey:
      server.waiting = true;
      server.wait_mouse = request.a == 1;
      if (!server.wait_mouse) DropMouseInput(server.mouse);
      AnswerWait(server);
      return;
    case ConsoleOp::kFlushKeys:
      server.keys.clear();
      break;
    case ConsoleOp::kQueryMouse:
      reply = MouseReply(server);
      break;
    case ConsoleOp::kSetMouse:
      server.mouse.x = request.a;
      server.mouse.y = request.b;
      ClampMouse(server.mouse);
      break;
    case ConsoleOp::kSound:
      ++server.sound_count;
      if (sound != nullptr) sound(request.a, request.b, context);
      break;
    case ConsoleOp::kProgramStarted:
      break;
    default:
      reply.ok = 0;
      break;
  }
  Send(server, reply);
}

// Mouse input has come: a wait for keys only lets it go at once.
void NoteMouseInput(ConsoleServer& server) {
  if (server.waiting && !server.wait_mouse) DropMouseInput(server.mouse);
}

}  // namespace

std::string StartProgram(ConsoleServer& server, const std::string& executable,
                         const std::vector<std::string>& arguments, int memory_fd) {
  if (access(executable.c_str(), X_OK) != 0)
    return fmt::format("cannot start {}: {}", executable, std::strerror(errno));
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
    return fmt::format("cannot make the console connection: {}", std::strerror(errno));
  std::vector<std::string> argv_text = {executable};
  argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : argv_text) argv.push_back(text.data());
  argv.push_back(nullptr);
  const std::string memory_text = std::to_string(memory_fd);
  const std::string console_text = std::to_string(ends[1]);

  const pid_t pid = fork();
  if (pid < 0) {
    close(ends[0]);
    close(ends[1]);
    return fmt::format("cannot start {}: {}", executable, std::strerror(errno));
  }
  if (pid == 0) {
    setpgid(0, 0);
    fcntl(ends[1], F_SETFD, 0);  // the program's end survives the exec
    setenv(machine::kMemoryFdVariable, memory_text.c_str(), 1);
    setenv(machine::kConsoleFdVariable, console_text.c_str(), 1);
    execv(executable.c_str(), argv.data());
    _exit(127);
  }
  setpgid(pid, pid);  // also here, so that the group exists before any kill
  program_group = pid;
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal_number, EndProgramGroupAndDie);
  close(ends[1]);
  server.socket_fd = ends[0];
  server.child = pid;
  server.pid_fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (server.pid_fd >= 0) fcntl(server.pid_fd, F_SETFD, FD_CLOEXEC);
  return "";
}

bool InputPending(const ConsoleServer& server) {
  return !server.keys.empty() || (server.wait_mouse && MousePending(server.mouse));
}

bool ServeRequest(ConsoleServer& server, SoundHandler sound, void* context) {
  ConsoleRequest request{};
  ssize_t got;
  do got = recv(server.socket_fd, &request, sizeof request, MSG_DONTWAIT);
  while (got < 0 && errno == EINTR);
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
  if (got == 0) server.connection_closed = true;
  if (got <= 0) return false;
  if (got != sizeof request) {
    ConsoleReply refusal{};
    Send(server, refusal);
    return true;
  }
  Answer(server, request, sound, context);
  return true;
}

bool AnswerWait(ConsoleServer& server) {
  if (!server.waiting || !InputPending(server)) return false;
  server.waiting = false;
  // A key first; else the wait reads the mouse and mouse input is pending.
  Send(server, KeyReply(server));
  return true;
}

bool ProgramEnded(ConsoleServer& server) {
  if (server.child_ended || server.pid_fd >= 0) return server.child_ended;
  int status = 0;
  if (waitpid(server.child, &status, WNOHANG) == server.child) NoteExit(server, status);
  return server.child_ended;
}

Activity WaitForActivity(ConsoleServer& server, int timeout_ms, int display_fd) {
  Activity activity;
  if (server.child_ended) return activity;
  // While a wait is unanswered the program sends nothing; only its end counts.
  const bool requests = !server.connection_closed && !server.waiting;
  pollfd fds[3] = {{requests ? server.socket_fd : -1, POLLIN, 0}, {display_fd, POLLIN, 0}, {server.pid_fd, POLLIN, 0}};
  // Without a process descriptor the end of the program is asked for now and then.
  const nfds_t count = server.pid_fd >= 0 ? 3 : 2;
  if (server.pid_fd < 0 && (timeout_ms < 0 || timeout_ms > 50)) timeout_ms = 50;
  if (poll(fds, count, timeout_ms) < 0) return activity;  // EINTR: the caller looks again
  activity.request = (fds[0].revents & POLLIN) != 0;
  activity.display = fds[1].revents != 0;
  if ((fds[0].revents & (POLLHUP | POLLERR)) != 0 && !activity.request) server.connection_closed = true;
  if (count == 3 && fds[2].revents != 0) {
    int status = 0;
    if (waitpid(server.child, &status, 0) == server.child) NoteExit(server, status);
  } else if (count == 2) {
    ProgramEnded(server);
  }
  return activity;
}

void KillProgram(ConsoleServer& server) {
  if (server.child <= 0) return;
  kill(-server.child, SIGKILL);
  if (!server.child_ended) {
    int status = 0;
    while (waitpid(server.child, &status, 0) < 0 && errno == EINTR) {
    }
    NoteExit(server, status);
  }
}

void AddMouseMotion(ConsoleServer& server, int dx, int dy) {
  server.mouse.x += dx;
  server.mouse.y += dy;
  ClampMouse(server.mouse);
  server.mouse.moved = true;
  NoteMouseInput(server);
}

void AddButtonState(ConsoleServer& server, int buttons) {
  server.mouse.button_states.push_back(buttons);
  NoteMouseInput(server);
}

void CloseServer(ConsoleServer& server) {
  if (server.socket_fd >= 0) close(server.socket_fd);
  if (server.pid_fd >= 0) close(server.pid_fd);
  server.socket_fd = server.pid_fd = -1;
}

}  // namespace start
