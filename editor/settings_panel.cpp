// The settings panel: while the cursor stands on a slot's fields, a framed
// box under the drawing form sums up the slot's settings in the words of its
// device type.  Lines are built as text first (SettingsPanelLines), then
// drawn.  Rests on the slot's settings in the drawing, the device record of
// its curve database (located silently) and the plot engine's drawing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/prompts.h"
#include "editor/editor.h"
#include "machine/machine.h"
#include "menu/chain_block.h"

namespace editor {
namespace {

// Turns one slot's stored numbers into short text lines and paints them in a fixed box at text
// rows 17 to 25. DrawSettingsPanel is the entry: it picks the colour, blanks the box, reads the
// device record through ReadSlotDevice for the two types that need it, and passes everything to
// SettingsPanelLines, which touches neither screen nor disk. Numbers go through FormatUsing, whose
// padded results keep the columns aligned. A record that cannot be read arrives as a null pointer,
// and the lines are built without it.
constexpr char kSuperTwo = '\xFD';  // CP437 superscript 2
constexpr char kCheck = '\xFB';     // CP437 check mark

// The field need not end in a zero byte: exactly width characters are taken and zero bytes become
// blanks. Trailing blanks stay, unlike in TrimmedField.
std::string RecordText(const char* field, size_t width) {
  std::string text(field, width);
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

struct MotorMethod {
  const char* text;
  int inrush[3];  // percent inrush by tap O2 = 1..3
  int tap[3];     // voltage tap by O2 (0: not shown)
};
// A row is found by the method code less one, so the order of the rows matters. In the last row
// the inrush is the square of the tap: 80 % gives 0.80 x 0.80 = 64 %, and 65 % gives 42 %.
constexpr MotorMethod kMotorMethods[6] = {
    {"FULL VOLT", {100, 100, 100}, {0, 0, 0}}, {"WYE/DELTA", {33, 33, 33}, {0, 0, 0}},
    {"PART WIND", {50, 50, 50}, {0, 0, 0}},    {"SERS/PARR", {100, 100, 100}, {0, 0, 0}},
    {"RES/REACT", {80, 65, 50}, {80, 65, 50}}, {"AUTO XFMR", {64, 42, 25}, {80, 65, 50}},
};

std::string Pad(std::string_view text, size_t width) {
  std::string result(text.substr(0, width));
  result.resize(width, ' ');
  return result;
}

std::string Box(bool marked) { return std::string("[") + (marked ? kCheck : ' ') + "]"; }

}  // namespace

// The pattern's length is the width of the result, the characters after its point are the
// decimals, and a comma anywhere in it turns on grouping. "####.###" asks for 3 decimals in 8
// characters. A value that is not finite shows as zero.
std::string FormatUsing(std::string_view pattern, double value) {
  const size_t point = pattern.find('.');
  const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - point - 1);
  const bool commas = pattern.find(',') != std::string_view::npos;
  if (!std::isfinite(value)) value = 0;
  // PRINT USING rounds the number's decimal digits (seven, as a single shows
  // them) half away from zero: 74.5 shows 75, 0.285 with two places 0.29.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6e", value);
  const double scale = std::pow(10.0, decimals);
  const double scaled = std::strtod(buffer, nullptr) * scale;
  // The factor 1 + 1e-10 lifts products that binary arithmetic leaves just under a half: 0.285 x
  // 100 comes out as 28.499999999999996 and would round to 28 without it. The sign is put back
  // afterwards, so -74.5 becomes -75.
  const double rounded = std::copysign(std::floor(std::fabs(scaled) * (1 + 1e-10) + 0.5), scaled);
  // The test for zero drops the sign of a negative zero, so -0.3 without decimals shows 0 and not
  // -0.
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded / scale == 0 ? 0.0 : rounded / scale);
  std::string text = buffer;
  if (commas) {
    const size_t start = text[0] == '-' ? 1 : 0;
    size_t end = text.find('.');
    if (end == std::string::npos) end = text.size();
    // Commas go in from the right, so that the positions still to come do not shift: 1234567
    // becomes 1234,567 and then 1,234,567. Counting from start keeps a comma from following the
    // minus sign of -123.
    for (size_t i = end; i > start + 3; i -= 3) text.insert(i - 3, ",");
  }
  // A number too wide for the pattern is shown whole behind a percent sign: 123456 under "##,###"
  // gives "%123,456", eight characters instead of six.
  if (text.size() > pattern.size()) return "%" + text;
  return std::string(pattern.size() - text.size(), ' ') + text;
}

