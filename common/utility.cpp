// The display adapter detection and the in-place string sort.
#include "common/utility.h"

#include <algorithm>

namespace common {

// The machine layer emulates a VGA, so the detection needs no video tests.
int DetectDisplayAdapter() { return kAdapterVga; }

void SortStringArray(std::span<std::string> strings) {
  std::sort(strings.begin(), strings.end());
}

}  // namespace common
