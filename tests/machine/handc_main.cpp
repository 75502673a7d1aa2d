// Last program of the hand-over test: exits 0 when both earlier programs ran
// and the chain block still holds the pattern byte for byte; 3 and the
// offset of the first difference on standard error when it does not.
#include <cstdio>

#include "machine/machine.h"
#include "menu/chain_block.h"
#include "tests/machine/chain_pattern.h"

int main() {
  const machine::VideoState& video = machine::Memory().video;
  if (video.text[kestra_test::kTraceCellA] != 'A' || video.text[kestra_test::kTraceCellB] != 'B') return 4;
  long mismatch = kestra_test::FirstPatternMismatch(menu::Chain());
  if (mismatch >= 0) {
    std::fprintf(stderr, "chain block differs at offset %ld\n", mismatch);
    return 3;
  }
  return 0;
}
