// Curve generation for the nine device types, their failure cases, and the
// guards against records that would write past a band, interpolate toward an
// empty point or produce undefined values.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/plot/plot_fixtures.h"
#include "tests/plot/plot_test_support.h"

namespace {

using plot_fixture::SlotSettings;

constexpr float kSentinel = -7.0f;

// Zeroed output with sentinels in row and column 0, which generation must
// leave alone (a write past point 20 of band b lands on [b + 1][0]).
plot::CurveSet SentinelCurves() {
  plot::CurveSet curves{};
  for (int b = 0; b <= plot::kBands; ++b) {
    curves.CurveCurrents[b][0] = kSentinel;
    curves.CurveTimes[b][0] = kSentinel;
  }
  for (int p = 0; p <= plot::kPoints; ++p) {
    curves.CurveCurrents[0][p] = kSentinel;
    curves.CurveTimes[0][p] = kSentinel;
  }
  return curves;
}

void ExpectSentinels(const plot::CurveSet& curves) {
  for (int b = 0; b <= plot::kBands; ++b) {
    EXPECT_EQ(curves.CurveCurrents[b][0], kSentinel) << "band " << b;
    EXPECT_EQ(curves.CurveTimes[b][0], kSentinel) << "band " << b;
  }
  for (int p = 1; p <= plot::kPoints; ++p) EXPECT_EQ(curves.CurveCurrents[0][p], kSentinel) << "point " << p;
}

int PointCount(const plot::CurveSet& curves) {
  int count = 0;
  for (int b = 1; b <= plot::kBands; ++b) {
    for (int p = 1; p <= plot::kPoints; ++p) {
      EXPECT_TRUE(std::isfinite(curves.CurveCurrents[b][p]) && std::isfinite(curves.CurveTimes[b][p]));
      if (curves.CurveCurrents[b][p] != 0 && curves.CurveTimes[b][p] != 0) ++count;
    }
  }
  return count;
}

// Generates a record with working settings, in text mode (no marks) unless
// the screen-mode variable is set to graphics by the caller afterwards.
plot::CurveSet Generate(const curvedb::DeviceRecord& record, const SlotSettings& settings, bool graphics = false) {
  plot_test::ResetEngine();
  menu::ChainBlock& chain = menu::Chain();
  if (!graphics) chain.Toolkit.ScreenMode = 0;
  std::copy(settings.S, settings.S + 15, chain.Plot.S);
  std::copy(settings.O, settings.O + 15, chain.Plot.O);
  plot::CurveSet curves = SentinelCurves();
  plot::GenerateDeviceCurve(record, curves, 12);
  ExpectSentinels(curves);
  return curves;
}

float Cur(const plot::CurveSet& c, int band, int point) { return c.CurveCurrents[band][point]; }
float Time(const plot::CurveSet& c, int band, int point) { return c.CurveTimes[band][point]; }

// ---- Stored curves and the rating factor ---------------------------------

struct RatingCase {
  int type;
  float s13, s14;
  float factor;       // expected current factor; 0 = no points
  float s14_after;
};

TEST(CurveGeneration, StoredCurvesAndTheRatingFactor) {
  const RatingCase cases[] = {
      {1, 100, 200, 2.0f, 200},  // fuse: every current doubled
      {1, 100, 0, 1.0f, 100},    // S14 takes S13
      {2, 100, 50, 0.5f, 50},    // fixed breaker
      {9, 100, 200, 1.0f, 200},  // special device: copied, S14 untouched
      {9, 0, 0, 1.0f, 0},
      {1, 0, 200, 0.0f, 200},    // S13 = 0 with S14 set: undefined, no points
      {2, 0, 50, 0.0f, 50},
      {1, 100, -100, 0.0f, -100},
  };
  for (const RatingCase& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " S13 " + std::to_string(c.s13) + " S14 " +
                 std::to_string(c.s14));
    const curvedb::DeviceRecord record = plot_fixture::StoredCurveRecord(c.type, 100);
    SlotSettings settings{};
    settings.S[12] = c.s13;
    settings.S[13] = c.s14;
    const plot::CurveSet curves = Generate(record, settings);
    EXPECT_EQ(menu::Chain().Plot.S[13], c.s14_after);
    if (c.factor == 0.0f) {
      EXPECT_EQ(PointCount(curves), 0);
      continue;
    }
    for (int b = 1; b <= 3; ++b) {
      for (int p = 1; p <= 20; ++p) {
        EXPECT_FLOAT_EQ(Cur(curves, b, p), record.CurveCurrent[p - 1][b - 1] * c.factor);
        EXPECT_EQ(Time(curves, b, p), record.CurveTime[p - 1][b - 1]);
      }
    }
  }
}

