// Fuzz target: the PCX reader on any bytes, drawing into the video memory of
// display type 18.  Each input is read as a whole file, and once more padded
// with zeros to past the trailer position and marked as PCX in its first
// three bytes, so that short inputs and any header reach the decoder too.  The reader must stay inside its buffers (the sanitizers
// watch) and inside the pixel array: the memory behind it must stay as it was.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "machine/machine.h"
#include "picture/display.h"
#include "picture/pcx.h"

namespace {

void CheckScreen() {
  const machine::VideoState& video = machine::Memory().video;
  static const uint8_t zeros[sizeof video.text_shadow] = {};
  if (std::memcmp(video.text_shadow, zeros, sizeof zeros) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    machine::ResetMemoryForTesting();
    picture::ResetDisplayState();
    picture::SelectDisplayType(18, 0, 0);
    return true;
  }();
  (void)ready;
  picture::ShowPcxBytes({data, size});
  CheckScreen();
  std::vector<uint8_t> padded(data, data + size);
  padded.resize(std::max<size_t>(size, picture::kPcxHeaderBytes + picture::kPcxTrailerBytes), 0);
  padded[0] = 0x0A;  // manufacturer, version 5, run-length encoding
  padded[1] = 5;
  padded[2] = 1;
  picture::ShowPcxBytes(padded);
  CheckScreen();
  return 0;
}
