// The host side of the console connection: starts the suite's first program
// with the shared machine memory and its end of a SOCK_SEQPACKET socket pair,
// and answers its requests (keys, mouse, sound) from the input that the front
// end (a window or a key script) puts in.  Key delivery is deterministic: a
// poll answers only from keys already typed ahead; a wait with nothing pending
// is left for the front end to answer when it has input.  A wait says what it
// reads: mouse input that meets a wait for keys only moves the pointer and
// sets the buttons, and is dropped.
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
  int end_signal = 0;   // the signal that ended the program, 0 when it exited
  std::deque<machine::KeyPress> keys;  // typed ahead
  MouseState mouse;
  int sound_count = 0;
  bool waiting = false;      // a wait for a key waits for its reply
  bool wait_mouse = false;   // ... and mouse input answers it too
};

// Starts `executable` with `arguments` (argv[1]...), passing memory_fd and
// the child's socket end through the environment.  Returns "" on success,
// else what failed.
std::string StartProgram(ConsoleServer& server, const std::string& executable,
                         const std::vector<std::string>& arguments, int memory_fd);

// True when the waiting wait can be answered now: a key is typed ahead, or
// mouse input is pending and the wait reads the mouse.
bool InputPending(const ConsoleServer& server);

// Reads and answers one request (the program sends the next only after the
// reply).  A wait that finds nothing pending is not answered: `server.waiting`
// is set and the front end calls AnswerWait once it has put input in.  Sound
// requests go to `sound` (nullptr: counted only).  Returns false when the
// connection has closed.
using SoundHandler = void (*)(int frequency_hz, int duration_ms, void* context);
bool ServeRequest(ConsoleServer& server, SoundHandler sound, void* context);

// Answers the waiting wait when input for it is pending (the next key, or
// word that mouse input is there); true when it was answered.
bool AnswerWait(ConsoleServer& server);

// What woke WaitForActivity.
struct Activity {
  bool request = false;  // a request can be read
  bool display = false;  // the extra descriptor is readable
};

// Blocks until a request arrives (none is looked for while a wait is
// unanswered), the program ends, `display_fd` (-1: none) becomes readable,
// or timeout_ms passes (-1: no limit).  Reaps the program when its process
// descriptor says it ended.
Activity WaitForActivity(ConsoleServer& server, int timeout_ms, int display_fd = -1);

// Whether the program has ended (as WaitForActivity saw it; without a
// process descriptor it is asked for without blocking).
bool ProgramEnded(ConsoleServer& server);

// Ends the program and every process of its group, and reaps it.
void KillProgram(ConsoleServer& server);

// Mouse input from a front end: motion in mickeys (1 mickey = 1 unit of the
// driver's coordinates), and a change of the buttons held.  While a wait for
// keys only is unanswered they are applied at once and dropped.
void AddMouseMotion(ConsoleServer& server, int dx, int dy);
void AddButtonState(ConsoleServer& server, int buttons);

// Frees the descriptors.
void CloseServer(ConsoleServer& server);

}  // namespace start