TEST(CurveGeneration, TypesOutsideOneToNineAndNotANumberYieldNothing) {
  for (int type : {0, 10, -1}) {
    EXPECT_EQ(PointCount(Generate(plot_fixture::StoredCurveRecord(type, 100), {})), 0) << type;
  }
  curvedb::DeviceRecord record = plot_fixture::StoredCurveRecord(1, 100);
  record.CurveCurrent[2][0] = NAN;
  SlotSettings settings{};
  settings.S[12] = 100;
  EXPECT_EQ(PointCount(Generate(record, settings)), 0);
  record = plot_fixture::StoredCurveRecord(1, 100);
  record.CurveTime[4][1] = INFINITY;
  EXPECT_EQ(PointCount(Generate(record, settings)), 0);
  settings.S[13] = INFINITY;
  EXPECT_EQ(PointCount(Generate(plot_fixture::StoredCurveRecord(1, 100), settings)), 0);
}

// ---- Adjustable breaker ---------------------------------------------------------

TEST(CurveGeneration, AdjustableBreakerStopsAtPointTwenty) {
  // Ten thermal points below the pickup, a crossing, a magnetic crossing and
  // nine magnetic points above it: 21 points for a band of 20.
  const curvedb::DeviceRecord record = plot_fixture::AdjustableBreakerRecord();
  SlotSettings settings{};
  settings.S[0] = 1000;  // band 1 pickup
  settings.S[2] = 1200;  // band 2 pickup
  settings.S[12] = 100;
  settings.S[13] = 200;  // factor 2
  const plot::CurveSet curves = Generate(record, settings);
  for (int p = 1; p <= 10; ++p) {
    EXPECT_FLOAT_EQ(Cur(curves, 1, p), record.CurveCurrent[p - 1][0] * 2) << p;
    EXPECT_EQ(Time(curves, 1, p), record.CurveTime[p - 1][0]) << p;
  }
  // Thermal crossing toward the first magnetic point (900 A, 6 s) - (800 A, 5 s).
  EXPECT_FLOAT_EQ(Cur(curves, 1, 11), 2000);
  EXPECT_FLOAT_EQ(Time(curves, 1, 11), plot::InterpolateLinear(900, 1000, 800, 6, 5));
  // Magnetic crossing between (800 A, 5 s) and (1200 A, 0.05 s).
  EXPECT_FLOAT_EQ(Cur(curves, 1, 12), 2000);
  EXPECT_FLOAT_EQ(Time(curves, 1, 12), plot::InterpolateLinear(800, 1000, 1200, 5, 0.05f));
  EXPECT_FLOAT_EQ(Cur(curves, 1, 13), 2400);  // 1200 A
  EXPECT_FLOAT_EQ(Cur(curves, 1, 20), 20000);  // 10000 A; 20000 A found no room
  EXPECT_FLOAT_EQ(Cur(curves, 2, 20), 24000);
  EXPECT_EQ(PointCount(curves), 40);  // band 3 stays empty
}

TEST(CurveGeneration, AdjustableBreakerNeverBendsTowardAnEmptyPoint) {
  curvedb::DeviceRecord record = plot_fixture::AdjustableBreakerRecord();
  for (int p = 4; p <= 10; ++p) plot_fixture::SetPoint(record, 1, p, 0, 0);  // thermal ends at point 3
  SlotSettings settings{};
  settings.S[0] = 1000;
  settings.S[2] = 1200;
  settings.S[12] = 100;
  const plot::CurveSet curves = Generate(record, settings);
  EXPECT_FLOAT_EQ(Cur(curves, 1, 4), 1000);
  EXPECT_FLOAT_EQ(Time(curves, 1, 4), 100);  // time of the last real thermal point (200 A, 100 s)
  EXPECT_FLOAT_EQ(Cur(curves, 1, 5), 1000);  // magnetic crossing follows
}

