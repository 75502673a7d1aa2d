// Second program of the hand-over test: marks that it ran and hands over to
// the third one, named in lower case as a DOS user might type it.
#include "machine/machine.h"
#include "tests/machine/chain_pattern.h"

int main() {
  if (machine::Memory().video.text[kestra_test::kTraceCellA] != 'A') return 4;
  machine::Memory().video.text[kestra_test::kTraceCellB] = 'B';
  try {
    machine::HandOverTo("t:\\handc.exe");
  } catch (const machine::RunTimeFailure& failure) {
    return failure.number;
  }
}
