// The screens the probe program draws, shared with the tests that compare
// them with what the host shows.
#pragma once

namespace start_test {

// Graphics mode: colour stripes and the text "PATTERN" at row 3, column 5.
void DrawGraphicsPattern();
// Text mode: every character and many attributes, the cursor shown at row 12,
// column 40.
void DrawTextPattern();

}  // namespace start_test