TEST(CurveGeneration, AdjustableBreakerWithNoMagneticPointAtThePickup) {
  SlotSettings settings{};
  settings.S[0] = 50000;  // above every point
  settings.S[2] = 50000;
  settings.S[12] = 100;
  const plot::CurveSet curves = Generate(plot_fixture::AdjustableBreakerRecord(), settings);
  EXPECT_FLOAT_EQ(Cur(curves, 1, 11), 50000);  // the thermal crossing only
  EXPECT_EQ(Cur(curves, 1, 12), 0);
}

// ---- Electronic breaker ------------------------------------------------------------

// The band points of the fixture trip unit at the fixture settings, by hand.
struct TripValues {
  double lt_pickup, st_pickup, lt_delay, st_delay, inst, i2t;
};
constexpr TripValues kMinima{540, 2160, 7.5, 0.235, 7200, 0.4};
constexpr TripValues kMaxima{660, 2640, 12.5, 0.375, 8800, 0.6};

double LongTime(const TripValues& v, double current) {
  return std::exp(std::log(v.lt_delay) + (std::log(current) - std::log(6.0)) * -2.0);
}

TEST(CurveGeneration, ElectronicBreakerWithoutTheRamp) {
  SlotSettings settings = plot_fixture::SettingsFor(4);
  settings.O[0] = 2;
  settings.S[13] = 400;  // trip 400 of frame 800: factor 0.5
  const plot::CurveSet c = Generate(plot_fixture::ElectronicBreakerRecord(), settings);
  for (int band = 1; band <= 2; ++band) {
    const TripValues& v = band == 1 ? kMinima : kMaxima;
    SCOPED_TRACE(band);
    EXPECT_NEAR(Cur(c, band, 1), v.lt_pickup * 0.5, 1e-2);
    EXPECT_EQ(Time(c, band, 1), 1000);
    EXPECT_NEAR(Time(c, band, 2), LongTime(v, v.lt_pickup), 1e-6);
    EXPECT_NEAR(Cur(c, band, 3), v.st_pickup * 0.5, 1e-2);
    EXPECT_NEAR(Time(c, band, 3), LongTime(v, v.st_pickup), 1e-7);
    EXPECT_NEAR(Time(c, band, 4), v.st_delay, 1e-6);
    EXPECT_NEAR(Cur(c, band, 5), v.inst * 0.5, 1e-1);
    EXPECT_NEAR(Time(c, band, 6), band == 1 ? 0.01 : 0.05, 1e-7);
    EXPECT_NEAR(Cur(c, band, 7), 25000, 1e-1);
    EXPECT_EQ(Cur(c, band, 8), 0);
  }
}

TEST(CurveGeneration, ElectronicBreakerWithTheRamp) {
  const plot::CurveSet c = Generate(plot_fixture::ElectronicBreakerRecord(), plot_fixture::SettingsFor(4));
  for (int band = 1; band <= 2; ++band) {
    const TripValues& v = band == 1 ? kMinima : kMaxima;
    SCOPED_TRACE(band);
    const double t4 = std::exp(std::log(v.i2t) + (std::log(v.st_pickup) - std::log(6.0)) * -2.0);
    const double i5 = std::exp(std::log(v.st_pickup) + (std::log(v.st_delay) - std::log(t4)) / -2.0);
    EXPECT_NEAR(Cur(c, band, 4), v.st_pickup, 1e-2);
    EXPECT_NEAR(Time(c, band, 4) / t4, 1.0, 1e-5);
    EXPECT_NEAR(Cur(c, band, 5) / i5, 1.0, 1e-5);
    EXPECT_NEAR(Time(c, band, 5), v.st_delay, 1e-6);
    EXPECT_NEAR(Cur(c, band, 6), v.inst, 1e-1);
    EXPECT_NEAR(Cur(c, band, 8), 50000, 1e-1);
    EXPECT_NEAR(Time(c, band, 8), band == 1 ? 0.01 : 0.05, 1e-7);
  }
}

