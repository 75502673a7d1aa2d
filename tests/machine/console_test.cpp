// The console client: the local console that stands in without a host, and
// the request/reply protocol with a host played by the test.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "machine/console_protocol.h"
#include "machine/machine.h"

namespace {

TEST(LocalConsole, DeliversQueuedInputInOrderAndRunsOut) {
  machine::ResetMemoryForTesting();
  machine::LocalClearConsole();
  machine::Memory().bios.shift_flags = machine::kShiftNumLock;
  machine::LocalQueueKey({'a', 0x1E, 0});
  machine::LocalQueueKey({0, 0x3B, machine::kShiftLeft | machine::kShiftCtrl});
  machine::KeyPress key = machine::WaitForKey();
  EXPECT_EQ(key.character, 'a');
  ASSERT_TRUE(machine::PollKey(key));
  EXPECT_EQ(key.scan, 0x3B);
  // Shift bits 0-3 come from the key; Num Lock (set by a program) stays.
  EXPECT_EQ(machine::Memory().bios.shift_flags, machine::kShiftNumLock | machine::kShiftLeft | machine::kShiftCtrl);
  EXPECT_FALSE(machine::PollKey(key));
  EXPECT_THROW(machine::WaitForKey(), machine::ConsoleExhausted);

  machine::LocalQueueKey({'x', 0x2D, 0});
  machine::FlushKeys();
  EXPECT_FALSE(machine::PollKey(key));

  // Pending mouse input answers a wait that reads the mouse; QueryMouse
  // keeps the last state.
  EXPECT_FALSE(machine::MousePresent());
  machine::LocalQueueMouse({1, 100, 50});
  EXPECT_TRUE(machine::MousePresent());
  EXPECT_FALSE(machine::WaitForKey(key, machine::WaitFor::kKeysAndMouse));
  machine::MouseStatus status = machine::QueryMouse();
  EXPECT_EQ(status.buttons, 1);
  EXPECT_EQ(machine::QueryMouse().x, 100);
  machine::SetMousePosition(320, 96);
  EXPECT_EQ(machine::QueryMouse().y, 96);
  EXPECT_THROW(machine::WaitForKey(key, machine::WaitFor::kKeysAndMouse), machine::ConsoleExhausted);

  // A wait for keys only lets mouse input go: its last state stays, nothing
  // is reported later.
  machine::LocalQueueMouse({2, 10, 20});
  machine::LocalQueueMouse({0, 30, 40});
  machine::LocalQueueKey({'k', 0x25, 0});
  EXPECT_EQ(machine::WaitForKey().character, 'k');
  EXPECT_THROW(machine::WaitForKey(key, machine::WaitFor::kKeysAndMouse), machine::ConsoleExhausted);
  status = machine::QueryMouse();
  EXPECT_EQ(status.buttons, 0);
  EXPECT_EQ(status.x, 30);

  machine::Sound(896, 100);
  machine::Sound(752, 100);
  EXPECT_EQ(machine::LocalSoundCount(), 2);
  machine::LocalClearConsole();
  EXPECT_EQ(machine::LocalSoundCount(), 0);
}

// Runs `client` in a child process connected to a host that `host` plays on
// the other end of a socket pair; returns the child's exit status.
int RunAgainstHost(const std::function<int()>& client, const std::function<void(int)>& host) {
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, pair) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(pair[0]);
    setenv(machine::kConsoleFdVariable, std::to_string(pair[1]).c_str(), 1);
    unsetenv(machine::kMemoryFdVariable);
    machine::ReconnectConsoleForTesting();
    _exit(client());
  }
  close(pair[1]);
  host(pair[0]);
  close(pair[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

machine::ConsoleRequest Receive(int fd) {
  machine::ConsoleRequest request{};
  if (recv(fd, &request, sizeof request, 0) != sizeof request) request.op = machine::ConsoleOp{0};
  return request;
}

void Reply(int fd, machine::ConsoleReply reply) { send(fd, &reply, sizeof reply, MSG_NOSIGNAL); }

TEST(HostConsole, EveryCallIsOneRequestAndOneReply) {
  int status = RunAgainstHost(
      [] {
        machine::Memory().bios.shift_flags = machine::kShiftNumLock;
        machine::KeyPress key;
        if (!machine::ConsoleAttached()) return 10;
        if (!machine::PollKey(key) || key.character != 'Q' || key.shift_flags != machine::kShiftRight) return 11;
        if (machine::Memory().bios.shift_flags != (machine::kShiftNumLock | machine::kShiftRight)) return 12;
        if (machine::PollKey(key)) return 13;
        // One request waits for the key and takes it.
        if (!machine::WaitForKey(key, machine::WaitFor::kKeysAndMouse) || key.character != 'z') return 16;
        if (machine::WaitForKey(key, machine::WaitFor::kKeysAndMouse)) return 17;
        machine::MouseStatus mouse = machine::QueryMouse();
        if (mouse.buttons != 2 || mouse.x != 320 || mouse.y != 96) return 14;
        machine::SetMousePosition(10, 20);
        machine::Sound(896, 50);
        // The host refuses this one: the program ends with status 1.
        machine::WaitForKey();
        return 15;
      },
      [](int fd) {
        using machine::ConsoleOp;
        machine::ConsoleRequest request = Receive(fd);
        EXPECT_EQ(request.op, ConsoleOp::kProgramStarted);
        EXPECT_GT(request.a, 0);
        Reply(fd, {1, 0, 0, 0, 0, {}, 0, 0, 0});
        EXPECT_EQ(Receive(fd).op, ConsoleOp::kPollKey);
        Reply(fd, {1, 1, 'Q', 0x10, machine::kShiftRight, {}, 0, 0, 0});
        EXPECT_EQ(Receive(fd).op, ConsoleOp::kPollKey);
        Reply(fd, {1, 0, 0, 0, 0, {}, 0, 0, 0});
        request = Receive(fd);
        EXPECT_EQ(request.op, ConsoleOp::kWaitKey);
        EXPECT_EQ(request.a, 1);
        Reply(fd, {1, 1, 'z', 0x2C, 0, {}, 0, 0, 0});
        EXPECT_EQ(Receive(fd).op, ConsoleOp::kWaitKey);
        Reply(fd, {1, 0, 0, 0, 0, {}, 0, 0, 0});  // mouse input is pending
        EXPECT_EQ(Receive(fd).op, ConsoleOp::kQueryMouse);
        Reply(fd, {1, 0, 0, 0, 0, {}, 2, 320, 96});
        request = Receive(fd);
        EXPECT_EQ(request.op, ConsoleOp::kSetMouse);
        EXPECT_EQ(request.a, 10);
        EXPECT_EQ(request.b, 20);
        Reply(fd, {1, 0, 0, 0, 0, {}, 0, 0, 0});
        request = Receive(fd);
        EXPECT_EQ(request.op, ConsoleOp::kSound);
        EXPECT_EQ(request.a, 896);
        Reply(fd, {1, 0, 0, 0, 0, {}, 0, 0, 0});
        request = Receive(fd);
        EXPECT_EQ(request.op, ConsoleOp::kWaitKey);
        EXPECT_EQ(request.a, 0);
        Reply(fd, {0, 0, 0, 0, 0, {}, 0, 0, 0});
      });
  EXPECT_EQ(status, 1);
}

TEST(HostConsole, AClosedConnectionEndsTheProgram) {
  int status = RunAgainstHost(
      [] {
        machine::KeyPress key;
        machine::PollKey(key);
        return 20;
      },
      [](int) {});
  EXPECT_EQ(status, 1);
}

}  // namespace
