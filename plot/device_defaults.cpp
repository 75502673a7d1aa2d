// Device type defaults: the settings S1..S15 and options O1..O15 that a slot
// takes from the device record when a device is picked into it, by device
// type, so that the slot's curve is drawn before the user adjusts anything.
// The editor applies them on a pick; the curve database manager builds the
// settings of a device shown alone (F2) with them.  Settings a type takes
// from no record value are set to values that show the stored curve as it is
// (unit current transformer and tap, per-unit motor).
#include <algorithm>

#include "plot/plot.h"

namespace plot {
namespace {

// A relay shown at tap 1 A on a 5:5 current transformer draws its stored
// current multiples as amperes.
constexpr float kRelayPrimary = 5.0f;
constexpr float kRelayTap = 1.0f;
// A cable's temperatures when none are chosen: 75 C conductor, 150 C damage.
constexpr float kCableOperatingTemperature = 75.0f;
constexpr float kCableDamageTemperature = 150.0f;
// A motor of 1 A full-load current, 6 times inrush, starting in 5 s.
constexpr float kMotorFullLoadAmperes = 1.0f;
constexpr float kMotorInrushMultiple = 6.0f;
constexpr float kMotorStartingSeconds = 5.0f;

}  // namespace

void ApplyDeviceTypeDefaults(project::DeviceSlot& slot, const curvedb::DeviceRecord& record) {
  float* s = slot.SettingValues;  // s[0] is S1
  int16_t* o = slot.OptionValues;
  auto take_rating = [&] {
    s[12] = static_cast<float>(record.Rating);
    if (s[13] == 0) s[13] = s[12];
  };
  switch (slot.DeviceType) {
    case curvedb::kFuse:  // fuse: average curve shown
      o[0] = 1;
      take_rating();
      break;
    case curvedb::kFixedBreaker:
      take_rating();
      break;
    case curvedb::kAdjustableBreaker:  // adjustable breaker: the first pickup setting of the record,
             // used for both the minimum and the maximum band
      take_rating();
      if (s[1] == 0) s[1] = record.CurveCurrent[0][2];
      s[0] = s[2] = s[1];
      break;
    case curvedb::kElectronicBreaker: {  // electronic breaker: each setting at its lowest calibrated value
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
    case curvedb::kOverloadRelay: {  // overload relay: time dial of the first stored curve, the
               // instantaneous pickup at the largest stored multiple
      s[0] = record.CurveTime[0][2];
      if (s[1] == 0) s[1] = kRelayPrimary;
      if (s[2] == 0) s[2] = kRelayTap;
      if (s[3] == 0) s[3] = *std::max_element(record.Settings, record.Settings + 10) * s[2];
      break;
    }
    case curvedb::kCableDamage:  // cable: the record's conductor, cables per phase and area
      o[0] = record.Options[0] == 2 ? 2 : 1;
      o[1] = record.Options[1] > 0 ? record.Options[1] : 1;
      if (s[2] == 0) s[2] = record.Settings[1];
      if (s[0] == 0) s[0] = kCableOperatingTemperature;
      if (s[1] == 0) s[1] = kCableDamageTemperature;
      break;
    case curvedb::kMotorStarting:  // motor: full-voltage start
      o[0] = 1;
      o[1] = 1;
      if (s[0] == 0) s[0] = kMotorFullLoadAmperes;
      if (s[1] == 0) s[1] = kMotorInrushMultiple;
      if (s[2] == 0) s[2] = kMotorStartingSeconds;
      break;
    default:
      break;
  }
}

}  // namespace plot