// The I2T ramp runs from point 4 down its own slope to the short-time delay
// (point 5), and ends at the instantaneous pickup when it would reach the
// delay only beyond it; the curve never turns back up.
TEST(CurveGeneration, ElectronicBreakerRampStaysOnItsSlope) {
  const struct {
    plot_fixture::RampUnit unit;
    double i5, t5;  // band 1, by hand: t = 0.4 (I / 6)^nI2 through point 4
  } cases[] = {
      {{0.1f, 0.4f, -2, 30}, 12, 0.1},                  // 0.4 (12/6)^-2 = 0.1
      {{0.1f, 0.4f, -1, 30}, 24, 0.1},                  // 0.4 (24/6)^-1 = 0.1
      {{0.1f, 0.4f, -2, 8}, 8, 0.4 * 36.0 / 64.0},      // ends at the pickup
      {{0.1f, 0.4f, -1, 8}, 8, 0.4 * 6.0 / 8.0},
      {{0.1f, 0.4f, 0, 8}, 8, 0.4},                     // a flat ramp
  };
  const SlotSettings settings = plot_fixture::RampUnitSettings();
  for (const auto& c : cases) {
    SCOPED_TRACE("nI2 " + std::to_string(c.unit.n_i2) + " INST " + std::to_string(c.unit.inst));
    const plot::CurveSet curves = Generate(plot_fixture::RampUnitRecord(c.unit), settings);
    const double t4 = 0.4 * std::pow(3.0 / 6.0, c.unit.n_i2);
    EXPECT_NEAR(Cur(curves, 1, 4), 3, 1e-5);
    EXPECT_NEAR(Time(curves, 1, 4) / t4, 1, 1e-5);
    EXPECT_NEAR(Cur(curves, 1, 5) / c.i5, 1, 1e-5);
    EXPECT_NEAR(Time(curves, 1, 5) / c.t5, 1, 1e-5);
    EXPECT_NEAR(Cur(curves, 1, 6), c.unit.inst, 1e-4);
    EXPECT_NEAR(Time(curves, 1, 6) / c.t5, 1, 1e-5);
    for (int band = 1; band <= 2; ++band) {
      // Along the curve the time never rises while the current grows.
      for (int p = 4; p < 8; ++p) {
        EXPECT_LE(Cur(curves, band, p), Cur(curves, band, p + 1) * (1 + 1e-6)) << band << " " << p;
        EXPECT_GE(Time(curves, band, p), Time(curves, band, p + 1) * (1 - 1e-6)) << band << " " << p;
      }
      EXPECT_LE(Cur(curves, band, 5), Cur(curves, band, 6) * (1 + 1e-6)) << band;
    }
  }
}

TEST(CurveGeneration, ElectronicBreakerFailureCases) {
  curvedb::DeviceRecord record = plot_fixture::ElectronicBreakerRecord();
  record.CurveCurrent[16][2] = 0;  // Imax cell
  SlotSettings settings = plot_fixture::SettingsFor(4);
  settings.S[13] = 0;
  EXPECT_EQ(PointCount(Generate(record, settings)), 0);
  EXPECT_EQ(menu::Chain().Plot.S[13], 800);  // the rating default still ran
  record = plot_fixture::ElectronicBreakerRecord();
  record.CurveCurrent[9][0] = -30;  // LT delay minimum below 0 at the setting: log undefined
  EXPECT_EQ(PointCount(Generate(record, plot_fixture::SettingsFor(4))), 0);
  record = plot_fixture::ElectronicBreakerRecord();
  for (int p = 0; p < 6; ++p) record.CurveCurrent[p][2] = 0;  // ramp on without its cells
  EXPECT_EQ(PointCount(Generate(record, plot_fixture::SettingsFor(4))), 0);
}

