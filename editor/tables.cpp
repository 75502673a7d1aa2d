// The editor's constant tables and shared state, the text helpers of its
// modules: device type names with the
// empty-slot name, the curve colours and hatch patterns of the ten slots, and
// the device type defaults applied when a device is picked into a slot.
// Rests on the curve database's type names and record layout.
#include <algorithm>
#include <cctype>
#include <string>

#include "common/field_editor.h"
#include "common/prompts.h"

#include "editor/editor.h"
#include "menu/chain_block.h"

namespace editor {

std::string TrimmedField(const char* field, size_t width) {
  std::string text(field, width);
  std::replace(text.begin(), text.end(), '\0', ' ');
  return common::TrimmedText(text);
}

int16_t EditYesNoField(int field, int16_t value) {
  const std::string answer = common::EditTextField(field, value == 1 ? "Y" : "N");
  const char c = answer.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(answer[0])));
  if (c == 'Y') return 1;
  if (c == 'N') return 2;
  common::Beep();
  return value;
}

EditorState& State() {
  static EditorState state;
  return state;
}

std::string DeviceTypeNameOf(int type) {
  const std::string_view name = curvedb::DeviceTypeName(type);
  return name.empty() ? "DEVICE NOT SELECTED" : std::string(name);
}

void BuildCurveColours() {
  // Colour index i of a slot: bright colours that stand out on black, index
  // 0 (no colour chosen) white.
  constexpr int16_t kColours[11] = {15, 14, 12, 10, 11, 13, 9, 15, 6, 3, 5};
  // Hatch index i: none for 0, then ten two-row patterns from light to dense.
  constexpr int16_t kRows[11][2] = {{0, 0},       {0x88, 0x22}, {0x44, 0x11}, {0xAA, 0x00}, {0x00, 0x55},
                                    {0x81, 0x18}, {0x24, 0x42}, {0x11, 0x88}, {0x22, 0x44}, {0x80, 0x08},
                                    {0x55, 0x00}};
  EditorState& state = State();
  for (int i = 0; i < 11; ++i) {
    state.colours[static_cast<size_t>(i)] = kColours[i];
    state.patterns[static_cast<size_t>(i)] = plot::FillPattern{{kRows[i][0], kRows[i][1]}};
  }
}

void ApplyDeviceTypeDefaults(project::DeviceSlot& slot, const curvedb::DeviceRecord& record) {
  float* s = slot.SettingValues;  // s[0] is S1
  int16_t* o = slot.OptionValues;
  auto take_rating = [&] {
    s[12] = static_cast<float>(record.Rating);
    if (s[13] == 0) s[13] = s[12];
  };
  switch (slot.DeviceType) {
    case 1:  // fuse: average curve shown
      o[0] = 1;
      take_rating();
      break;
    case 2:
      take_rating();
      break;
    case 3:  // adjustable breaker: the first pickup setting of the record,
             // used for both the minimum and the maximum band
      take_rating();
      if (s[1] == 0) s[1] = record.CurveCurrent[0][2];
      s[0] = s[2] = s[1];
      break;
    case 4: {  // electronic breaker: each setting at its lowest calibrated value
      take_rating();
      const auto& c = record.CurveCurrent;  // c[point - 1][band - 1]
      s[0] = c[1][0];   // LT pickup
      s[1] = c[10][0];  // LT delay
      s[2] = c[1][1];   // ST pickup
      s[3] = c[10][1];  // ST delay
      s[4] = c[10][2];  // INST pickup
      s[5] = c[1][2];   // I2T delay
      o[0] = 2;         // I2T ramp off
      break;
    }
    case 5:  // overload relay: time dial of the first stored curve
      s[0] = record.CurveTime[0][2];
      break;
    case 7:  // cable: copper, one cable per phase
      o[0] = 1;
      o[1] = 1;
      break;
    case 8:  // motor: full-voltage start
      o[0] = 1;
      o[1] = 1;
      break;
    default:
      break;
  }
}

}  // namespace editor
