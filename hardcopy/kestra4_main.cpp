// KESTRA4: the hardcopy program (hardcopy.h).
#include "common/runtime_error.h"
#include "hardcopy/hardcopy.h"
#include "menu/chain_block.h"

int main() {
  return common::RunMenuProgram([] {
    menu::CheckLaunched();
    hardcopy::HardcopyMain();
  });
}
