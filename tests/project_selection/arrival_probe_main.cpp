// A stand-in for the program that project selection and the file utility
// hand over to: the screen tests place it as "KESTRA1.EXE" on drive C:,
// where the hand-over finds it first.  It shows the project members that
// arrived in the chain block, waits for a key and ends.
#include <string>

#include "common/runtime_error.h"
#include "machine/machine.h"
#include "menu/chain_block.h"
#include "project/file_picker.h"

int main() {
  return common::RunMenuProgram([] {
    menu::CheckLaunched();
    const menu::ChainBlock& chain = menu::Chain();
    machine::ClearScreen();
    machine::Locate(12, 1);
    machine::Print("ARRIVED " + chain.ProjectPath.str() + " " + chain.ProjectFileName.str() + " " +
                   chain.ProjectDirectoryPart.str() + " FLAG " + std::to_string(chain.ChangeProjectFlag) +
                   " PRODUCT " + chain.ProductWord.str());
    project::ReadKeyUpper();
  });
}
