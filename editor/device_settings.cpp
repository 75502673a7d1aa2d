// Device settings adjustment (F7): the settings form of the slot's device
// type (form 23 + type), the field-by-field entry of the slot's settings S and
// options O, and for fuses the I2T comparison with the other fuses of the
// drawing, listed in a box that grows by a row per line.  Rests on the field
// editor of the screen toolkit and the conductor gauge table.
#include <algorithm>
#include <cctype>
#include <string>

#include "common/field_editor.h"
#include "common/forms.h"
#include "common/prompts.h"
#include "editor/editor.h"
#include "machine/byte_codec.h"
#include "menu/chain_block.h"

namespace editor {
namespace {

// Lets the user edit the settings of one drawing slot on the form for its device type. A table
// gives, for each type, the slot value behind each form field; FieldText and EditField both work
// from its entries, so display and entry stay in step. Edits go straight into the drawing buffer,
// while the toolkit's ScreenAction and CurrentField tell the loop how a field was left and which
// comes next. When the loop ends, the slot's values are copied to the plot state. The fuse
// comparison is worked out from the drawing alone and drawn once, before editing starts.
constexpr char kSuperTwo = '\xFD';

// A yes/no field is an option number in which 1 means yes. A gauge field is a setting that holds
// the conductor's area, though the user sees and types the gauge name.
enum class Kind { kSetting, kOption, kYesNo, kVoltageScaling, kGauge };
// Voltage scaling has its own member in the slot, so its entries carry index 0, which must not be
// used to reach S or O.
struct SettingField {
  Kind kind;
  int index;  // S or O number, 1-based
};

// The fields of each settings form, in field order (types 1..9).
const std::vector<SettingField>& FieldsOfType(int type) {
  // The place in a row is the field number on the form, so a row and its form must change
  // together. For type 2, field 2 is S number 15, stored in SettingValues[14].
  static const std::vector<SettingField> kTypes[9] = {
      {{Kind::kOption, 1}, {Kind::kSetting, 14}, {Kind::kSetting, 15}, {Kind::kVoltageScaling, 0}},
      {{Kind::kSetting, 14}, {Kind::kSetting, 15}, {Kind::kVoltageScaling, 0}},
      {{Kind::kSetting, 14}, {Kind::kSetting, 2}, {Kind::kSetting, 15}, {Kind::kVoltageScaling, 0}},
      {{Kind::kSetting, 14}, {Kind::kSetting, 13}, {Kind::kSetting, 1}, {Kind::kSetting, 2}, {Kind::kSetting, 3},
       {Kind::kSetting, 4}, {Kind::kYesNo, 1}, {Kind::kSetting, 6}, {Kind::kSetting, 5}, {Kind::kSetting, 15},
       {Kind::kVoltageScaling, 0}},
      {{Kind::kSetting, 1}, {Kind::kSetting, 2}, {Kind::kSetting, 3}, {Kind::kSetting, 4}, {Kind::kSetting, 15},
       {Kind::kVoltageScaling, 0}},
      {{Kind::kYesNo, 1}, {Kind::kYesNo, 2}, {Kind::kSetting, 15}, {Kind::kVoltageScaling, 0}},
      {{Kind::kGauge, 3}, {Kind::kOption, 1}, {Kind::kSetting, 1}, {Kind::kSetting, 2}, {Kind::kOption, 2},
       {Kind::kSetting, 15}, {Kind::kVoltageScaling, 0}},
      {{Kind::kSetting, 1}, {Kind::kSetting, 2}, {Kind::kSetting, 3}, {Kind::kOption, 1}, {Kind::kOption, 2},
       {Kind::kSetting, 15}, {Kind::kVoltageScaling, 0}},
      {{Kind::kSetting, 15}, {Kind::kVoltageScaling, 0}},
  };
  // The type is not checked here; the caller must pass 1 to 9. The table is static, so the
  // returned reference stays valid.
  return kTypes[type - 1];
}

// The table's area is cast to float before the comparison, just as EditField casts the area it
// stores, so an exact match works. An area that is not in the table gives an empty name.
std::string GaugeName(float area) {
  for (const curvedb::ConductorGauge& gauge : curvedb::kConductorGauges) {
    if (static_cast<float>(gauge.circular_mils) == area) return gauge.gauge;
  }
  return "";
}

std::string FieldText(const project::DeviceSlot& slot, int field, const SettingField& entry) {
  switch (entry.kind) {
    case Kind::kSetting: return common::FieldNumberText(field, slot.SettingValues[entry.index - 1]);
    case Kind::kOption: return common::FieldNumberText(field, slot.OptionValues[entry.index - 1]);
    // Any option value other than 1 shows as N.
    case Kind::kYesNo: return slot.OptionValues[entry.index - 1] == 1 ? "Y" : "N";
    case Kind::kVoltageScaling: return slot.VoltageScaling == 1 ? "Y" : "N";
    case Kind::kGauge: return GaugeName(slot.SettingValues[entry.index - 1]);
  }
  return "";
}

// The current-transformer ratio beside the overload relay's primary field.
void ShowRatio(const project::DeviceSlot& slot) {
  const common::ToolkitState& t = menu::Chain().Toolkit;
  // The row code carries the screen row in all but its last decimal digit, so 123 would mean row
  // 12.
  const int row = t.FieldRowCode[2] / 10;
  const int column = t.FieldColumn[2] + t.FieldWidth[2] + 2;
  char text[40];
  // The trailing blanks wipe what is left of a longer ratio: going from 1200 to 50 shortens the
  // text by two characters.
  std::snprintf(text, sizeof text, "(RATIO:%g/5)     ", static_cast<double>(slot.SettingValues[1]));
  common::PrintAtColour(common::kNormalColour, row, column, text);
}

// Stores the entry in the slot at once; how the user left the field is read from ScreenAction
// afterwards.
void EditField(project::DeviceSlot& slot, int field, const SettingField& entry) {
  float* s = slot.SettingValues;
  int16_t* o = slot.OptionValues;
  switch (entry.kind) {
    case Kind::kSetting:
      s[entry.index - 1] = common::EditSingleField(field, s[entry.index - 1]);
      // The adjustable breaker's band pickups follow the chosen pickup.
      if (slot.DeviceType == curvedb::kAdjustableBreaker && entry.index == 2) s[0] = s[2] = s[1];
      break;
    case Kind::kOption:
      o[entry.index - 1] = static_cast<int16_t>(common::EditIntegerField(field, o[entry.index - 1]));
      break;
    case Kind::kYesNo:
      o[entry.index - 1] = EditYesNoField(field, o[entry.index - 1]);
      break;
    case Kind::kVoltageScaling:
      slot.VoltageScaling = EditYesNoField(field, slot.VoltageScaling);
      break;
    case Kind::kGauge: {
      const std::string old = GaugeName(s[entry.index - 1]);
      const std::string name = common::TrimmedText(common::EditTextField(field, old));
      // Only a changed name is looked up. A stored area without a gauge name shows as blank, and
      // leaving it blank keeps that area.
      if (name != old) {
        const int32_t area = curvedb::GaugeArea(name);
        const int exit_code = menu::Chain().ScreenAction;
        menu::Chain().ScreenAction = static_cast<int16_t>(exit_code);
        if (area == 0) {
          // The size stays as it was and the cursor stays for another name.
          PromptAndWait(common::kHighlightColour, "COULD NOT FIND A MATCHING GAUGE.  PRESS ANY KEY: ", false);
          // The exit code is put back after the prompt, because the caller's loop reads it to
          // decide whether to end.
          menu::Chain().ScreenAction = static_cast<int16_t>(exit_code);
          // Only a move is turned into a stay; Esc keeps its code and still leaves the form.
          if (exit_code == common::kExitMove) menu::Chain().Toolkit.FieldMoveDirection = common::kMoveStay;
        } else {
          s[entry.index - 1] = static_cast<float>(area);
        }
      }
      break;
    }
  }
  // Redrawn from the stored value, so a refused gauge name gives way to the old one.
  common::ShowFieldValue(field, FieldText(slot, field, entry));
}

void ShowI2tComparison(int slot) {
  const std::vector<std::string> lines = I2tComparisonLines(menu::Chain().DrawingBuffer, slot);
  // The leading blank puts the corners in columns 2 and 77, with the 74 edge characters in 3 to
  // 76.
  const std::string bottom = std::string(" \xC8") + std::string(74, '\xCD') + "\xBC";
  int row = 7;
  common::PrintAtColour(common::kTitleColour, row, 1, bottom);
  // The sides stand in the columns of the bottom edge's corners (2 and 77),
  // so that the box closes.
  for (const std::string& line : lines) {
    // Each line overwrites the bottom edge drawn before it, and a new edge goes one row lower. Two
    // lines fill rows 7 and 8 and leave the edge on row 9; with no lines it stays on row 7.
    common::PrintAtColour(common::kNormalColour, row, 3, std::string(74, ' '));
    // Cut to 72 characters, the text ends in column 76, just before the right side.
    common::PrintAtColour(common::kInfoColour, row, 5, line.substr(0, 72));
    common::PrintAtColour(common::kTitleColour, row, 2, "\xBA");
    common::PrintAtColour(common::kTitleColour, row, 77, "\xBA");
    ++row;
    common::PrintAtColour(common::kTitleColour, row, 1, bottom);
  }
}

// Zero marks a missing value here. Without these tests a melt value of 0 would be exceeded by any
// clear value and give a false line.
bool FuseComparable(const project::DeviceSlot& slot) {
  return slot.DeviceType == curvedb::kFuse && slot.CurveRecordNumber > 0 && slot.MeltI2t != 0 && slot.ClearI2t != 0 &&
         slot.FuseRating != 0;
}

}  // namespace

std::vector<std::string> I2tComparisonLines(const project::DrawingRecord& drawing, int slot) {
  std::vector<std::string> lines;
  if (slot < 1 || slot > project::kSlotCount) return lines;
  // An I2tCheck of 0 counts as 1, which runs the comparison; 2 gives only the notice, and other
  // values give no lines.
  const int check = drawing.I2tCheck == 0 ? 1 : drawing.I2tCheck;
  if (check == 2) {
    lines.push_back(std::string("I") + kSuperTwo + "T COMPARISON WAS NOT PERFORMED.");
    return lines;
  }
  if (check != 1) return lines;
  const project::DeviceSlot& adjusted = drawing.Slot[slot - 1];
  if (!FuseComparable(adjusted)) return lines;
  for (int other = 1; other <= project::kSlotCount; ++other) {
    if (other == slot) continue;
    const project::DeviceSlot& peer = drawing.Slot[other - 1];
    if (!FuseComparable(peer)) continue;
    // The smaller rating is downstream; on equal ratings the adjusted fuse.
    const bool adjusted_down = adjusted.FuseRating <= peer.FuseRating;
    const project::DeviceSlot& down = adjusted_down ? adjusted : peer;
    const project::DeviceSlot& up = adjusted_down ? peer : adjusted;
    // Equal values are reported too: a downstream clear value of 5000 against an upstream melt
    // value of 5000 gives a line, 4999 does not.
    if (down.ClearI2t >= up.MeltI2t) {
      lines.push_back("DEVICE '" + Trimmed(down.DeviceId) + "' CLEAR I" + kSuperTwo + "T EXCEEDS '" +
                      Trimmed(up.DeviceId) + "' MELT I" + kSuperTwo + "T.");
    }
  }
  return lines;
}

void AdjustDeviceSettings(int slot) {
  if (slot < 1 || slot > project::kSlotCount) return;
  menu::ChainBlock& chain = menu::Chain();
  common::ToolkitState& t = chain.Toolkit;
  project::DeviceSlot& device = chain.DrawingBuffer.Slot[slot - 1];
  // This test also guards the form number and the table lookup below, neither of which checks the
  // type.
  if (device.DeviceType < curvedb::kFuse || device.DeviceType > curvedb::kSpecialDevice) {
    PromptAndWait(common::kHighlightColour, "THIS DEVICE HAS NO SETTINGS TO ADJUST.  PRESS ANY KEY: ", false);
    return;
  }
  // The settings form covers the whole screen; the main loop rebuilds it.
  chain.ScreenAction = 1;
  common::LoadForm(kFirstSettingsForm + device.DeviceType);
  common::PrintAtColour(common::kHighlightColour, 2, 3, "DEVICE #" + std::to_string(slot) + ": " + Trimmed(device.DeviceId) + "  (" +
                                     DeviceTypeNameOf(device.DeviceType) + ")");
  const std::vector<SettingField>& fields = FieldsOfType(device.DeviceType);
  // The smaller count wins, so neither the table nor the loaded form is indexed past its end.
  const int count = std::min<int>(static_cast<int>(fields.size()), t.FieldCount);
  for (int f = 1; f <= count; ++f) common::ShowFieldValue(f, FieldText(device, f, fields[static_cast<size_t>(f - 1)]));
  if (device.DeviceType == curvedb::kOverloadRelay) ShowRatio(device);
  if (device.DeviceType == curvedb::kFuse) ShowI2tComparison(slot);
  // With no fields, the clamp below would get an upper bound under its lower one, which std::clamp
  // does not allow.
  if (count == 0) return;
  for (;;) {
    const int field = std::clamp<int>(t.CurrentField, 1, count);
    EditField(device, field, fields[static_cast<size_t>(field - 1)]);
    // Drawn again after every field, since the edit may have changed S number 2, from which the
    // ratio is made.
    if (device.DeviceType == curvedb::kOverloadRelay) ShowRatio(device);
    // Esc is the only way out and does not undo anything, as the values are already in the drawing
    // buffer.
    if (chain.ScreenAction == common::kExitEsc) break;
    common::WrapFieldNumber();
  }
  // The plot state keeps its own S and O, which would otherwise still hold the values from before
  // the edit.
  std::copy(device.SettingValues, device.SettingValues + project::kSlotValues, chain.Plot.S);
  std::copy(device.OptionValues, device.OptionValues + project::kSlotValues, chain.Plot.O);
}

}  // namespace editor
