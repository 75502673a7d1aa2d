// KESTRAF: the project file utility.  The launch check, then the utility's
// main procedure under the run-time error screen.
#include "common/runtime_error.h"
#include "fileutil/file_utility.h"
#include "menu/chain_block.h"

int main() {
  return common::RunMenuProgram([] {
    menu::CheckLaunched();
    fileutil::FileUtilityMain();
  });
}