// ---- Overload relay -------------------------------------------------------------------

constexpr float kDial1[10] = {20, 10, 5, 3, 2.2f, 1.8f, 1.4f, 1.2f, 1.0f, 0.9f};
constexpr float kMultiples[10] = {1.5f, 2, 3, 4, 5, 6, 8, 10, 15, 20};

TEST(CurveGeneration, OverloadRelayDialInterpolationAndCutOff) {
  const plot::CurveSet c = Generate(plot_fixture::OverloadRelayRecord(), plot_fixture::SettingsFor(5));
  // Dial 3 lies halfway between curve 2 (dial 2, 2 x) and curve 3 (dial 4, 4 x).
  for (int p = 1; p <= 5; ++p) {
    EXPECT_FLOAT_EQ(Cur(c, 1, p), kMultiples[p - 1] * 400) << p;
    EXPECT_FLOAT_EQ(Time(c, 1, p), kDial1[p - 1] * 3) << p;
  }
  // Cut-off at 400 x 36 / 5 = 2880 A, between 2400 A and 3200 A.
  EXPECT_FLOAT_EQ(Cur(c, 1, 6), 2880);
  EXPECT_FLOAT_EQ(Time(c, 1, 6), plot::InterpolateLinear(2400, 2880, 3200, 1.8f * 3, 1.4f * 3));
  EXPECT_FLOAT_EQ(Cur(c, 1, 7), 2880);
  EXPECT_FLOAT_EQ(Time(c, 1, 7), 0.01f);
  EXPECT_EQ(Cur(c, 1, 8), 0);
  EXPECT_EQ(Cur(c, 2, 1), 400);
  EXPECT_EQ(Time(c, 2, 1), 1000);
  EXPECT_EQ(Time(c, 2, 2), 800);
}

struct RelayCase {
  const char* name;
  float dial, inst_pickup;
  int last_real;      // points before the cut-off point
  float cut_current;  // at the cut-off point and its 0.01 s point
  float cut_time;     // 0: only the 0.01 s point
};

TEST(CurveGeneration, OverloadRelayEdges) {
  const RelayCase cases[] = {
      {"exact dial 2", 2, 36, 5, 2880, plot::InterpolateLinear(2400, 2880, 3200, 3.6f, 2.8f)},
      // Above every tabulated point: the last real time, never toward (0, 0).
      {"pickup above the table", 2, 200, 9, 16000, 0.9f * 2},
      // No tabulated point below the pickup: nothing at point 0.
      {"pickup below the table", 2, 1, 0, 80, 0},
      {"dial above every dial", 10, 36, 0, 2880, 0},
      {"dial below the first", 0.5f, 36, 0, 2880, 0},
  };
  for (const RelayCase& r : cases) {
    SCOPED_TRACE(r.name);
    SlotSettings settings = plot_fixture::SettingsFor(5);
    settings.S[0] = r.dial;
    settings.S[3] = r.inst_pickup;
    const plot::CurveSet c = Generate(plot_fixture::OverloadRelayRecord(), settings);
    int point = r.last_real + 1;
    if (r.cut_time != 0) {
      EXPECT_FLOAT_EQ(Cur(c, 1, point), r.cut_current);
      EXPECT_FLOAT_EQ(Time(c, 1, point), r.cut_time);
      ++point;
    }
    EXPECT_FLOAT_EQ(Cur(c, 1, point), r.cut_current);
    EXPECT_FLOAT_EQ(Time(c, 1, point), 0.01f);
    EXPECT_EQ(Cur(c, 1, point + 1), 0);
    EXPECT_EQ(Cur(c, 2, 2), 400);  // the pickup mark stays
  }
}

// ---- Transformer -------------------------------------------------------------------------

