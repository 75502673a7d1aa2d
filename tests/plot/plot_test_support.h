// Shared fixture of the plot engine tests: a fresh machine in graphics mode
// with the editor's plot window and the default axes, pixel counting, and PNG
// snapshots of the screen as test artefacts.
#pragma once

#include <string>

#include "menu/chain_block.h"
#include "plot/plot.h"

namespace plot_test {

// Fresh shared memory, graphics mode, screen-mode variable 12, the editor's
// window (365, 10, 806, 557), default axes, density 2, style 3, multiplier 1.
void ResetEngine();
// Sets the plot window and recomputes nothing else.
void SetWindow(int x0, int y0, int height, int width);
void SetAxes(float min_current, float max_current, float min_time, float max_time);
// Pixels of a colour in the inclusive screen rectangle.
int CountColour(int x0, int y0, int x1, int y1, int colour);
// Writes the screen as NAME.png into the artefact directory.
void Snapshot(const std::string& name);
// Text of the graphics screen's text cell row (0-based), 80 characters.
std::string ScreenRow(int row);

}  // namespace plot_test
