// The display module: the DisplayType table, the recorded state and the two
// video modes the viewer switches.
#include <gtest/gtest.h>

#include "machine/machine.h"
#include "picture/display.h"

namespace {

using picture::CurrentDisplay;

// type and colour are what the caller passes; the other fields are what must be recorded, and the
// recorded type can differ from the requested one.
struct DisplayCase {
  int type, colour;
  int recorded_type, width, height, bytes_per_line, colours;
};

TEST(DisplayTypes, SelectRecordsTheTableRow) {
  // Type 4 with colour 4 is recorded as type 5. The line length follows the way pixels are stored:
  // 640 pixels at eight to a byte take 80 bytes in type 18, while type 19 uses a whole byte for
  // each and needs 320.
  const DisplayCase cases[] = {
      {4, 0, 4, 320, 200, 80, 4},     {4, 4, 5, 320, 200, 80, 4},    {5, 0, 5, 320, 200, 80, 4},
      {6, 0, 6, 640, 200, 80, 2},     {13, 0, 13, 320, 200, 40, 16}, {14, 0, 14, 640, 200, 80, 16},
      {15, 0, 15, 640, 350, 80, 16},  {16, 0, 16, 640, 350, 80, 16}, {17, 0, 17, 640, 480, 80, 2},
      {18, 0, 18, 640, 480, 80, 16},  {19, 0, 19, 320, 200, 320, 256}, {20, 0, 20, 720, 348, 90, 2},
      {88, 0, 88, 800, 600, 100, 16}, {101, 0, 101, 1024, 768, 128, 16}, {105, 0, 105, 800, 600, 800, 256},
  };
  for (const DisplayCase& c : cases) {
    // Without the reset, a value left by the previous row could hide one that was not recorded.
    picture::ResetDisplayState();
    ASSERT_EQ(picture::SelectDisplayType(c.type, c.colour, 0), 0) << c.type;
    const picture::DisplayState& d = CurrentDisplay();
    EXPECT_EQ(d.type, c.recorded_type) << c.type;
    EXPECT_EQ(d.width, c.width) << c.type;
    EXPECT_EQ(d.height, c.height) << c.type;
    EXPECT_EQ(d.bytes_per_line, c.bytes_per_line) << c.type;
    EXPECT_EQ(d.colours, c.colours) << c.type;
    // The clip corner is the last pixel inside, so a width of 640 gives 639.
    EXPECT_EQ(d.clip_x1, c.width - 1) << c.type;
    EXPECT_EQ(d.clip_y1, c.height - 1) << c.type;
  }
  picture::SelectDisplayType(18, 0, 0);
  EXPECT_EQ(CurrentDisplay().segment, 0xA000);
  EXPECT_EQ(CurrentDisplay().palette_registers, picture::kEgaPaletteRegisters);
}

TEST(DisplayTypes, UnknownNumbersRecordNothingAndTextTypesOnlyTheirNumber) {
  picture::ResetDisplayState();
  ASSERT_EQ(picture::SelectDisplayType(18, 0, 0), 0);
  // A refused number must leave the earlier record alone, hence type 18 is still expected after
  // each of them.
  for (int type : {-1, 8, 9, 10, 11, 12, 21, 33, 104, 8513, 9999}) {
    EXPECT_EQ(picture::SelectDisplayType(type, 0, 0), -1) << type;
    EXPECT_EQ(CurrentDisplay().type, 18) << type;
  }
  ASSERT_EQ(picture::SelectDisplayType(3, 0, 0), 0);
  EXPECT_EQ(CurrentDisplay().type, 3);
  // The size still comes from type 18, as a text type replaces only the number.
  EXPECT_EQ(CurrentDisplay().width, 640);
  EXPECT_EQ(CurrentDisplay().height, 480);
}

TEST(DisplayTypes, InformationFallsBackToTheVideoModeAndModesSwitch) {
  machine::ResetMemoryForTesting();
  picture::ResetDisplayState();
  // With no type recorded, the number reported is the machine's current video mode.
  EXPECT_EQ(picture::DisplayTypeNumber(), machine::kModeText);
  ASSERT_EQ(picture::SetDisplayMode(18, 0, 0), 0);
  EXPECT_EQ(machine::VideoMode(), machine::kModeGraphics);
  EXPECT_EQ(picture::DisplayTypeNumber(), 18);
  EXPECT_EQ(picture::DisplayWidth(), 640);
  EXPECT_EQ(picture::DisplayHeight(), 480);
  EXPECT_EQ(picture::DisplayColours(), 16);
  ASSERT_EQ(picture::SetDisplayMode(3, 0, 0), 0);
  EXPECT_EQ(machine::VideoMode(), machine::kModeText);
  // SelectDisplayType leaves the screen alone.
  machine::SetVideoMode(machine::kModeGraphics);
  // A marked pixel would reveal a cleared or redrawn screen, which the mode number alone would not
  // show.
  machine::Memory().video.pixels[1234] = 9;
  picture::SelectDisplayType(18, 0, 0);
  picture::SelectDisplayType(3, 0, 0);
  EXPECT_EQ(machine::VideoMode(), machine::kModeGraphics);
  EXPECT_EQ(machine::Memory().video.pixels[1234], 9);
  EXPECT_EQ(picture::SetDisplayMode(12, 0, 0), -1);
}

}  // namespace
