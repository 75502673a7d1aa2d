// KESTRA1: the master menu program.
#include "common/runtime_error.h"
#include "menu/chain_block.h"

int main() {
  return common::RunMenuProgram([] { menu::CheckLaunched(); });
}
