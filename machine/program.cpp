// Programs: hand-over, child programs and ending a program.
#include "machine/program.h"

#include <cstdio>
#include <cstdlib>

namespace machine {

void EndProgram(int exit_code) {
  std::fflush(nullptr);
  std::exit(exit_code);
}

}  // namespace machine