TEST(CurveGeneration, TransformerDamageCurves) {
  const plot::CurveSet c = Generate(plot_fixture::TransformerRecord(1000, 480, 5.75f, 1), {});
  const double fla = 1000 / (std::sqrt(3.0) * 480) * 1000;
  EXPECT_NEAR(fla, 1202.8, 0.05);
  EXPECT_NEAR(Cur(c, 1, 1), 2 * fla, 0.05);
  EXPECT_EQ(Time(c, 1, 1), 1800);
  EXPECT_NEAR(Cur(c, 1, 6), 25 * fla, 0.2);
  const double isc = 17.4 * fla;
  EXPECT_NEAR(Cur(c, 3, 3), isc, 1.0);
  EXPECT_NEAR(Cur(c, 3, 3), 20930, 2.0);
  EXPECT_EQ(Time(c, 3, 3), 2);
  EXPECT_NEAR(Time(c, 3, 2), 4.08, 0.005);
  EXPECT_NEAR(Cur(c, 3, 1), 0.7 * isc, 1.0);
  // 0.7 Isc = 12.2 FLA: on the line from (11.3 FLA, 10 s) to (25 FLA, 2 s).
  const double t1 = std::exp(std::log(10.0) + (std::log(0.7 * 17.4) - std::log(11.3)) /
                                                  (std::log(25.0) - std::log(11.3)) * (std::log(2.0) - std::log(10.0)));
  EXPECT_NEAR(Time(c, 3, 1), t1, 1e-3);
  EXPECT_EQ(Cur(c, 2, 1), 0);  // wye primary: no band 2
}

struct ImpedanceCase {
  float z;
  float multiple;
};

TEST(CurveGeneration, TransformerShortCircuitMultiple) {
  const ImpedanceCase cases[] = {{2, 25}, {4, 25}, {4.5f, 22.5f}, {5, 20}, {5.75f, 17.4f}, {6.5f, 15.5f},
                                 {7, 14.4f}, {9, 14.4f}};
  for (const ImpedanceCase& z : cases) {
    const plot::CurveSet c = Generate(plot_fixture::TransformerRecord(1000, 480, z.z, 1), {});
    EXPECT_NEAR(Cur(c, 3, 3) / Cur(c, 1, 1) * 2, z.multiple, 1e-4) << z.z;
  }
}

TEST(CurveGeneration, TransformerDeltaPrimaryShiftsBandTwo) {
  for (int code : {3, 4}) {
    const plot::CurveSet c = Generate(plot_fixture::TransformerRecord(1000, 480, 5.75f, code), {});
    const double factor = code == 3 ? 1.1547 : 0.8660;
    for (int p = 1; p <= 6; ++p) {
      EXPECT_NEAR(Cur(c, 2, p) / Cur(c, 1, p), factor, 1e-4) << code << " " << p;
      EXPECT_EQ(Time(c, 2, p), Time(c, 1, p));
    }
    EXPECT_EQ(Cur(c, 2, 7), 0);
  }
}

TEST(CurveGeneration, TransformerWithoutRatingOrVoltageYieldsNothing) {
  for (const curvedb::DeviceRecord& record :
       {plot_fixture::TransformerRecord(0, 480, 5.75f, 1), plot_fixture::TransformerRecord(1000, 0, 5.75f, 1),
        plot_fixture::TransformerRecord(-500, 480, 5.75f, 1), plot_fixture::TransformerRecord(1000, 480, NAN, 3)}) {
    SlotSettings settings{};
    settings.O[0] = 1;
    settings.O[1] = 1;
    const plot::CurveSet c = Generate(record, settings, true);
    EXPECT_EQ(PointCount(c), 0);
    EXPECT_EQ(plot_test::CountColour(0, 0, 639, 479, 12), 0);  // and no marks
  }
}

