// Console services: keyboard, mouse driver and speaker.  Under a console host
// every call is one request and one reply on the console connection (a
// SOCK_SEQPACKET socket named by KESTRA_CONSOLE_FD, console_protocol.h); a
// host that refuses a request or closes the connection ends the program.
// Without a host a local console stands in: keys and mouse states queued by
// tests are delivered in order, and waiting with nothing queued raises
// ConsoleExhausted.
//
// Rests on the shared machine memory for the BIOS shift flags and the host's
// mouse flag, and on the socket calls.
#include "machine/console.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <deque>

#include "machine/console_protocol.h"
#include "machine/memory.h"
#include "machine/program.h"

namespace machine {
namespace {

// The connection: -2 not looked at yet, -1 none, else the descriptor.
int console_fd = -2;

struct LocalConsole {
  std::deque<KeyPress> keys;
  std::deque<MouseStatus> mouse_events;
  MouseStatus mouse;        // last state reported
  bool mouse_used = false;  // mouse input was queued since the last clear
  int sounds = 0;
};
LocalConsole local;

ConsoleReply Ask(ConsoleOp op, int32_t a = 0, int32_t b = 0);

int Connection() {
  if (console_fd == -2) {
    console_fd = InheritedDescriptor(kConsoleFdVariable);
    // The host learns which process runs now (after an exec, or in a child).
    if (console_fd >= 0) Ask(ConsoleOp::kProgramStarted, static_cast<int32_t>(getpid()));
  }
  return console_fd;
}

// One request and its reply; ends the program when the host refuses or the
// connection is gone.
ConsoleReply Ask(ConsoleOp op, int32_t a, int32_t b) {
  ConsoleRequest request{op, {}, a, b};
  ConsoleReply reply{};
  const int fd = Connection();
  ssize_t sent;
  do sent = send(fd, &request, sizeof request, MSG_NOSIGNAL);
  while (sent < 0 && errno == EINTR);
  if (sent != static_cast<ssize_t>(sizeof request)) EndProgram(1);
  ssize_t got;
  do got = recv(fd, &reply, sizeof reply, 0);
  while (got < 0 && errno == EINTR);
  if (got != static_cast<ssize_t>(sizeof reply) || reply.ok != 1) EndProgram(1);
  return reply;
}

// The key's shift bits 0-3 replace the BIOS ones; bits 4-7 (Num Lock and the
// other lock states) stay as a program set them.
void NoteShiftFlags(uint8_t key_flags) {
  uint8_t& flags = Memory().bios.shift_flags;
  flags = static_cast<uint8_t>((flags & 0xF0) | (key_flags & 0x0F));
}

}  // namespace

bool ConsoleAttached() { return Connection() >= 0; }

void ReconnectConsoleForTesting() { console_fd = -2; }

void AnnounceProgram() {
  if (ConsoleAttached()) Ask(ConsoleOp::kProgramStarted, static_cast<int32_t>(getpid()));
}

bool PollKey(KeyPress& key) {
  if (ConsoleAttached()) {
    ConsoleReply reply = Ask(ConsoleOp::kPollKey);
    if (reply.has_key == 0) return false;
    key = KeyPress{reply.character, reply.scan, reply.shift_flags};
  } else {
    if (local.keys.empty()) return false;
    key = local.keys.front();
    local.keys.pop_front();
  }
  NoteShiftFlags(key.shift_flags);
  return true;
}

bool WaitForKey(KeyPress& key, WaitFor what) {
  if (ConsoleAttached()) {
    ConsoleReply reply = Ask(ConsoleOp::kWaitKey, what == WaitFor::kKeysAndMouse ? 1 : 0);
    if (reply.has_key == 0) return false;
    key = KeyPress{reply.character, reply.scan, reply.shift_flags};
    NoteShiftFlags(key.shift_flags);
    return true;
  }
  if (what == WaitFor::kKeysAndMouse && local.keys.empty() && !local.mouse_events.empty()) return false;
  if (what == WaitFor::kKeys && !local.mouse_events.empty()) {
    // Mouse input meets a wait for keys: the pointer and buttons take its
    // last state, and the input is gone.
    local.mouse = local.mouse_events.back();
    local.mouse_events.clear();
  }
  if (!PollKey(key)) throw ConsoleExhausted("the local console has no more input");
  return true;
}

KeyPress WaitForKey() {
  KeyPress key;
  WaitForKey(key, WaitFor::kKeys);
  return key;
}

void FlushKeys() {
  if (ConsoleAttached()) {
    Ask(ConsoleOp::kFlushKeys);
    return;
  }
  local.keys.clear();
}

// Under a host: the host's flag.  Locally: the flag a test set in the
// memory, or any mouse input queued since the last clear.
bool MousePresent() {
  if (ConsoleAttached()) return Memory().host.mouse_present != 0;
  return local.mouse_used || Memory().host.mouse_present != 0;
}

MouseStatus QueryMouse() {
  if (ConsoleAttached()) {
    ConsoleReply reply = Ask(ConsoleOp::kQueryMouse);
    return MouseStatus{reply.buttons, reply.x, reply.y};
  }
  if (!local.mouse_events.empty()) {
    local.mouse = local.mouse_events.front();
    local.mouse_events.pop_front();
  }
  return local.mouse;
}

void SetMousePosition(int x, int y) {
  if (ConsoleAttached()) {
    Ask(ConsoleOp::kSetMouse, x, y);
    return;
  }
  local.mouse.x = x;
  local.mouse.y = y;
}

void Sound(int frequency_hz, int duration_ms) {
  if (ConsoleAttached()) {
    Ask(ConsoleOp::kSound, frequency_hz, duration_ms);
    return;
  }
  ++local.sounds;
}

void LocalQueueKey(KeyPress key) { local.keys.push_back(key); }

void LocalQueueMouse(MouseStatus status) {
  local.mouse_events.push_back(status);
  local.mouse_used = true;
}

void LocalClearConsole() { local = LocalConsole{}; }

int LocalSoundCount() { return local.sounds; }

}  // namespace machine
