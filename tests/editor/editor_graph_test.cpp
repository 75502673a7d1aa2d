// Screen tests of what the engineer reads off the editor's graph: the editor
// kestra2 runs under the headless host with key scripts on fixture drawings,
// and its PNG and text snapshots are checked: axis labels after paging,
// adding, typing a drawing number, zooming and unzooming; a zoom at the end
// of the axes; the electronic breaker's I2T ramp; the screen under pop-ups;
// a slot emptied with its model; Esc on a settings form; numbers of a damaged
// drawing; a tag near the time labels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/plot/plot_screen_geometry.h"

namespace {

using namespace plot_screen;  // NOLINT: the geometry of the screen under test

class EditorGraph : public ::testing::Test {
 protected:
  ScreenFixture fixture_;
};

const std::vector<std::string> kDefaultTimes = {"1000", "100", "10", "1", "0.1", "0.01"};
const std::vector<std::string> kDefaultCurrentLabels = {"0.1", "1", "10", "100", "1000", "10000"};

// The numbers of the time label cells (top to bottom) and of the current
// label row (left to right) of a shot, as written.
std::vector<std::string> TimeLabels(const Shot& shot) {
  std::vector<std::string> labels;
  for (int i = 0; i <= 5; ++i) {
    std::string text = TextAt(shot, i < 5 ? TimeLabelRow(i) : BottomTimeLabelRow(), TimeLabelColumn(), 4);
    labels.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
  }
  return labels;
}
std::vector<std::string> CurrentLabels(const Shot& shot) {
  std::vector<std::string> labels;
  const std::string row = TextAt(shot, CurrentLabelRow(), 20, 60);
  for (size_t at = row.find_first_not_of(' '); at != std::string::npos; at = row.find_first_not_of(' ', at)) {
    const size_t end = row.find(' ', at);
    labels.push_back(row.substr(at, end - at));
    at = end;
  }
  return labels;
}

// The labels of a zoomed graph, whose limits come from the locator: six
// numbers on each axis, in order, each where its line puts it and drawn
// with nothing of older labels left in its cells.
void ExpectZoomedLabels(const Shot& shot, int multiplier = 1) {
  const std::vector<std::string> times = TimeLabels(shot);
  const std::vector<std::string> currents = CurrentLabels(shot);
  ASSERT_EQ(currents.size(), 6u) << TextAt(shot, CurrentLabelRow(), 0, 80);
  for (size_t i = 0; i + 1 < 6; ++i) {
    EXPECT_GT(std::atof(times[i].c_str()), std::atof(times[i + 1].c_str())) << times[i] << " " << times[i + 1];
    EXPECT_LT(std::atof(currents[i].c_str()), std::atof(currents[i + 1].c_str()))
        << currents[i] << " " << currents[i + 1];
  }
  ExpectLabels(shot, times, currents, multiplier);
}

// The default drawing, one at ten times the current (1 to 1000 A) and one at
// a hundred times with 0.1 to 100 s: every redraw shows the labels of the
// drawing shown, whatever was on the screen before.
TEST_F(EditorGraph, AxisLabelsAreAlwaysThoseOfTheDrawingShown) {
  project::DrawingRecord x10 = project::NewDrawingRecord(2);
  x10.CurrentMultiplier = 10;
  x10.MinCurrent = 1;
  x10.MaxCurrent = 1000;
  project::DrawingRecord x100 = project::NewDrawingRecord(3);
  x100.CurrentMultiplier = 100;
  x100.MinTime = 0.1f;
  x100.MaxTime = 100;
  const std::string zoom = "key F9\nkey Enter\nkey Right*20 Down*20\nkey Enter\n";
  const std::string script = "snap default\n" + zoom + "snap zoomed\nkey PgDn\nsnap x10\nkey PgDn\nsnap x100\n" +
                             zoom + "snap zoomed-x100\nkey S-F9\nsnap unzoomed\n" + zoom +
                             "key F5\nsnap added\n" + zoom +
                             "type 2\nkey Enter\nsnap typed\nkey Esc\nend 0\n";
  ASSERT_EQ(fixture_.Run({project::NewDrawingRecord(1), x10, x100}, script), 0) << fixture_.log();
  const std::vector<std::string> x10_currents = {"1", "3.981", "15.84", "63.09", "251.1", "1000"};
  const std::vector<std::string> x100_times = {"100", "25.1", "6.3", "1.58", "0.39", "0.1"};
  {
    SCOPED_TRACE("default");
    ExpectLabels(fixture_.Snap("default", "labels-default"), kDefaultTimes, kDefaultCurrentLabels);
  }
  {
    SCOPED_TRACE("zoomed");
    ExpectZoomedLabels(fixture_.Snap("zoomed", "labels-zoomed"));
  }
  {
    SCOPED_TRACE("x10 after the zoomed default");
    ExpectLabels(fixture_.Snap("x10", "labels-x10"), kDefaultTimes, x10_currents, 10);
  }
  {
    SCOPED_TRACE("x100");
    ExpectLabels(fixture_.Snap("x100", "labels-x100"), x100_times, kDefaultCurrentLabels, 100);
  }
  {
    SCOPED_TRACE("zoomed x100");
    ExpectZoomedLabels(fixture_.Snap("zoomed-x100", "labels-zoomed-x100"), 100);
  }
  {
    SCOPED_TRACE("Shift-F9");
    ExpectLabels(fixture_.Snap("unzoomed", "labels-unzoomed"), x100_times, kDefaultCurrentLabels, 100);
  }
  {
    SCOPED_TRACE("F5 after a zoom");
    ExpectLabels(fixture_.Snap("added", "labels-added"), kDefaultTimes, kDefaultCurrentLabels);
  }
  {
    SCOPED_TRACE("drawing number typed after a zoom");
    ExpectLabels(fixture_.Snap("typed", "labels-typed"), kDefaultTimes, x10_currents, 10);
  }
}

// Both zoom corners in the top right corner of the graph: the window keeps a
// width of 1.5 inside the axes' limits instead of closing.
TEST_F(EditorGraph, AZoomAtTheEndOfTheAxesNeverClosesThem) {
  const std::string script =
      "key F9\nkey Right*60 Up*60\nkey Enter\nexpect SECOND CORNER\nkey Enter\nsnap corner\nkey Esc\nend 0\n";
  ASSERT_EQ(fixture_.Run({project::NewDrawingRecord(1)}, script), 0) << fixture_.log();
  const Shot shot = fixture_.Snap("corner", "zoom-corner");
  ExpectZoomedLabels(shot);
  const std::vector<std::string> currents = CurrentLabels(shot);
  ASSERT_EQ(currents.size(), 6u);
  EXPECT_EQ(currents.front(), "6666");
  EXPECT_EQ(currents.back(), "10000");
  EXPECT_EQ(TimeLabels(shot).front(), "1000");
  EXPECT_EQ(TimeLabels(shot).back(), "666");
}

// The locator at the right end of the current axis reads whole amperes, on a
// drawing at one and at a hundred times the current.
TEST_F(EditorGraph, TheLocatorReadsWholeAmperesAtTheRightEnd) {
  project::DrawingRecord x100 = project::NewDrawingRecord(2);
  x100.CurrentMultiplier = 100;
  const std::string script =
      "key F3\nkey End*200\nexpect AMPS:      10000 A\nexpect-not e+0\nkey Esc\nkey PgDn\n"
      "key F3\nkey End*200\nexpect AMPS:    1000000 A\nexpect-not e+0\nkey Esc\nkey Esc\nend 0\n";
  ASSERT_EQ(fixture_.Run({project::NewDrawingRecord(1), x100}, script), 0) << fixture_.log();
}

// F10 on a settings form lists its keys over the graphics screen; Esc
// chosen there returns to the drawing.
TEST_F(EditorGraph, TheSettingsFormsKeyListReturnsToTheDrawing) {
  const std::string script =
      "key Enter Enter Enter\nkey F7\nexpect FUSE SETTINGS\nkey F10\n"
      "expect ESC  RETURN TO THE DRAWING\nkey Down\nkey Enter\nexpect DRAWING DATA\n"
      "expect-not FUSE SETTINGS\nkey Esc\nend 0\n";
  ASSERT_EQ(fixture_.Run({ScreenFixture::DrawingWith({{0, 1, 1, 0}})}, script), 0) << fixture_.log();
}

// An electronic breaker whose I2T ramp (nI2 = -2) reaches the short-time
// delay at 12 times pickup: the curve ends at the instantaneous pickup (30)
// and the maximum fault current (50, band 2 60) and draws nothing to the
// right of it above 0.1 s.
TEST_F(EditorGraph, TheElectronicBreakersRampStaysARamp) {
  ScreenFixture::WriteDevice(13, plot_fixture::RampUnitRecord({0.1f, 0.4f, -2, 30}));
  project::DrawingRecord drawing = ScreenFixture::DrawingWith({{0, 4, 1, 0}});
  project::DeviceSlot& slot = drawing.Slot[0];
  slot.CurveRecordNumber = 13;
  const plot_fixture::SlotSettings settings = plot_fixture::RampUnitSettings();
  std::copy(settings.S, settings.S + 15, slot.SettingValues);
  std::copy(settings.O, settings.O + 15, slot.OptionValues);
  ASSERT_EQ(fixture_.Run({drawing}, "snap ramp\nkey Esc\nend 0\n"), 0) << fixture_.log();
  const Image image = fixture_.Snap("ramp", "electronic-ramp").image;
  const uint32_t colour = kRgb[kSlotColour[1]];
  const Axes axes;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  CurvePixel(axes, 0.1, 65, x0, y0);
  CurvePixel(axes, 1000, 10000, x1, y1);
  EXPECT_EQ(Count(image, {x0, y1, x1, y0}, colour), 0);
  // The ramp itself: band 1 at 6 times pickup, 0.4 s.
  int x = 0, y = 0;
  CurvePixel(axes, 0.4, 6, x, y);
  EXPECT_TRUE(NearColour(image, x, y, colour));
  EXPECT_GE(Count(image, kWindow, colour), 100);
}

// Help (F1) on the drawing number and on the title, the key list (F10), the
// calculator (Alt-F10), the input-error box and the curve database chooser
// each leave the screen exactly as it was once they close, while the cursor
// is still in the field.
TEST_F(EditorGraph, PopUpsLeaveTheScreenAsItWas) {
  const std::string script =
      "snap number\nkey F1\nexpect DRAWING DATA\nkey Esc\nsnap help\n"
      "key F10\nexpect PREVIOUS DRAWING\nkey Esc\nsnap keys\n"
      "key A-F10\nexpect CALCULATOR\nkey Esc\nsnap calculator\n"
      "type x\nexpect IS NOT A VALID CHARACTER\nkey Space\nsnap error\n"
      "key Enter\nsnap title\nkey F1\nexpect DRAWING DATA\nkey Esc\nsnap title-help\n"
      "key Enter Enter\nsnap database\nkey F1\nexpect FIXTURE\nkey Esc\nsnap chooser\n"
      "key Esc\nend 0\n";
  ASSERT_EQ(fixture_.Run({ScreenFixture::DrawingWith({{0, 1, 1, 0}})}, script), 0) << fixture_.log();
  const struct {
    const char* before;
    const char* after;
  } pairs[] = {{"number", "help"},      {"number", "keys"},        {"number", "calculator"},
               {"number", "error"},     {"title", "title-help"},   {"database", "chooser"}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair.after);
    const Shot before = fixture_.Snap(pair.before, std::string("popup-") + pair.before);
    const Shot after = fixture_.Snap(pair.after, std::string("popup-") + pair.after);
    EXPECT_EQ(after.rows, before.rows);
    ASSERT_EQ(after.image.pixels.size(), before.image.pixels.size());
    int differing = 0;
    for (size_t i = 0; i < before.image.pixels.size(); ++i) differing += before.image.pixels[i] != after.image.pixels[i];
    EXPECT_EQ(differing, 0);
  }
  EXPECT_NE(TextAt(fixture_.Snap("database", "popup-database"), 4, 1, 11), "");
}