TEST(CurveGeneration, TransformerMarksOnlyInGraphicsMode) {
  SlotSettings settings{};
  settings.O[0] = 1;  // ANSI point
  settings.O[1] = 1;  // inrush point
  const curvedb::DeviceRecord record = plot_fixture::TransformerRecord(300, 480, 5.75f, 1);
  Generate(record, settings, false);
  EXPECT_EQ(plot_test::CountColour(0, 0, 639, 479, 12), 0);
  Generate(record, settings, true);
  // The inrush mark at (8 x FLA, 0.1 s): a cross through its centre and a
  // circle of radius 6 pixels; the viewport's corner is pixel (234, 5).
  const float fla = 300 / (std::sqrt(3.0f) * 480) * 1000;
  int16_t x = 0, y = 0;
  plot::MapCurvePoint(0.1f, 8 * fla, x, y);
  EXPECT_EQ(machine::GetPixel(234 + x, 5 + y), 12);
  EXPECT_EQ(machine::GetPixel(234 + x + 3, 5 + y + 3), 12);
  EXPECT_EQ(machine::GetPixel(234 + x + 6, 5 + y), 12);
  EXPECT_EQ(machine::GetPixel(234 + x + 2, 5 + y), 0);
  // The 6 x FLA line from 1000 s to 800 s.
  plot::MapCurvePoint(900.0f, 6 * fla, x, y);
  EXPECT_EQ(machine::GetPixel(234 + x, 5 + y), 12);
  // Nothing outside the plot viewport (234..589, 5..391).
  EXPECT_EQ(plot_test::CountColour(0, 0, 233, 479, 12) + plot_test::CountColour(590, 0, 639, 479, 12) +
                plot_test::CountColour(0, 392, 639, 479, 12),
            0);
}

// ---- Cable and motor ------------------------------------------------------------------------

TEST(CurveGeneration, CableDamage) {
  SlotSettings copper = plot_fixture::SettingsFor(7);
  plot::CurveSet c = Generate(plot_fixture::RecordFor(7), copper);
  EXPECT_NEAR(Cur(c, 1, 4), 26470, 5);  // 1 s
  EXPECT_EQ(Time(c, 1, 4), 1);
  EXPECT_NEAR(Cur(c, 1, 6) / Cur(c, 1, 4), 10, 1e-4);  // 0.01 s
  EXPECT_EQ(Time(c, 1, 1), 1000);
  SlotSettings aluminium = copper;
  aluminium.O[0] = 2;
  aluminium.O[1] = 2;
  c = Generate(plot_fixture::RecordFor(7), aluminium);
  EXPECT_NEAR(Cur(c, 1, 4), std::sqrt(0.0125 * std::log10(378.0 / 303.0)) * 500000 * 2, 5);
  SlotSettings reversed = copper;
  reversed.S[0] = 150;  // operating above damage: no square root of a negative number
  reversed.S[1] = 75;
  EXPECT_EQ(PointCount(Generate(plot_fixture::RecordFor(7), reversed)), 0);
  SlotSettings frozen = copper;
  frozen.S[0] = -300;  // below absolute zero of the formula
  EXPECT_EQ(PointCount(Generate(plot_fixture::RecordFor(7), frozen)), 0);
}

struct MotorCase {
  int method, tap;
  float fraction;
};

TEST(CurveGeneration, MotorStarting) {
  const MotorCase cases[] = {{1, 0, 1.0f}, {2, 0, 0.33f}, {3, 0, 0.5f}, {4, 0, 1.0f}, {5, 1, 0.8f},
                             {5, 3, 0.5f}, {6, 2, 0.42f}, {6, 3, 0.25f}, {6, 4, 0.0f}, {7, 1, 0.0f}};
  for (const MotorCase& m : cases) {
    SlotSettings settings = plot_fixture::SettingsFor(8);
    settings.O[0] = static_cast<int16_t>(m.method);
    settings.O[1] = static_cast<int16_t>(m.tap);
    const plot::CurveSet c = Generate(plot_fixture::RecordFor(8), settings);
    SCOPED_TRACE(std::to_string(m.method) + "/" + std::to_string(m.tap));
    EXPECT_EQ(Cur(c, 1, 1), 100);
    EXPECT_EQ(Time(c, 1, 1), 1000);
    EXPECT_EQ(Time(c, 1, 2), 5);
    EXPECT_FLOAT_EQ(Cur(c, 1, 3), m.fraction * 6 * 100);
    EXPECT_FLOAT_EQ(Cur(c, 1, 4), m.fraction * 6 * 100);
    EXPECT_FLOAT_EQ(Time(c, 1, 4), 0.01f);
  }
}

}  // namespace
