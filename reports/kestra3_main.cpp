// KESTRA3: the report program.
#include "common/runtime_error.h"
#include "menu/chain_block.h"

int main() {
  return common::RunMenuProgram([] { menu::CheckLaunched(); });
}