// A fuse's slot given another database and no model: the slot is empty, as
// its blank model says, on the screen and in the drawing saved.
TEST_F(EditorGraph, ABlankModelEmptiesTheSlot) {
  const std::string script =
      "key Enter Enter Enter\nexpect Trip Rating:\ntype OTHER\nkey Enter\nkey Enter\nkey Up\n"
      "expect DEVICE NOT SELECTED\nexpect-not Trip Rating:\nsnap emptied\nkey Esc\nend 0\n";
  ASSERT_EQ(fixture_.Run({ScreenFixture::DrawingWith({{0, 1, 1, 0}})}, script), 0) << fixture_.log();
  const Shot shot = fixture_.Snap("emptied", "blank-model");
  EXPECT_EQ(Count(shot.image, kWindow, kRgb[kSlotColour[1]]), 0);
  const project::DeviceSlot slot = ScreenFixture::SavedDrawing(1).Slot[0];
  EXPECT_EQ(machine::FixedTextTrimmed(slot.CurveFileName), "OTHER");
  EXPECT_EQ(machine::FixedTextTrimmed(slot.DeviceId), "");
  EXPECT_EQ(slot.CurveRecordNumber, 0);
  EXPECT_EQ(slot.DeviceType, 0);
  EXPECT_EQ(slot.SettingValues[12], 0);
  EXPECT_EQ(slot.SettingValues[13], 0);
  EXPECT_EQ(slot.FuseRating, 0);
}

