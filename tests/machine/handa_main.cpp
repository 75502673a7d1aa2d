// First program of the hand-over test: marks that it ran and hands over to
// the second one, found on drive T: as a DOS program file.
#include "machine/machine.h"
#include "tests/machine/chain_pattern.h"

int main() {
  machine::Memory().video.text[kestra_test::kTraceCellA] = 'A';
  try {
    machine::HandOverTo("T:\\HANDB.EXE");
  } catch (const machine::RunTimeFailure& failure) {
    return failure.number;
  }
}
