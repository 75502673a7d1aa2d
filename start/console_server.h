// The host side of the console connection: starts the suite's first program
// with the shared machine memory and its end of a SOCK_SEQPACKET socket pair,
// and answers its requests (keys, mouse, sound) from the input that the front
// end (a window or a key script) puts in.  Key delivery is deterministic: a
// poll answers only from keys already typed ahead; a wait with nothing pending
// is left for the front end to answer when it has input.
#pragma once

#include <sys/types.h>

#include <deque>
#include <string>
#include <vector>

#include "machine/console.h"
#include "machine/console_protocol.h"

namespace start {

struct MouseState {
  int x = 320;  // driver coordinates (640 x 200 text, 640 x 480 graphics)
  int y = 96;
  int buttons = 0;               // what QueryMouse reports when nothing is queued
  std::deque<int> button_states;  // button changes not yet reported, oldest first
  bool moved = false;            // motion not yet reported by QueryMouse
};

struct ConsoleServer {
  int socket_fd = -1;  // the host's end
  int pid_fd = -1;     // process descriptor of the program (-1: poll with waitpid)
  pid_t child = -1;    // the program; its process group holds its own children
  bool child_ended = false;
  bool connection_closed = false;  // every copy of the program's end is closed
  int exit_status = 0;  // exit code, or 128 + signal
  std::deque<machine::KeyPress> keys;  // typed ahead
  MouseState mouse;
  int sound_count = 0;
  bool waiting = false;  // a WaitInput request waits for its reply
};

// Starts `executable` with `arguments` (argv[1]...), passing memory_fd and
// the child's socket end through the environment.  Returns "" on success,
// else what failed.
std::string StartProgram(ConsoleServer& server, const std::string& executable,
                         const std::vector<std::string>& arguments, int memory_fd);

// True when a wait may be answered now: a key is typed ahead or a mouse event
// is pending.
bool InputPending(const ConsoleServer& server);

// Reads and answers the requests that have arrived, without blocking.  A
// WaitInput that finds nothing pending is not answered: `server.waiting` is
// set and the front end calls AnswerWait once it has put input in.  Sound
// requests go to `sound` (nullptr: counted only).  Returns false when the
// connection has closed.
using SoundHandler = void (*)(int frequency_hz, int duration_ms, void* context);
bool ServeRequests(ConsoleServer& server, SoundHandler sound, void* context);

// Answers the waiting WaitInput request.
void AnswerWait(ConsoleServer& server);

// Blocks until a request arrives, the program ends, or timeout_ms passes
// (-1: no limit).  Updates child_ended / exit_status when the program ended.
void WaitForActivity(ConsoleServer& server, int timeout_ms);

// Checks (without blocking) whether the program has ended.
bool ProgramEnded(ConsoleServer& server);

// Ends the program and every process of its group, and reaps it.
void KillProgram(ConsoleServer& server);

// Mouse input from a front end: motion in mickeys (1 mickey = 1 unit of the
// driver's coordinates), and a change of the buttons held.
void AddMouseMotion(ConsoleServer& server, int dx, int dy);
void AddButtonState(ConsoleServer& server, int buttons);

// Frees the descriptors.
void CloseServer(ConsoleServer& server);

}  // namespace start
