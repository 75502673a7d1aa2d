// KESTRA3: the report program.  The launch check, then the report run and
// the hand-over, with run-time errors going to the run-time error screen.
#include "common/runtime_error.h"
#include "menu/chain_block.h"
#include "reports/report_run.h"

int main() {
  return common::RunMenuProgram([] {
    menu::CheckLaunched();
    reports::ReportProgramMain();
  });
}
