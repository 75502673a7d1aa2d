// Key scripts of the headless console host: parsed whole before the program
// starts, into a list of steps that the host carries out one by one.  A
// `key` or `type` command becomes one step per key, so that each key is
// handed over at its own wait; key-giving steps (keys, mouse actions) are the
// points at which the script lets the program go on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "machine/console.h"

namespace start {

enum class StepKind {
  kKey,         // a key, handed over when the program waits (key-giving)
  kMouseMove,   // dx, dy in mickeys (key-giving)
  kMouseClick,  // buttons pressed, then released (key-giving)
  kAhead,       // a key typed ahead: a poll that does not wait sees it
  kExpect,      // text must be on the screen
  kExpectNot,   // text must not be on the screen
  kSnap,        // text: snapshot name
  kEnd,         // the program must have ended; code >= 0: with that exit code
};

struct ScriptStep {
  StepKind kind = StepKind::kKey;
  int line = 0;              // line of the script, from 1
  machine::KeyPress key;     // kKey, kAhead
  int dx = 0, dy = 0;        // kMouseMove
  int buttons = 0;           // kMouseClick: bit 0 left, bit 1 right
  std::string text;          // kExpect, kExpectNot (UTF-8), kSnap (name)
  int code = -1;             // kEnd: expected exit code, -1 any
};

bool IsKeyGiving(StepKind kind);

struct ScriptError {
  int line = 0;
  std::string message;
};

// Parses a whole script.  Returns false (with the line and what is wrong)
// for an unknown command or key name, a bad count or number, a missing or
// badly quoted text, or a text that has no CP437 form.
bool ParseScript(std::string_view text, std::vector<ScriptStep>& steps, ScriptError& error);

}  // namespace start
