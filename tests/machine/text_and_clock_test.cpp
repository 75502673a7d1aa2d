// The shared text helpers and the calendar that tests pin.
#include <gtest/gtest.h>

#include "machine/machine.h"

namespace {

// Checks upper-casing and blank trimming, then the date override: Today returns the date given to
// PinToday until PinToday receives nullopt, which brings back the real clock.
TEST(Text, UpperCasesOnlyAsciiLettersAndTrimsBlanks) {
  EXPECT_EQ(machine::UpperText("plant-1.kpj"), "PLANT-1.KPJ");
  EXPECT_EQ(machine::UpperText("m\x81ller"), "M\x81LLER");  // CP437 bytes stay
  EXPECT_EQ(machine::TrimmedRight("  AB  "), "  AB");
  EXPECT_EQ(machine::Trimmed("  AB C  "), "AB C");
  EXPECT_EQ(machine::Trimmed("    "), "");
}

TEST(Clock, APinnedDateIsTodayAndPrintsAsDosDoes) {
  machine::PinToday(machine::Date{2031, 2, 7});
  EXPECT_EQ(machine::DateText(machine::Today()), "02-07-2031");
  // The real date varies, so only a lower bound and the text length can be checked.
  machine::PinToday(std::nullopt);
  const machine::Date now = machine::Today();
  EXPECT_GE(now.year, 2024);
  EXPECT_EQ(machine::DateText(now).size(), 10u);
}

}  // namespace