// On any failure the result is false and the caller's record is left as it was.
bool ReadSlotDevice(const project::DeviceSlot& slot, curvedb::DeviceRecord& record) {
  if (slot.CurveRecordNumber <= 0) return false;
  const std::string base = Trimmed(slot.CurveFileName);
  if (base.empty()) return false;
  const std::string path = common::LocateMissingFile(base + ".CRV", 2);
  if (path.empty()) return false;
  machine::RecordFile file;
  if (machine::TryOpenExistingRecordFile(path, curvedb::kCurveRecordLength, file) != 0) return false;
  bool read = false;
  // Record numbers count from 1. The whole-number division ignores a partial record at the end of
  // the file, so a number beyond the last whole record is not read.
  if (machine::FileLength(file) / curvedb::kCurveRecordLength >= slot.CurveRecordNumber) {
    std::array<uint8_t, curvedb::kCurveRecordLength> bytes{};
    if (machine::TryReadRecord(file, slot.CurveRecordNumber, bytes) == 0) {
      record = curvedb::DecodeDeviceRecord(bytes);
      read = true;
    }
  }
  machine::CloseRecordFile(file);
  return read;
}

std::vector<std::string> SettingsPanelLines(const project::DeviceSlot& slot, const project::DrawingRecord& drawing,
                                            const curvedb::DeviceRecord* record) {
  std::vector<std::string> lines;
  // What an index means depends on the device type: s[0] is the time dial of an overload relay,
  // the full load amps of a motor and the operating temperature of a cable.
  const float* s = slot.SettingValues;
  const int16_t* o = slot.OptionValues;
  const std::string trip = "Trip Rating:    " + FormatUsing("##,###", s[13]) + " A";
  switch (slot.DeviceType) {
    case curvedb::kFuse:
      lines.push_back(o[0] == 1 ? "Display Average Curve" : "Display MinMelt+Tot Clear");
      lines.push_back(trip);
      if (drawing.I2tCheck == 1) {
        lines.push_back(std::string("Compare I") + kSuperTwo + "T Values");
        lines.push_back(std::string("MeltI") + kSuperTwo + "T: " + FormatUsing("######.###", slot.MeltI2t) + " x10^3");
        lines.push_back(std::string("ClearI") + kSuperTwo + "T:" + FormatUsing("######.###", slot.ClearI2t) + " x10^3");
      }
      break;
    case curvedb::kFixedBreaker:
      lines.push_back(trip);
      break;
    case curvedb::kAdjustableBreaker:
      lines.push_back(trip);
      lines.push_back("Pickup:      " + FormatUsing("#,###.###", s[1]) + " A");
      break;
    case curvedb::kElectronicBreaker:
      lines.push_back("TRIP: " + FormatUsing("#####", s[13]) + "   FRAME: " + FormatUsing("#####", s[12]));
      lines.push_back("LT:  " + FormatUsing("####.###", s[0]) + " A " + FormatUsing("####.###", s[1]) + " S");
      lines.push_back("ST:  " + FormatUsing("####.###", s[2]) + " A " + FormatUsing("####.###", s[3]) + " S");
      if (o[0] == 1) lines.push_back("I2T: " + FormatUsing("####.###", s[5]) + " A");
      lines.push_back("INST:" + FormatUsing("####.###", s[4]) + " A");
      break;
    case curvedb::kOverloadRelay:
      lines.push_back("Inst Pickup:    " + FormatUsing("###.##", s[3]) + " A");
      lines.push_back("Time Dial:        " + FormatUsing("##.#", s[0]) + " S");
      lines.push_back("Xfmr Ratio:      " + FormatUsing("#,###", s[1]) + "/5");
      lines.push_back("Xfmr Tap:         " + FormatUsing("##.#", s[2]) + "  ");
      break;
    case curvedb::kTransformerDamage: {
      static const char* kConnections[4] = {"    WYE/WYE", "  WYE/DELTA", "  DELTA/WYE", "DELTA/DELTA"};
      // Rating, impedance and connection come from the device record, the two check marks below
      // from the slot's own options. Without a record the figures show as zero and the connection
      // as 11 blanks.
      const float kva = record ? record->Settings[0] : 0.0f;
      const float impedance = record ? record->Settings[2] : 0.0f;
      const int code = record ? record->Options[0] : 0;
      lines.push_back("Xfmr Rating:   " + FormatUsing("###,###", kva) + " KVA");
      lines.push_back("Impedance:       " + FormatUsing("##.##", impedance) + " %");
      lines.push_back("Connections: " + Pad(code >= 1 && code <= 4 ? kConnections[code - 1] : "", 11));
      lines.push_back(Box(o[0] == 1) + " ANSI Pt.  " + Box(o[1] == 1) + " Inrush");
      break;
    }
    case curvedb::kCableDamage: {
      std::string first;
      for (const curvedb::ConductorGauge& gauge : curvedb::kConductorGauges) {
        // The match is exact, so a gauge name appears only when the stored area equals a table
        // entry as a float. Any other area shows the metal alone.
        if (static_cast<float>(gauge.circular_mils) == s[2]) {
          first = std::string(gauge.gauge) + " ";
          break;
        }
      }
      lines.push_back(first + (o[0] == 1 ? "Copper" : "Aluminum"));
      lines.push_back("Cable Area:    " + FormatUsing("###,###", s[2]) + " MCM");
      lines.push_back("Cont Oper Temp:    " + FormatUsing("###", s[0]) + " C");
      lines.push_back("Insul Dmg Temp:    " + FormatUsing("###", s[1]) + " C");
      lines.push_back("Cables/Phase:      " + FormatUsing("###", o[1]) + "  ");
      break;
    }
    case curvedb::kMotorStarting: {
      // A code outside 1 to 6 gives no method and an O2 outside 1 to 3 no tap, so that the tables
      // are not read past their ends; the lines then show blanks or zero.
      const MotorMethod* method = o[0] >= 1 && o[0] <= 6 ? &kMotorMethods[o[0] - 1] : nullptr;
      const int tap = o[1] >= 1 && o[1] <= 3 ? o[1] - 1 : -1;
      lines.push_back("Full Load Amps: " + FormatUsing("###.##", s[0]) + " A");
      lines.push_back("Inrush Mult.:    " + FormatUsing("##.##", s[1]));
      lines.push_back("Startup:" + FormatUsing("###.#", s[2]) + "S  " + Pad(method ? method->text : "", 9));
      // Only the tapped starters (O1 > 4) have a voltage tap; the other
      // methods start at a fixed percentage whatever O2 holds.
      const int pick = o[0] > 4 ? tap : 0;
      if (o[0] > 4) {
        // Method 6 with O2 = 2 gives index 1: voltage tap 65 %, inrush 42 %. Method 2 uses index 0
        // whatever O2 is, showing 33 % and no voltage line.
        const int voltage = method && pick >= 0 ? method->tap[pick] : 0;
        lines.push_back("Voltage Tap:       " + FormatUsing("###", voltage) + " %");
      }
      const int inrush = method && pick >= 0 ? method->inrush[pick] : 0;
      lines.push_back("Percent Inrush:    " + FormatUsing("###", inrush) + " %");
      break;
    }
    case curvedb::kSpecialDevice:
      if (record) {
        lines.push_back(RecordText(record->Text1, sizeof record->Text1));
        lines.push_back(RecordText(record->Text2, sizeof record->Text2));
      }
      break;
    default:
      break;
  }
  // The fault current is kept at index 14 for every type in this range, and zero means that none
  // is shown.
  if (slot.DeviceType >= curvedb::kFuse && slot.DeviceType <= curvedb::kSpecialDevice && s[14] != 0) {
    lines.push_back("Fault Current:  " + FormatUsing("######", s[14]) + " A");
  }
  return lines;
}

