// Child program of the child-program test: marks that it ran in the shared
// memory, records its argument count and exits with the code its first
// argument names.
#include <cstdlib>

#include "machine/machine.h"
#include "tests/machine/chain_pattern.h"

int main(int argc, char** argv) {
  machine::Memory().video.text[kestra_test::kTraceCellChild] = 'K';
  machine::Memory().video.text[kestra_test::kTraceCellArguments] = static_cast<uint8_t>(argc);
  return argc > 1 ? std::atoi(argv[1]) : 0;
}
