// A stand-in for the program that project selection and the file utility
// hand over to: the screen tests place it as "KESTRA1.EXE" on drive C:,
// where the hand-over finds it first.  It shows the project members that
// arrived in the chain block and whether the suite's lock on the project
// file came along through the hand-over ("PROJECT LOCK HELD": the descriptor
// arrived open and a fresh open of the file cannot lock it), waits for a key
// and ends.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "common/runtime_error.h"
#include "machine/machine.h"
#include "menu/chain_block.h"
#include "project/file_picker.h"

namespace {

bool ProjectLockHeld(const std::string& project_path) {
  const int held = machine::Memory().dos.suite_lock_fd;
  if (held <= STDERR_FILENO || fcntl(held, F_GETFD) < 0) return false;
  const machine::HostPath path = machine::ResolveDosPath(project_path + ".KPJ");
  const int fd = open(path.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool locked_elsewhere = flock(fd, LOCK_EX | LOCK_NB) != 0;
  close(fd);
  return locked_elsewhere;
}

}  // namespace

int main() {
  return common::RunMenuProgram([] {
    menu::CheckLaunched();
    const menu::ChainBlock& chain = menu::Chain();
    machine::ClearScreen();
    machine::Locate(12, 1);
    machine::Print("ARRIVED " + chain.ProjectPath.str() + " " + chain.ProjectFileName.str() + " " +
                   chain.ProjectDirectoryPart.str() + " FLAG " + std::to_string(chain.ChangeProjectFlag) +
                   " PRODUCT " + chain.ProductWord.str());
    machine::Locate(13, 1);
    machine::Print(ProjectLockHeld(chain.ProjectPath.str()) ? "PROJECT LOCK HELD" : "PROJECT LOCK NONE");
    project::ReadKeyUpper();
  });
}
