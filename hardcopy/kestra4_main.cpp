// KESTRA4: the hardcopy program.
#include "common/runtime_error.h"
#include "menu/chain_block.h"

int main() {
  return common::RunMenuProgram([] { menu::CheckLaunched(); });
}
