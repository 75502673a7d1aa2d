// The probe program's screens (see probe_screens.h).
#include "probe_screens.h"

#include "machine/machine.h"

namespace start_test {

// Draws two fixed screens purely through machine calls, so that different processes running the
// same function can compare results.
void DrawGraphicsPattern() {
  machine::SetVideoMode(machine::kModeGraphics);
  for (int y = 0; y < machine::kGraphicsHeight; ++y)
    for (int x = 0; x < machine::kGraphicsWidth; ++x) machine::SetPixel(x, y, (x / 40 + y / 60) % 16);
  machine::SetTextForeground(15);
  machine::Locate(3, 5);
  machine::Print("PATTERN");
}

// Sets no video mode, so text mode must already be current.
void DrawTextPattern() {
  for (int row = 0; row < machine::kTextRows; ++row)
    for (int column = 0; column < machine::kTextColumns; ++column) {
      const int i = row * machine::kTextColumns + column;
      // The modulo keeps attributes below 128: cell 19 gets 133 % 128 = 5.
      machine::PutCell(row, column, static_cast<uint8_t>(i % 256), static_cast<uint8_t>((i * 7) % 128));
    }
  machine::Locate(12, 40);
  machine::ShowCursor(true);
}

}  // namespace start_test
