// Drawing load, save and defaults: moves the one DrawingRecord the editor
// keeps (the chain block's DrawingBuffer, drawing CurrentDrawing) between the
// open project file (drawing n is record n + 4) and the plot engine's shared
// axis and grid state.  Rests on the project file codec, the file services
// and the prompts of the screen toolkit.
#include <array>
#include <cmath>
#include <string>

#include "common/prompts.h"
#include "editor/editor.h"
#include "machine/machine.h"
#include "menu/chain_block.h"

namespace editor {
namespace {

void WriteDrawing(int number, const project::DrawingRecord& drawing) {
  std::array<uint8_t, project::kProjectRecordLength> bytes{};
  project::EncodeDrawingRecord(drawing, bytes);
  machine::WriteRecord(State().project, number + 4, bytes);
}

}  // namespace

void SaveDrawingRecord() {
  common::PrintCentred(common::kNoticeColour, kMessageRow, "* ONE MOMENT PLEASE, SAVING DATA *");
  WriteDrawing(menu::Chain().Plot.CurrentDrawing, menu::Chain().DrawingBuffer);
  common::ClearScreenLine(kMessageRow);
}

void LoadDrawingRecord() {
  EditorState& state = State();
  menu::ChainBlock& chain = menu::Chain();
  int16_t& current = chain.Plot.CurrentDrawing;
  if (current < 1) current = 1;
  if (current > project::kMaxDrawings) current = project::kMaxDrawings;
  state.DrawingCount = project::DrawingCount(machine::FileLength(state.project));
  // Drawings past the end are written blank first, so the file has no holes.
  for (int n = state.DrawingCount + 1; n <= current; ++n) WriteDrawing(n, InitBlankDrawing(n));
  state.DrawingCount = project::DrawingCount(machine::FileLength(state.project));
  common::PrintCentred(common::kNoticeColour, kMessageRow, "* ONE MOMENT PLEASE, READING DATA *");
  std::array<uint8_t, project::kProjectRecordLength> bytes{};
  machine::ReadRecord(state.project, current + 4, bytes);
  chain.DrawingBuffer = project::DecodeDrawingRecord(bytes);
  ApplyDrawingAxisDefaults();
  common::ClearScreenLine(kMessageRow);
}

void FillDrawingDefaults(project::DrawingRecord& drawing, const common::OptionsRecord& options) {
  if (drawing.MaxTime == 0) drawing.MaxTime = options.AxisMaxTime;
  if (drawing.MinTime == 0) drawing.MinTime = options.AxisMinTime;
  if (drawing.MaxCurrent == 0) drawing.MaxCurrent = options.AxisMaxCurrent;
  if (drawing.MinCurrent == 0) drawing.MinCurrent = options.AxisMinCurrent;
  if (drawing.GridDensity == 0) drawing.GridDensity = options.GridDivisions;
  if (drawing.GridLineStyle == 0) drawing.GridLineStyle = options.GridLineType;
  if (drawing.CurrentMultiplier == 0) drawing.CurrentMultiplier = options.AmpereScaleFactor;
}

void ApplyDrawingAxisDefaults() {
  menu::ChainBlock& chain = menu::Chain();
  project::DrawingRecord& drawing = chain.DrawingBuffer;
  FillDrawingDefaults(drawing, State().options);
  plot::TakeDrawingAxes(drawing);
  plot::ComputeAxisScales();
}

project::DrawingRecord InitBlankDrawing(int drawing_number) { return project::NewDrawingRecord(drawing_number); }

void ShowDrawingCount() {
  std::string text = std::to_string(State().DrawingCount) + " ";
  common::PrintAtColour(common::kNormalColour, 2, 20, text.substr(0, 2));
}

}  // namespace editor
