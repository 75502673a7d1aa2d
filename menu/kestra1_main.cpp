// KESTRA1: the master menu program.
#include "common/runtime_error.h"
#include "menu/chain_block.h"
#include "menu/master_menu.h"

int main() {
  // The key codes come first, before the start check (which may end here).
  menu::SetKeyCodes();
  return common::RunMenuProgram([] {
    menu::CheckLaunched();
    menu::MasterMenuMain();
  });
}
