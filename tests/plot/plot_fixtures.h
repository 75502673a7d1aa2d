// Device records with known values, one per device type, and the slot
// settings that go with them; and a curve database holding them in a
// temporary directory mapped as drive C.  Shared by the plot engine's tests
// and its benchmark.
#pragma once

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "curvedb/curve_file.h"
#include "machine/machine.h"
#include "menu/chain_block.h"
#include "plot/plot.h"
#include "tests/support/test_directory.h"

namespace plot_fixture {

inline void SetText(char* field, size_t width, const std::string& text) {
  std::memset(field, ' ', width);
  std::memcpy(field, text.data(), std::min(width, text.size()));
}

inline curvedb::DeviceRecord BlankRecord(int type) {
  curvedb::DeviceRecord record{};
  record.DeviceType = static_cast<int16_t>(type);
  SetText(record.Model, sizeof record.Model, "MODEL-" + std::to_string(type));
  SetText(record.Manufacturer, sizeof record.Manufacturer, "TEST");
  record.Voltage = 480.0f;
  return record;
}

inline void SetPoint(curvedb::DeviceRecord& record, int band, int point, float current, float time) {
  record.CurveCurrent[point - 1][band - 1] = current;
  record.CurveTime[point - 1][band - 1] = time;
}

// A stored curve of six points (types 1, 2, 9): band 1 minimum melt, band 2
// total clear at 1.3 times its currents, band 3 average at 1.15 times.
inline curvedb::DeviceRecord StoredCurveRecord(int type, float rating) {
  curvedb::DeviceRecord record = BlankRecord(type);
  record.Rating = static_cast<int16_t>(rating);
  static constexpr float kMultiple[6] = {1.5f, 2.0f, 3.0f, 6.0f, 15.0f, 40.0f};
  static constexpr float kTime[6] = {600.0f, 100.0f, 20.0f, 1.0f, 0.1f, 0.01f};
  for (int p = 1; p <= 6; ++p) {
    SetPoint(record, 1, p, rating * kMultiple[p - 1], kTime[p - 1]);
    SetPoint(record, 2, p, rating * kMultiple[p - 1] * 1.3f, kTime[p - 1]);
    SetPoint(record, 3, p, rating * kMultiple[p - 1] * 1.15f, kTime[p - 1]);
  }
  return record;
}

// An adjustable breaker: ten thermal points below 1000 A, magnetic points
// from 800 A up (band 2 at 1.2 times the currents).
inline curvedb::DeviceRecord AdjustableBreakerRecord() {
  curvedb::DeviceRecord record = BlankRecord(3);
  record.Rating = 100;
  static constexpr float kThermal[10][2] = {{100, 1000}, {150, 300}, {200, 100}, {300, 30}, {400, 15},
                                            {500, 10},   {600, 8},   {700, 7},   {800, 6.5f}, {900, 6}};
  static constexpr float kMagnetic[10][2] = {{800, 5},     {1200, 0.05f}, {2000, 0.03f}, {3000, 0.02f},
                                             {4000, 0.018f}, {5000, 0.016f}, {6000, 0.015f}, {8000, 0.014f},
                                             {10000, 0.013f}, {20000, 0.012f}};
  for (int p = 1; p <= 10; ++p) {
    for (int band = 1; band <= 2; ++band) {
      const float scale = band == 1 ? 1.0f : 1.2f;
      SetPoint(record, band, p, kThermal[p - 1][0] * scale, kThermal[p - 1][1]);
      SetPoint(record, band, p + 10, kMagnetic[p - 1][0] * scale, kMagnetic[p - 1][1]);
    }
  }
  return record;
}

inline void SetCells(curvedb::DeviceRecord& record, int band, int first, std::initializer_list<float> cells) {
  int p = first;
  for (float cell : cells) record.CurveCurrent[(p++) - 1][band - 1] = cell;
}

// An electronic trip unit: each group is min / setting / max at the lowest
// setting, then at the highest.
inline curvedb::DeviceRecord ElectronicBreakerRecord() {
  curvedb::DeviceRecord record = BlankRecord(4);
  record.Rating = 800;
  SetCells(record, 1, 1, {360, 400, 440, 720, 800, 880});      // LT pickup
  SetCells(record, 1, 10, {1.5f, 2, 2.5f, 15, 20, 25, -2});    // LT delay, nLT
  SetCells(record, 2, 1, {1080, 1200, 1320, 4320, 4800, 5280});  // ST pickup
  SetCells(record, 2, 10, {0.07f, 0.1f, 0.15f, 0.4f, 0.5f, 0.6f});  // ST delay
  SetCells(record, 3, 1, {0.08f, 0.1f, 0.12f, 0.4f, 0.5f, 0.6f, -2});  // I2T delay, nI2
  SetCells(record, 3, 10, {3600, 4000, 4400, 10800, 12000, 13200, 0.05f, 50000});  // INST, Tc, Imax
  return record;
}

// An overload relay: multiples 1.5 .. 20 and three dial curves (1, 2, 4).
inline curvedb::DeviceRecord OverloadRelayRecord() {
  curvedb::DeviceRecord record = BlankRecord(5);
  static constexpr float kMultiples[10] = {1.5f, 2, 3, 4, 5, 6, 8, 10, 15, 20};
  for (int p = 0; p < 10; ++p) record.Settings[p] = kMultiples[p];
  static constexpr float kDial1[10] = {20, 10, 5, 3, 2.2f, 1.8f, 1.4f, 1.2f, 1.0f, 0.9f};
  for (int p = 1; p <= 10; ++p) {
    record.CurveTime[p - 1][0] = kDial1[p - 1];             // curve 1
    record.CurveCurrent[p - 1][0] = kDial1[p - 1] * 2.0f;   // curve 2
    record.CurveTime[p - 1][1] = kDial1[p - 1] * 4.0f;      // curve 3
  }
  record.CurveTime[0][2] = 1.0f;
  record.CurveTime[1][2] = 2.0f;
  record.CurveTime[2][2] = 4.0f;
  return record;
}

inline curvedb::DeviceRecord TransformerRecord(float kva, float volts, float impedance, int connection) {
  curvedb::DeviceRecord record = BlankRecord(6);
  record.Voltage = volts;
  record.Settings[0] = kva;
  record.Settings[1] = 8.0f;  // inrush factor
  record.Settings[2] = impedance;
  record.Options[0] = static_cast<int16_t>(connection);
  return record;
}

// Slot settings and options that go with each fixture type.
struct SlotSettings {
  float S[15];
  int16_t O[15];
};

inline SlotSettings SettingsFor(int type) {
  SlotSettings s{};
  switch (type) {
    case 1: s.S[12] = 100; s.O[0] = 2; break;         // fuse 100 A, bands 1 and 2
    case 2: s.S[12] = 200; break;
    case 3: s.S[0] = 1000; s.S[1] = 1000; s.S[2] = 1200; s.S[12] = 100; break;
    case 4: s.S[0] = 600; s.S[1] = 10; s.S[2] = 2400; s.S[3] = 0.3f; s.S[4] = 8000; s.S[5] = 0.5f;
            s.S[12] = 800; s.S[13] = 800; s.O[0] = 1; break;
    case 5: s.S[0] = 3; s.S[1] = 400; s.S[2] = 5; s.S[3] = 36; break;
    case 6: s.O[0] = 1; s.O[1] = 1; break;
    case 7: s.S[0] = 75; s.S[1] = 150; s.S[2] = 500000; s.O[0] = 1; s.O[1] = 1; break;
    case 8: s.S[0] = 100; s.S[1] = 6; s.S[2] = 5; s.O[0] = 1; break;
    default: break;
  }
  return s;
}

// A trip unit in multiples of its pickup, the same at every setting: band 1
// takes the values given, band 2 1.2 times them (Tc and Imax alike).
struct RampUnit {
  float st_delay, i2t_delay, n_i2, inst;
};
inline curvedb::DeviceRecord RampUnitRecord(const RampUnit& u) {
  curvedb::DeviceRecord record = BlankRecord(4);
  record.Rating = 1;
  auto group = [&](int band, int first, float value) {
    SetCells(record, band, first, {value, 1, value * 1.2f, value, 2, value * 1.2f});
  };
  group(1, 1, 1.0f);          // LT pickup
  group(1, 10, 10.0f);        // LT delay
  record.CurveCurrent[15][0] = -2;  // nLT
  group(2, 1, 3.0f);          // ST pickup
  group(2, 10, u.st_delay);   // ST delay
  group(3, 1, u.i2t_delay);   // I2T delay
  record.CurveCurrent[6][2] = u.n_i2;
  group(3, 10, u.inst);       // INST pickup
  record.CurveCurrent[15][2] = 0.05f;  // Tc
  record.CurveCurrent[16][2] = 50;     // Imax
  return record;
}

// The slot settings of the ramp unit: every setting at its lowest value, the
// ramp on, rating factor 1.
inline SlotSettings RampUnitSettings() {
  SlotSettings s{};
  for (int i = 0; i < 6; ++i) s.S[i] = 1;
  s.S[12] = 1;
  s.O[0] = 1;
  return s;
}

// The fixture record of a type, as the curve database holds it.
inline curvedb::DeviceRecord RecordFor(int type) {
  switch (type) {
    case 1: return StoredCurveRecord(1, 100);
    case 2: return StoredCurveRecord(2, 200);
    case 3: return AdjustableBreakerRecord();
    case 4: return ElectronicBreakerRecord();
    case 5: return OverloadRelayRecord();
    case 6: return TransformerRecord(1000, 480, 5.75f, 1);
    case 9: return StoredCurveRecord(9, 30);
    default: return BlankRecord(type);  // cable and motor are built from settings
  }
}

// A temporary directory mapped as drive C (the current drive) holding the
// curve database "FIXTURE.CRV" with the fixture of type t at record 3 + t.
struct FixtureDatabase {
  kestra_test::TestDirectory directory{"kestra-plot"};
  FixtureDatabase() {
    machine::MapDrive('C', directory.path.string());
    machine::SetCurrentDrive(2);
    curvedb::CreateCurveDatabase("C:\\FIXTURE.CRV");
    for (int type = 1; type <= 9; ++type) Write(3 + type, RecordFor(type));
  }
  void Write(int record_number, const curvedb::DeviceRecord& record) const {
    uint8_t bytes[curvedb::kCurveRecordLength];
    curvedb::EncodeDeviceRecord(record, bytes);
    machine::RecordFile file = machine::OpenRecordFile("C:\\FIXTURE.CRV", curvedb::kCurveRecordLength);
    machine::WriteRecord(file, record_number, bytes);
    machine::CloseRecordFile(file);
  }
};

// Fills slot s (0..9) of the drawing buffer with the fixture device of a type.
inline void FillSlot(int s, int type, int colour_index, const std::string& file = "FIXTURE") {
  project::DeviceSlot& slot = menu::Chain().DrawingBuffer.Slot[s];
  SetText(slot.CurveFileName, sizeof slot.CurveFileName, file);
  SetText(slot.DeviceId, sizeof slot.DeviceId, "MODEL-" + std::to_string(type));
  slot.CurveRecordNumber = static_cast<int16_t>(3 + type);
  slot.VoltageScaling = 2;
  slot.ColourIndex = static_cast<int16_t>(colour_index);
  slot.HatchIndex = static_cast<int16_t>(colour_index);
  slot.DeviceType = static_cast<int16_t>(type);
  const SlotSettings settings = SettingsFor(type);
  std::copy(settings.S, settings.S + 15, slot.SettingValues);
  std::copy(settings.O, settings.O + 15, slot.OptionValues);
  SetText(slot.LabelText, sizeof slot.LabelText, "");
  slot.LabelCurrent = 0;
}

// An empty drawing with the defaults of a new drawing, into the buffer.
inline void EmptyDrawing() {
  project::DrawingRecord& drawing = menu::Chain().DrawingBuffer;
  std::memset(&drawing, 0, sizeof drawing);
  for (project::DeviceSlot& slot : drawing.Slot) {
    SetText(slot.CurveFileName, sizeof slot.CurveFileName, "");
    SetText(slot.DeviceId, sizeof slot.DeviceId, "");
    SetText(slot.LabelText, sizeof slot.LabelText, "");
    slot.VoltageScaling = 2;
  }
  drawing.DrawingVoltage = 480.0f;
  drawing.OneLineShown = 1;
}

// Curve colours by colour index 1..10 (none of them a grid colour), and two
// fill patterns rows per hatch index.
inline constexpr int16_t kColours[11] = {0, 9, 10, 11, 12, 13, 14, 2, 3, 5, 6};
inline constexpr plot::FillPattern kPatterns[11] = {{{0, 0}},       {{0xAA, 0x55}}, {{0x88, 0x22}},
                                                    {{0xFF, 0x00}}, {{0x81, 0x18}}, {{0xCC, 0x33}},
                                                    {{0x11, 0x44}}, {{0xF0, 0x0F}}, {{0x24, 0x42}},
                                                    {{0x80, 0x08}}, {{0x99, 0x66}}};

}  // namespace plot_fixture
