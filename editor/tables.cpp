// The editor's constant tables and shared state, the text helpers of its
// modules: device type names with the
// empty-slot name, and the curve colours and hatch patterns of the ten slots.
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

}  // namespace editor