// A converted fuse whose stored display option (1 or 2) is 0: Esc leaves its
// settings form at once and keeps the value.
TEST_F(EditorGraph, EscAlwaysLeavesASettingsForm) {
  project::DrawingRecord drawing = ScreenFixture::DrawingWith({{0, 1, 1, 0}});
  drawing.Slot[0].OptionValues[0] = 0;
  const std::string script =
      "key Enter Enter Enter Enter\nkey F7\nexpect FUSE SETTINGS\nsnap settings\nkey Esc\n"
      "expect DRAWING DATA\nexpect-not IS LOW\nsnap left\nkey Esc\nend 0\n";
  ASSERT_EQ(fixture_.Run({drawing}, script), 0) << fixture_.log();
  fixture_.Snap("settings", "esc-settings");
  fixture_.Snap("left", "esc-left");
  EXPECT_EQ(ScreenFixture::SavedDrawing(1).Slot[0].OptionValues[0], 0);
}

// A damaged drawing: an infinite voltage shows as 0 and gets the field's
// range message, an electronic breaker's NaN setting shows as 0 on its
// settings form; a trip rating of 74.5 shows as 75 on the panel.
TEST_F(EditorGraph, NumbersShownAreNumbers) {
  project::DrawingRecord drawing = ScreenFixture::DrawingWith({{0, 1, 1, 0}, {1, 4, 2, 0}});
  drawing.DrawingVoltage = INFINITY;
  drawing.Slot[0].SettingValues[13] = 74.5f;
  drawing.Slot[1].SettingValues[0] = NAN;
  const std::string script =
      "expect VOLTAGE:       0 V\nexpect-not inf\nsnap damaged\nkey Enter Enter Enter\n"
      "expect INPUT OF 0 IS LOW! VALID RANGE IS 1 TO 999999\nkey Space\ntype 480\nkey Enter\n"
      "expect Trip Rating:        75 A\nkey Enter Enter\nexpect LT:     0.000 A\nkey F7\n"
      "expect ELECTRONIC BREAKER SETTINGS\nexpect-not nan\nsnap nan-setting\nkey Esc\nexpect DRAWING DATA\n"
      "key Esc\nend 0\n";
  ASSERT_EQ(fixture_.Run({drawing}, script), 0) << fixture_.log();
  const Shot damaged = fixture_.Snap("damaged", "numbers-damaged");
  EXPECT_EQ(TextAt(damaged, 3, 0, 19), " VOLTAGE:       0 V");
  const Shot settings = fixture_.Snap("nan-setting", "numbers-nan-setting");
  EXPECT_EQ(TextAt(settings, 5, 43, 9), "    0.000");
  EXPECT_EQ(ScreenFixture::SavedDrawing(1).DrawingVoltage, 480);
}

// A tag at 1000 A and 100 s, beside the time label "100": it stands left of
// the label column, and every label and the axis title stay whole.
TEST_F(EditorGraph, ATagNeverCoversTheAxisLabels) {
  project::DrawingRecord drawing = ScreenFixture::DrawingWith({{0, 1, 1, 0}});
  machine::SetFixedText(drawing.Slot[0].LabelText, "MAIN FUSE");
  drawing.Slot[0].LabelCurrent = 1000;
  drawing.Slot[0].LabelTime = 100;
  ASSERT_EQ(fixture_.Run({drawing}, "snap tag\nkey Esc\nend 0\n"), 0) << fixture_.log();
  const Shot shot = fixture_.Snap("tag", "tag-right-edge");
  ExpectLabels(shot, kDefaultTimes, kDefaultCurrentLabels);
  EXPECT_EQ(TextAt(shot, TimeLabelRow(1), 61, 13), "MAIN FUSE    ");
  EXPECT_EQ(Count(shot.image, {TimeLabelColumn() * 8, 0, 639, 27 * 16}, kRgb[kSlotColour[1]]), 0);
}

}  // namespace
