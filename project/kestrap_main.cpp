// KESTRAP: project selection.  The launch check, then the main loop with
// run-time errors going to the program's own fatal-error exit.
#include "common/runtime_error.h"
#include "menu/chain_block.h"
#include "project/project_selection.h"

int main() {
  return common::RunMenuProgram(
      [] {
        menu::CheckLaunched();
        project::ProjectSelectionMain();
      },
      [](int number) { project::ProjectSelectionFatalError(number); });
}
