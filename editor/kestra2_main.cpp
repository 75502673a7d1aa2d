// KESTRA2: the drawing and device editor.
#include "common/runtime_error.h"
#include "editor/editor.h"
#include "menu/chain_block.h"

int main() {
  return common::RunMenuProgram([] {
    menu::CheckLaunched();
    editor::RunEditor();
  });
}
