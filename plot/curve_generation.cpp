// Device curve generation: turns a device record and the working settings
// S1..S15 / O1..O15 of the chain block into up to three bands of 20
// (current, time) points.  Stored curves (fuses, fixed breakers, special
// devices) are copied and scaled; the other types are built from their
// settings.  The transformer also draws its marks on the graphics screen.
//
// Guards against bad records: no band is ever written past point 20 or at
// point 0, no point is interpolated toward an empty point, and a device whose
// values make a formula undefined (a logarithm of 0 or less, a division by 0,
// a square root of a negative number) yields no points at all.
#include <cmath>

#include "machine/machine.h"
#include "menu/chain_block.h"
#include "plot/plot.h"

namespace plot {
namespace {

float Cur(const curvedb::DeviceRecord& record, int band, int point) {
  return record.CurveCurrent[point - 1][band - 1];
}
float Time(const curvedb::DeviceRecord& record, int band, int point) {
  return record.CurveTime[point - 1][band - 1];
}

void SetPoint(CurveSet& curves, int band, int point, float current, float time) {
  curves.CurveCurrents[band][point] = current;
  curves.CurveTimes[band][point] = time;
}

void ClearBands(CurveSet& curves) {
  for (int band = 1; band <= kBands; ++band) {
    for (int point = 1; point <= kPoints; ++point) SetPoint(curves, band, point, 0.0f, 0.0f);
  }
}

bool AllFinite(const CurveSet& curves) {
  for (int band = 1; band <= kBands; ++band) {
    for (int point = 1; point <= kPoints; ++point) {
      if (!std::isfinite(curves.CurveCurrents[band][point]) || !std::isfinite(curves.CurveTimes[band][point])) {
        return false;
      }
    }
  }
  return true;
}

void ScaleCurrents(CurveSet& curves, float factor) {
  for (int band = 1; band <= kBands; ++band) {
    for (int point = 1; point <= kPoints; ++point) curves.CurveCurrents[band][point] *= factor;
  }
}

// Natural logarithms of a formula; an argument of 0 or less (or not finite)
// marks the whole formula undefined.
struct Formula {
  bool undefined = false;
  float Ln(float x) {
    if (!(x > 0.0f) || !std::isfinite(x)) {
      undefined = true;
      return 0.0f;
    }
    return std::log(x);
  }
};

// A stored point that holds no value: current or time 0, or the empty mark.
bool StoredPointEmpty(float current, float time) {
  return current == 0.0f || time == 0.0f || current == kEmptyCurrent;
}

// Time at current x on the segment from (x1, t1) to (x2, t2); when one end is
// an empty point the time of the other (real) end is taken instead, so that
// the curve never bends toward (0, 0).
float CrossingTime(float x1, float t1, float x, float x2, float t2) {
  if (StoredPointEmpty(x2, t2)) return t1;
  if (StoredPointEmpty(x1, t1)) return t2;
  return InterpolateLinear(x1, x, x2, t1, t2);
}

// Rating default and factor of fuses and breakers: S14 takes S13 when it is
// 0 (factor 1), else the factor is S14 / S13.  False when that is undefined.
bool RatingFactor(PlotState& state, float& factor) {
  float& rating = state.S[12];
  float& trip_rating = state.S[13];
  if (trip_rating == 0.0f) {
    trip_rating = rating;
    factor = 1.0f;
    return true;
  }
  factor = trip_rating / rating;
  return std::isfinite(factor) && factor > 0.0f;
}

void CopyStoredCurves(const curvedb::DeviceRecord& record, CurveSet& curves, float factor) {
  for (int point = 1; point <= kPoints; ++point) {
    for (int band = 1; band <= kBands; ++band) {
      SetPoint(curves, band, point, Cur(record, band, point) * factor, Time(record, band, point));
    }
  }
}

// Appends points to one band, never past point 20.
struct BandWriter {
  CurveSet& curves;
  int band;
  int count = 0;
  void Append(float current, float time) {
    if (count >= kPoints) return;
    ++count;
    SetPoint(curves, band, count, current, time);
  }
};

void BuildAdjustableBreaker(const curvedb::DeviceRecord& record, const PlotState& state, CurveSet& curves) {
  for (int band = 1; band <= 2; ++band) {
    const float pickup = band == 1 ? state.S[0] : state.S[2];
    BandWriter out{curves, band};
    int p = 1;
    while (p <= 10 && Cur(record, band, p) != 0.0f && Cur(record, band, p) < pickup) {
      out.Append(Cur(record, band, p), Time(record, band, p));
      ++p;
    }
    const int q = p;
    if (q > 1 && Cur(record, band, q - 1) < pickup) {
      out.Append(pickup, CrossingTime(Cur(record, band, q - 1), Time(record, band, q - 1), pickup,
                                      Cur(record, band, q), Time(record, band, q)));
    }
    int k = 11;
    while (k <= 20 && !(Cur(record, band, k) >= pickup)) ++k;
    if (k > 11 && k <= 20 && Cur(record, band, k - 1) < pickup) {
      out.Append(pickup, CrossingTime(Cur(record, band, k - 1), Time(record, band, k - 1), pickup,
                                      Cur(record, band, k), Time(record, band, k)));
    }
    for (p = k; p <= 20 && Cur(record, band, p) != 0.0f; ++p) {
      if (Cur(record, band, p) >= pickup) out.Append(Cur(record, band, p), Time(record, band, p));
    }
  }
}

// The minimum (or maximum) of an electronic trip unit setting from its six
// calibration cells starting at `first_point` of `band`.
float TripSetting(const curvedb::DeviceRecord& record, int first_point, int band, float setting, bool maximum) {
  auto g = [&](int i) { return Cur(record, band, first_point + i - 1); };
  return maximum ? InterpolateLinear(g(2), setting, g(5), g(3), g(6))
                 : InterpolateLinear(g(2), setting, g(5), g(1), g(4));
}

bool CalibrationComplete(const curvedb::DeviceRecord& record) {
  auto all_set = [&](int band, int first, int last) {
    for (int p = first; p <= last; ++p) {
      if (Cur(record, band, p) == 0.0f) return false;
    }
    return true;
  };
  return all_set(1, 1, 6) && all_set(1, 10, 16) && all_set(2, 1, 6) && all_set(2, 10, 15) && all_set(3, 10, 17);
}

// False when a formula of the trip unit is undefined for these values.
bool BuildElectronicBreaker(const curvedb::DeviceRecord& record, const PlotState& state, CurveSet& curves) {
  if (!CalibrationComplete(record)) return true;
  const float* s = state.S;
  const float lt_exponent = Cur(record, 1, 16);
  const float i2t_exponent = Cur(record, 3, 7);
  const float clearing_time = Cur(record, 3, 16);
  const float max_fault_current = Cur(record, 3, 17);
  const bool ramp = state.O[0] != 2;
  Formula f;
  const float ln6 = std::log(6.0f);
  for (int band = 1; band <= 2; ++band) {
    const bool maximum = band == 2;
    const float lt_pickup = TripSetting(record, 1, 1, s[0], maximum);
    const float st_pickup = TripSetting(record, 1, 2, s[2], maximum);
    const float lt_delay = TripSetting(record, 10, 1, s[1], maximum);
    const float st_delay = TripSetting(record, 10, 2, s[3], maximum);
    const float inst_pickup = TripSetting(record, 10, 3, s[4], maximum);
    const float end_time = band == 1 ? kShortestTime : clearing_time;
    BandWriter out{curves, band};
    out.Append(lt_pickup, 1000.0f);
    out.Append(lt_pickup, std::exp(f.Ln(lt_delay) + (f.Ln(lt_pickup) - ln6) * lt_exponent));
    out.Append(st_pickup, std::exp(f.Ln(lt_delay) + (f.Ln(st_pickup) - ln6) * lt_exponent));
    if (!ramp) {
      out.Append(st_pickup, st_delay);
      out.Append(inst_pickup, st_delay);
      out.Append(inst_pickup, end_time);
      out.Append(max_fault_current, end_time);
      continue;
    }
    const float i2t_delay = TripSetting(record, 1, 3, s[5], maximum);
    const float t4 = std::exp(f.Ln(i2t_delay) + (f.Ln(st_pickup) - ln6) * i2t_exponent);
    out.Append(st_pickup, t4);
    // Point 5 lies on the ramp through point 4 where it reaches the short-time
    // delay; a ramp that would get there only past the instantaneous pickup
    // (or never: a flat ramp) ends at the pickup, at the ramp's time there.
    float i5 = INFINITY;
    float t5 = st_delay;
    if (i2t_exponent != 0.0f) i5 = std::exp(f.Ln(st_pickup) + (f.Ln(st_delay) - f.Ln(t4)) / i2t_exponent);
    if (!(i5 <= inst_pickup)) {
      i5 = inst_pickup;
      t5 = std::exp(f.Ln(t4) + (f.Ln(inst_pickup) - f.Ln(st_pickup)) * i2t_exponent);
    }
    out.Append(i5, t5);
    out.Append(inst_pickup, t5);
    out.Append(inst_pickup, end_time);
    out.Append(max_fault_current, end_time);
  }
  return !f.undefined;
}

// Time of dial curve k (1..8) at current multiple p (1..10).
float DialCurveTime(const curvedb::DeviceRecord& record, int k, int p) {
  const int band = (k == 1 || k == 2 || k == 5 || k == 6) ? 0 : 1;
  const int point = (k <= 4 ? 0 : 10) + p - 1;
  return (k % 2 == 1) ? record.CurveTime[point][band] : record.CurveCurrent[point][band];
}

void BuildOverloadRelay(const curvedb::DeviceRecord& record, const PlotState& state, CurveSet& curves) {
  const float dial = state.S[0];
  const float ct_primary = state.S[1];
  const float tap = state.S[2];
  const float inst_pickup = state.S[3];
  float times[10] = {};
  // A dial below the first stored dial has no curve to interpolate from: the
  // times stay 0, as for a dial above every stored one.
  for (int k = 1; k <= 8; ++k) {
    const float dial_k = Time(record, 3, k);
    if (dial == dial_k) {
      for (int p = 1; p <= 10; ++p) times[p - 1] = DialCurveTime(record, k, p);
      break;
    }
    if (dial_k > dial) {
      if (k > 1) {
        const float dial_before = Time(record, 3, k - 1);
        for (int p = 1; p <= 10; ++p) {
          times[p - 1] = InterpolateLinear(dial_before, dial, dial_k, DialCurveTime(record, k - 1, p),
                                           DialCurveTime(record, k, p));
        }
      }
      break;
    }
  }
  int last = 0;
  for (int p = 1; p <= 10 && times[p - 1] != 0.0f; ++p) {
    SetPoint(curves, 1, p, record.Settings[p - 1] * ct_primary * tap / 5.0f, times[p - 1]);
    last = p;
  }
  const float inst_current = ct_primary * inst_pickup / 5.0f;
  while (last >= 1 && curves.CurveCurrents[1][last] > inst_current) --last;
  if (last >= 1) {
    const float t = CrossingTime(curves.CurveCurrents[1][last], curves.CurveTimes[1][last], inst_current,
                                 curves.CurveCurrents[1][last + 1], curves.CurveTimes[1][last + 1]);
    SetPoint(curves, 1, last, inst_current, t);
  }
  SetPoint(curves, 1, last + 1, inst_current, kShortestTime);
  for (int p = last + 2; p <= kPoints; ++p) SetPoint(curves, 1, p, 0.0f, 0.0f);
  const float pickup = ct_primary * tap / 5.0f;
  SetPoint(curves, 2, 1, pickup, 1000.0f);
  SetPoint(curves, 2, 2, pickup, 800.0f);
}

// Short-circuit multiple of a transformer from its percent impedance.
float ShortCircuitMultiple(float impedance) {
  static constexpr float kZ[6] = {4.0f, 5.0f, 5.5f, 5.75f, 6.0f, 7.0f};
  static constexpr float kM[6] = {25.0f, 20.0f, 18.2f, 17.4f, 16.6f, 14.4f};
  if (impedance <= 4.0f) return 25.0f;
  if (impedance > 7.0f) return 14.4f;
  for (int i = 0; i < 5; ++i) {
    if (impedance >= kZ[i] && impedance <= kZ[i + 1]) {
      return InterpolateLinear(kZ[i], impedance, kZ[i + 1], kM[i], kM[i + 1]);
    }
  }
  return NAN;  // not a number: the device yields no points
}

// A mark of the transformer: a diagonal cross and a circle of radius 6 pixels.
void DrawTransformerMark(float time, float current, int colour) {
  if (!(current > 0.0f) || !(time > 0.0f) || !std::isfinite(current) || !std::isfinite(time)) return;
  int16_t x = 0, y = 0;
  MapCurvePoint(time, current, x, y);
  machine::DrawPatternLine(x - 4, y - 4, x + 4, y + 4, colour);
  machine::DrawPatternLine(x - 4, y + 4, x + 4, y - 4, colour);
  machine::DrawCircle(x, y, 6, colour);
}

// The mark points of a transformer of full-load current `fla` under the
// slot's options O1 (ANSI point) and O2 (inrush point).
TransformerMarks MarkPoints(const curvedb::DeviceRecord& record, const PlotState& state, float fla, float scale) {
  const float impedance = record.Settings[2];
  TransformerMarks marks{};
  if (state.O[0] == 1) {
    float current = 25.0f * fla;
    float time = 2.0f;
    if (impedance > 7.0f) {
      current = 14.3f * fla;
      time = 5.0f;
    } else if (impedance > 4.0f) {
      current = (100.0f / impedance) * fla;
      time = impedance - 2.0f;
    }
    if (record.Options[0] > 2) current *= 0.58f;
    marks.time[marks.count] = time;
    marks.current[marks.count++] = current * scale;
  }
  if (state.O[1] == 1) {
    marks.time[marks.count] = 0.1f;
    marks.current[marks.count++] = record.Settings[1] * fla * scale;
  }
  marks.line_current = 6.0f * fla * scale;
  return marks;
}

void DrawTransformerMarks(const TransformerMarks& marks, int colour) {
  SetPlotViewport();
  for (int i = 0; i < marks.count; ++i) DrawTransformerMark(marks.time[i], marks.current[i], colour);
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  MapCurvePoint(1000.0f, marks.line_current, x1, y1);
  MapCurvePoint(800.0f, marks.line_current, x2, y2);
  machine::DrawPatternLine(x1, y1, x2, y2, colour);
  ResetPlotViewport();
}

// The transformer's bands; false (bands empty) when the record builds none.
// `fla` receives the full-load current.
bool BuildTransformerBands(const curvedb::DeviceRecord& record, CurveSet& curves, float& fla) {
  const float kva = record.Settings[0];
  if (kva == 0.0f) return false;
  const float impedance = record.Settings[2];
  const int connection = record.Options[0];
  fla = kva / (std::sqrt(3.0f) * record.Voltage) * 1000.0f;
  if (!(fla > 0.0f) || !std::isfinite(fla)) return false;
  static constexpr float kMultiple[6] = {2.0f, 3.0f, 4.75f, 6.7f, 11.3f, 25.0f};
  static constexpr float kTime[6] = {1800.0f, 300.0f, 60.0f, 30.0f, 10.0f, 2.0f};
  for (int p = 1; p <= 6; ++p) SetPoint(curves, 1, p, kMultiple[p - 1] * fla, kTime[p - 1]);
  const float isc = ShortCircuitMultiple(impedance) * fla;
  const float frequent = 0.7f * isc;
  Formula f;
  const bool lower = frequent < 11.3f * fla;
  const float i1 = (lower ? 6.7f : 11.3f) * fla;
  const float t1 = lower ? 30.0f : 10.0f;
  const float i2 = (lower ? 11.3f : 25.0f) * fla;
  const float t2 = lower ? 10.0f : 2.0f;
  SetPoint(curves, 3, 1, frequent,
           std::exp(InterpolateLinear(f.Ln(i1), f.Ln(frequent), f.Ln(i2), f.Ln(t1), f.Ln(t2))));
  SetPoint(curves, 3, 2, frequent, (2.0f * isc * isc) / (isc * isc * 0.49f));
  SetPoint(curves, 3, 3, isc, 2.0f);
  if (connection == 3 || connection == 4) {
    const float factor = connection == 3 ? 2.0f / std::sqrt(3.0f) : std::sqrt(3.0f) / 2.0f;
    for (int p = 1; p <= kPoints; ++p) {
      SetPoint(curves, 2, p, curves.CurveCurrents[1][p] * factor, curves.CurveTimes[1][p]);
    }
  }
  if (f.undefined || !AllFinite(curves)) {
    ClearBands(curves);
    return false;
  }
  return true;
}

void BuildTransformer(const curvedb::DeviceRecord& record, const PlotState& state, CurveSet& curves, int colour,
                      float mark_scale) {
  float fla = 0.0f;
  if (!BuildTransformerBands(record, curves, fla)) return;
  if (menu::Chain().Toolkit.ScreenMode == kGraphicsScreenMode) {
    DrawTransformerMarks(MarkPoints(record, state, fla, mark_scale), colour);
  }
}

void BuildCable(const PlotState& state, CurveSet& curves) {
  const bool copper = state.O[0] == 1;
  const float k = copper ? 0.0297f : 0.0125f;
  const float t = copper ? 234.0f : 228.0f;
  const float operating = t + state.S[0];
  const float damage = t + state.S[1];
  if (!(operating > 0.0f) || !(damage > 0.0f)) return;
  const float ratio_log = Log10(damage / operating);
  if (!(ratio_log >= 0.0f)) return;  // damage below the operating temperature
  static constexpr float kTimes[6] = {1000.0f, 100.0f, 10.0f, 1.0f, 0.1f, 0.01f};
  for (int p = 1; p <= 6; ++p) {
    const float current = std::sqrt(k / kTimes[p - 1] * ratio_log) * state.S[2] * static_cast<float>(state.O[1]);
    SetPoint(curves, 1, p, current, kTimes[p - 1]);
  }
}

float InrushFraction(int method, int tap) {
  switch (method) {
    case 1: return 1.0f;
    case 2: return 0.33f;
    case 3: return 0.5f;
    case 4: return 1.0f;
    case 5: return tap == 1 ? 0.8f : tap == 2 ? 0.65f : tap == 3 ? 0.5f : 0.0f;
    case 6: return tap == 1 ? 0.64f : tap == 2 ? 0.42f : tap == 3 ? 0.25f : 0.0f;
    default: return 0.0f;
  }
}

void BuildMotor(const PlotState& state, CurveSet& curves) {
  const float fla = state.S[0];
  const float start_time = state.S[2];
  const float inrush = InrushFraction(state.O[0], state.O[1]) * state.S[1] * fla;
  SetPoint(curves, 1, 1, fla, 1000.0f);
  SetPoint(curves, 1, 2, fla, start_time);
  SetPoint(curves, 1, 3, inrush, start_time);
  SetPoint(curves, 1, 4, inrush, kShortestTime);
}

}  // namespace

bool TransformerMarkPoints(const curvedb::DeviceRecord& record, float current_scale, TransformerMarks& marks) {
  marks = TransformerMarks{};
  CurveSet curves{};
  float fla = 0.0f;
  if (record.DeviceType != curvedb::kTransformerDamage || !BuildTransformerBands(record, curves, fla)) return false;
  marks = MarkPoints(record, menu::Chain().Plot, fla, current_scale);
  return true;
}

void GenerateDeviceCurve(const curvedb::DeviceRecord& record, CurveSet& curves, int colour,
                         float mark_current_scale) {
  PlotState& state = menu::Chain().Plot;
  const int type = record.DeviceType;
  float factor = 1.0f;
  bool defined = true;
  if (type >= curvedb::kFuse && type <= curvedb::kElectronicBreaker) defined = RatingFactor(state, factor);
  switch (type) {
    case curvedb::kFuse:
    case curvedb::kFixedBreaker:
      if (defined) CopyStoredCurves(record, curves, factor);
      break;
    case curvedb::kSpecialDevice:
      CopyStoredCurves(record, curves, 1.0f);
      break;
    case curvedb::kAdjustableBreaker:
      if (defined) BuildAdjustableBreaker(record, state, curves);
      break;
    case curvedb::kElectronicBreaker:
      if (defined) defined = BuildElectronicBreaker(record, state, curves);
      break;
    case curvedb::kOverloadRelay:
      BuildOverloadRelay(record, state, curves);
      break;
    case curvedb::kTransformerDamage:
      BuildTransformer(record, state, curves, colour, mark_current_scale);
      break;
    case curvedb::kCableDamage:
      BuildCable(state, curves);
      break;
    case curvedb::kMotorStarting:
      BuildMotor(state, curves);
      break;
    default:
      break;
  }
  if (type == curvedb::kAdjustableBreaker || type == curvedb::kElectronicBreaker) ScaleCurrents(curves, factor);
  if (!defined || !AllFinite(curves)) ClearBands(curves);
}

}  // namespace plot