void DrawSettingsPanel(int slot) {
  if (slot < 1 || slot > project::kSlotCount) return;
  const menu::ChainBlock& chain = menu::Chain();
  const project::DeviceSlot& device = chain.DrawingBuffer.Slot[slot - 1];
  const EditorState& state = State();
  // BuildCurveColours fills eleven entries, 0 to 10; an index outside them falls back to entry 0.
  const int index = device.ColourIndex >= 0 && device.ColourIndex <= 10 ? device.ColourIndex : 0;
  const int colour = state.colours[static_cast<size_t>(index)];
  const int x0 = TextColumnToPixelX(2), y0 = TextRowToPixelY(17);
  const int x1 = TextColumnToPixelX(29), y1 = TextRowToPixelY(25);
  machine::DrawRectangle(x0, y0, x1, y1, 0, true);
  machine::DrawRectangle(x0, y0, x1, y1, colour, false);
  // Blank the text shadow of the panel too, so old lines do not linger.
  for (int row = 17; row <= 25; ++row) plot::PrintAtCell(0, row - 1, 1, std::string(28, ' '));
  machine::DrawRectangle(x0, y0, x1, y1, 0, true);
  machine::DrawRectangle(x0, y0, x1, y1, colour, false);
  plot::PrintAtCell(colour, 16, 2, "SETTINGS FOR DEVICE #" + std::to_string(slot));
  // A slot without a curve record counts as type 0 whatever type it still holds, so only the
  // heading and the type name are drawn.
  const int type = device.CurveRecordNumber > 0 ? device.DeviceType : 0;
  plot::PrintAtCell(colour, 17, 2, DeviceTypeNameOf(type));
  if (type == 0) return;
  curvedb::DeviceRecord record{};
  const bool have_record =
      (type == curvedb::kTransformerDamage || type == curvedb::kSpecialDevice) && ReadSlotDevice(device, record);
  const std::vector<std::string> lines = SettingsPanelLines(device, chain.DrawingBuffer, have_record ? &record : nullptr);
  // Seven lines fill cell rows 18 to 24, the last rows of the box. The longest list built above
  // has six, so an eighth would be dropped without notice.
  for (size_t i = 0; i < lines.size() && i < 7; ++i) {
    plot::PrintAtCell(colour, 18 + static_cast<int>(i), 2, lines[i].substr(0, 27));
  }
}

}  // namespace editor
