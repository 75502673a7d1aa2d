// The headless front end (see headless.h).
#include "start/headless.h"

#include <cstdio>

#include <fmt/format.h>

#include "start/snapshot.h"

namespace start {
namespace {

struct Run {
  ConsoleServer& server;
  const std::vector<ScriptStep>& steps;
  const std::string& directory;
  size_t next = 0;  // the next step to carry out
};

void Report(const std::string& message) { std::fprintf(stderr, "kestra: %s\n", message.c_str()); }

// A failed check: tell, save the screen, end the program.
int Fail(Run& run, const std::string& message) {
  Report(message);
  if (std::string error = WriteSnapshot(run.directory, "failure", true); !error.empty()) Report(error);
  else Report(fmt::format("the screen is saved as {}/failure.txt", run.directory));
  KillProgram(run.server);
  return 1;
}

// After the program's end a failed check says how it ended.
std::string EndedNote(const Run& run, bool program_ended) {
  if (!program_ended) return "";
  if (run.server.end_signal != 0)
    return fmt::format(" (the program was killed by signal {}: exit code {})", run.server.end_signal,
                       run.server.exit_status);
  return fmt::format(" (the program has ended with exit code {})", run.server.exit_status);
}

// Carries out one step that gives no key; returns 0, or 1 after a failure.
int CheckStep(Run& run, const ScriptStep& step, bool program_ended) {
  switch (step.kind) {
    case StepKind::kAhead:
      if (!program_ended) run.server.keys.push_back(step.key);
      return 0;
    case StepKind::kExpect:
      if (ScreenShows(step.text)) return 0;
      return Fail(run, fmt::format("script line {}: expected text is not on the screen: \"{}\"{}", step.line,
                                   step.text, EndedNote(run, program_ended)));
    case StepKind::kExpectNot:
      if (!ScreenShows(step.text)) return 0;
      return Fail(run, fmt::format("script line {}: text is on the screen: \"{}\"{}", step.line, step.text,
                                   EndedNote(run, program_ended)));
    case StepKind::kSnap:
      if (std::string error = WriteSnapshot(run.directory, step.text, false); !error.empty())
        return Fail(run, fmt::format("script line {}: {}", step.line, error));
      return 0;
    case StepKind::kEnd:
      if (!program_ended)
        return Fail(run, fmt::format("script line {}: the program has not ended; it waits for a key", step.line));
      if (step.code >= 0 && step.code != run.server.exit_status)
        return Fail(run, fmt::format("script line {}: the program ended with exit code {}, not {}", step.line,
                                     run.server.exit_status, step.code));
      return 0;
    default:
      return 0;
  }
}

void GiveInput(Run& run, const ScriptStep& step) {
  switch (step.kind) {
    case StepKind::kKey:
      run.server.keys.push_back(step.key);
      break;
    case StepKind::kMouseMove:
      AddMouseMotion(run.server, step.dx, step.dy);
      break;
    case StepKind::kMouseClick:
      AddButtonState(run.server, step.buttons);
      AddButtonState(run.server, 0);
      break;
    default:
      break;
  }
}

// The program waits with nothing pending: carry out the steps up to and with
// the next key-giving one that answers the wait.  Keys typed ahead on the way
// answer it by themselves, and the key-giving step is then left for the next
// wait.  Mouse input given to a wait for keys only is applied and dropped,
// and the script goes on.
int AtWait(Run& run) {
  while (run.next < run.steps.size()) {
    const ScriptStep& step = run.steps[run.next];
    if (IsKeyGiving(step.kind)) {
      if (InputPending(run.server)) return 0;
      GiveInput(run, step);
      ++run.next;
      if (InputPending(run.server)) return 0;
      continue;
    }
    ++run.next;
    if (int failed = CheckStep(run, step, false)) return failed;
  }
  if (InputPending(run.server)) return 0;
  return Fail(run, "the script ran out while the program waits for a key");
}

// The program has ended: the remaining checks run on the final screen.
int AtEnd(Run& run) {
  for (; run.next < run.steps.size(); ++run.next) {
    const ScriptStep& step = run.steps[run.next];
    if (IsKeyGiving(step.kind))
      return Fail(run, fmt::format("script line {}: the program has ended (exit code {}) before this input",
                                   step.line, run.server.exit_status));
    if (int failed = CheckStep(run, step, true)) return failed;
  }
  return 0;
}

}  // namespace

int RunHeadless(ConsoleServer& server, const std::vector<ScriptStep>& steps,
                const std::string& snapshot_directory) {
  Run run{server, steps, snapshot_directory};
  while (true) {
    if (server.waiting) {
      if (int failed = AtWait(run)) return failed;
      AnswerWait(server);
      continue;
    }
    if (ProgramEnded(server)) return AtEnd(run);
    // Sounds are counted and not played.
    if (WaitForActivity(server, -1).request) ServeRequest(server, nullptr, nullptr);
  }
}

}  // namespace start
