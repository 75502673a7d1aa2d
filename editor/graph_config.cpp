// The graph configuration screen (F8: ampere scale factor, axis limits, grid,
// I2T check, each slot's colour and hatch) and the one-line diagram screen
// (F2: whether the device legend is drawn and its chain of device types).
// Both edit the drawing in the chain block; the main loop rebuilds the screen
// afterwards.  Rests on the field editor of the screen toolkit.
#include <string>

#include "common/field_editor.h"
#include "common/forms.h"
#include "common/prompts.h"
#include "editor/editor.h"
#include "menu/chain_block.h"

namespace editor {
namespace {

constexpr int kFirstSlotField = 9;  // slot s: colour 9 + 2 (s - 1), hatch the next

float* LimitOfField(project::DrawingRecord& d, int field) {
  switch (field) {
    case 2: return &d.MinCurrent;
    case 3: return &d.MaxCurrent;
    case 4: return &d.MinTime;
    case 5: return &d.MaxTime;
    default: return nullptr;
  }
}

int16_t* WordOfField(project::DrawingRecord& d, int field) {
  if (field == 1) return &d.CurrentMultiplier;
  if (field == 6) return &d.GridDensity;
  if (field == 7) return &d.GridLineStyle;
  if (field >= kFirstSlotField && field < kFirstSlotField + 2 * project::kSlotCount) {
    project::DeviceSlot& slot = d.Slot[(field - kFirstSlotField) / 2];
    return (field - kFirstSlotField) % 2 == 0 ? &slot.ColourIndex : &slot.HatchIndex;
  }
  return nullptr;
}

void ShowConfigField(project::DrawingRecord& d, int field) {
  if (float* limit = LimitOfField(d, field)) common::ShowFieldValue(field, common::FieldNumberText(field, *limit));
  else if (int16_t* word = WordOfField(d, field)) common::ShowFieldValue(field, common::FieldNumberText(field, *word));
  else if (field == 8) common::ShowFieldValue(field, d.I2tCheck == 2 ? "N" : "Y");
}

// The message for settings that cannot be drawn, or "" when they can.
std::string ConfigProblem(const project::DrawingRecord& d) {
  if (d.CurrentMultiplier != 1 && d.CurrentMultiplier != 10 && d.CurrentMultiplier != 100) {
    return "AMPERE SCALE FACTOR MUST BE 1, 10 OR 100.  PRESS ANY KEY: ";
  }
  if (!(d.MinCurrent > 0) || !(d.MaxCurrent > 2 * d.MinCurrent) || !(d.MinTime > 0) || !(d.MaxTime > 2 * d.MinTime)) {
    return "EACH MAXIMUM MUST BE MORE THAN TWICE ITS MINIMUM.  PRESS ANY KEY: ";
  }
  return "";
}

}  // namespace

void ConfigureGraph() {
  menu::ChainBlock& chain = menu::Chain();
  common::ToolkitState& t = chain.Toolkit;
  project::DrawingRecord& d = chain.DrawingBuffer;
  chain.ScreenAction = 1;
  common::LoadForm(kGraphConfigForm);
  for (int f = 1; f <= t.FieldCount; ++f) ShowConfigField(d, f);
  if (t.FieldCount < kFirstSlotField) return;
  for (;;) {
    const int field = t.CurrentField;
    if (float* limit = LimitOfField(d, field)) {
      *limit = common::EditSingleField(field, *limit);
    } else if (int16_t* word = WordOfField(d, field)) {
      *word = static_cast<int16_t>(common::EditIntegerField(field, *word));
    } else if (field == 8) {
      d.I2tCheck = EditYesNoField(field, d.I2tCheck == 2 ? 2 : 1);
    }
    ShowConfigField(d, field);
    if (chain.ScreenAction == common::kExitEsc) {
      const std::string problem = ConfigProblem(d);
      if (problem.empty()) break;
      PromptAndWait(common::kHighlightColour, problem, false);
      chain.ScreenAction = common::kExitMove;
      t.FieldMoveDirection = common::kMoveStay;
    }
    common::WrapFieldNumber();
  }
  ApplyDrawingAxisDefaults();
}

void EditOneLineDiagram() {
  menu::ChainBlock& chain = menu::Chain();
  common::ToolkitState& t = chain.Toolkit;
  project::DrawingRecord& d = chain.DrawingBuffer;
  chain.ScreenAction = 1;
  common::LoadForm(kOneLineForm);
  auto show = [&](int f) {
    if (f == 1) common::ShowFieldValue(1, d.OneLineShown == 1 ? "Y" : "N");
    else if (f >= 2 && f <= 1 + project::kSlotCount) {
      const int type = d.OneLineSequence[f - 2];
      common::ShowFieldValue(f, common::FieldNumberText(f, type));
      common::PrintAtColour(common::kNormalColour, t.FieldRowCode[f] / 10, t.FieldColumn[f] + t.FieldWidth[f] + 2,
                            common::PadToWidth(type == 0 ? "" : DeviceTypeNameOf(type), 20));
    }
  };
  for (int f = 1; f <= t.FieldCount; ++f) show(f);
  if (t.FieldCount < 1 + project::kSlotCount) return;
  for (;;) {
    const int field = t.CurrentField;
    if (field == 1) d.OneLineShown = EditYesNoField(1, d.OneLineShown == 1 ? 1 : 2);
    else if (field <= 1 + project::kSlotCount)
      d.OneLineSequence[field - 2] = static_cast<int16_t>(common::EditIntegerField(field, d.OneLineSequence[field - 2]));
    show(field);
    if (chain.ScreenAction == common::kExitEsc) break;
    common::WrapFieldNumber();
  }
}

}  // namespace editor
