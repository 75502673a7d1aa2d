// Screen tests of the curve database manager: kestra5 runs under the headless
// host with a key script on a fixture project whose default database LIB.CRV
// lies in a temporary directory (drive C:).  The program drive K: holds the
// manager, the form and help files and a stand-in master menu that ends the
// run, so each script ends where the manager hands over.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/editor/fixture.h"
#include "tests/plot/plot_fixtures.h"
#include "tests/support/host_run.h"
#include "tests/support/program_drive.h"
#include "tests/support/png_snapshot.h"
#include "tests/support/test_files.h"
#include "tests/support/text_snapshot.h"

namespace {

namespace fs = std::filesystem;
using curvedb::DeviceRecord;

class ManagerScreens : public editor_test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    kestra_test::MakeProgramDrive(root_.path / "prog", KESTRA_PROGRAM_DIR, "kestra5");
    fs::create_directories(root_.path / "snaps");
    editor_test::WriteProject("C:\\PLANT.KPJ", 1, "LIB");
  }

  static void WriteDatabase(const std::vector<DeviceRecord>& devices) {
    editor_test::WriteDatabase("C:\\LIB.CRV", devices);
  }

  // Runs the manager with a script; true when the host ran it to its end
  // with every check held (else log_ tells why).
  bool Run(const std::string& script) {
    std::ofstream(root_.path / "script.keys") << script;
    const kestra_test::HostRun run = kestra_test::RunKestra(
        root_.path, kestra_test::HeadlessScript("script.keys", "snaps",
                                                {"--drive", "K=" + (root_.path / "prog").string(), "--project",
                                                 "C:\\PLANT", "--", (root_.path / "prog" / "kestra5").string()}));
    log_ = run.Log();
    return run.status == 0;
  }

  // The devices of LIB.CRV in list order.
  static std::vector<DeviceRecord> Devices() {
    curvedb::CurveDatabase database = curvedb::OpenCurveDatabase("C:\\LIB.CRV");
    std::vector<DeviceRecord> devices;
    for (int p = 1; p <= database.index.count; ++p) {
      devices.push_back(curvedb::ReadDevice(database, database.index.entry[p]));
    }
    curvedb::LeaveCurveDatabase(database);
    return devices;
  }

  // The rows of a text snapshot, non-ASCII characters as '#'.
  std::vector<std::string> Rows(const std::string& name) const {
    std::vector<std::string> rows;
    for (const std::u32string& row : kestra_test::ReadTextRows(root_.path / "snaps" / (name + ".txt"))) {
      std::string text;
      for (char32_t c : row) text += c < 128 ? static_cast<char>(c) : '#';
      rows.push_back(text);
    }
    return rows;
  }

  kestra_test::SnapshotImage Picture(const std::string& name) const {
    return kestra_test::ReadPngSnapshot(root_.path / "snaps" / (name + ".png"));
  }

  std::vector<std::string> HelpLines() const {
    std::ifstream in(root_.path / "LIB.HLP", std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line.substr(0, line.find('\r')));
    return lines;
  }

  std::string log_;
};

std::string Trimmed(const char* text, size_t width) {
  std::string trimmed(text, width);
  trimmed.erase(trimmed.find_last_not_of(' ') + 1);
  return trimmed;
}

DeviceRecord Named(DeviceRecord record, const std::string& model) {
  machine::SetFixedText(record.Model, model);
  return record;
}

// A new device type typed over the old one loads the form of the new type,
// whose fields are then edited; the model typed before is kept.
TEST_F(ManagerScreens, ChangingTheTypeLoadsTheFormOfTheNewType) {
  WriteDatabase({plot_fixture::RecordFor(1)});
  ASSERT_TRUE(Run("key Enter\n"
                  "expect EDIT DEVICE\n"
                  "type NEWMODEL\n"
                  "key Enter\n"
                  "type 2\n"
                  "key Enter\n"
                  "expect NON ADJUST. CB\n"
                  "expect-not SAVE CHANGES?\n"
                  "type MAKER\n"
                  "key F3\n"
                  "expect DEVICE 1 OF 1\n"
                  "key Esc\n"
                  "end 0\n"))
      << log_;
  const DeviceRecord device = Devices().at(0);
  EXPECT_EQ(Trimmed(device.Model, 14), "NEWMODEL");
  EXPECT_EQ(device.DeviceType, curvedb::kFixedBreaker);
  EXPECT_EQ(Trimmed(device.Manufacturer, 16), "MAKER");
}

// An adjustable breaker with thermal points 1-3 and magnetic points 11-13.
DeviceRecord SectionedBreaker() {
  DeviceRecord record = plot_fixture::BlankRecord(3);
  record.Rating = 100;
  const float thermal[3][2] = {{100, 1000}, {150, 300}, {200, 100}};
  const float magnetic[3][2] = {{1000, 5}, {2000, 0.05f}, {5000, 0.02f}};
  for (int band = 1; band <= 2; ++band) {
    for (int p = 0; p < 3; ++p) {
      plot_fixture::SetPoint(record, band, p + 1, thermal[p][0] * band, thermal[p][1]);
      plot_fixture::SetPoint(record, band, p + 11, magnetic[p][0] * band, magnetic[p][1]);
    }
  }
  for (int p = 0; p < 6; ++p) record.CurveCurrent[p][2] = 500.0f * static_cast<float>(p + 1);  // settings
  return record;
}

// Saving after a change of the comment alone leaves every cell of the types
// whose tables hold sections or settings as it was.
TEST_F(ManagerScreens, SavingKeepsTheSectionedTables) {
  const std::vector<DeviceRecord> devices = {SectionedBreaker(), plot_fixture::RecordFor(4),
                                             plot_fixture::RecordFor(5)};
  WriteDatabase(devices);
  std::string script;
  for (int n = 1; n <= 3; ++n) {
    // The highlight stays on the device edited last.
    script += std::string(n > 1 ? "key Down\n" : "") + "key Enter\nexpect EDIT DEVICE\nkey Enter*3\ntype NEW COMMENT\nkey F3\n";
  }
  ASSERT_TRUE(Run(script + "key Esc\nend 0\n")) << log_;
  const std::vector<DeviceRecord> saved = Devices();
  ASSERT_EQ(saved.size(), devices.size());
  for (size_t i = 0; i < devices.size(); ++i) {
    EXPECT_EQ(Trimmed(saved[i].Comment, 34), "NEW COMMENT") << "type " << devices[i].DeviceType;
    EXPECT_EQ(std::memcmp(saved[i].CurveCurrent, devices[i].CurveCurrent, sizeof devices[i].CurveCurrent), 0)
        << "type " << devices[i].DeviceType;
    EXPECT_EQ(std::memcmp(saved[i].CurveTime, devices[i].CurveTime, sizeof devices[i].CurveTime), 0)
        << "type " << devices[i].DeviceType;
    EXPECT_EQ(std::memcmp(saved[i].Settings, devices[i].Settings, sizeof devices[i].Settings), 0)
        << "type " << devices[i].DeviceType;
  }
}

// The pixel of (current A, time s) on the manager's graph of a device: plot
// rectangle (50, 10) 844 x 840 virtual units, default axes.
void CurvePixel(float current, float time, int& x, int& y) {
  plot::PlotState& p = menu::Chain().Plot;
  p.Window = {50, 10, 840, 844};
  p.CurrentMultiplier = 1;
  p.Axis = {plot::kDefaultMinCurrent, plot::kDefaultMaxCurrent, plot::kDefaultMinTime, plot::kDefaultMaxTime};
  plot::ComputeAxisScales();
  int16_t px = 0, py = 0, cx = 0, cy = 0;
  plot::MapCurvePoint(time, current, px, py);
  plot::ScaleToScreen(p.Window.PlotX0, p.Window.PlotY0, cx, cy);
  x = cx + px;
  y = cy + py;
}

bool CurveNear(const kestra_test::SnapshotImage& image, float current, float time) {
  constexpr uint32_t kYellow = 0xFFFF55;  // the curve colour of the graph
  int x = 0, y = 0;
  CurvePixel(current, time, x, y);
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px >= 0 && py >= 0 && px < image.width && py < image.height && image.At(px, py) == kYellow) return true;
    }
  }
  return false;
}

// F2 draws each type's curve as a new slot of a drawing shows it: a point
// that lies on that curve is drawn.
TEST_F(ManagerScreens, TheGraphShowsTheCurveOfEveryType) {
  DeviceRecord cable = plot_fixture::BlankRecord(7);
  cable.Options[0] = 1;          // copper
  cable.Options[1] = 1;          // one cable per phase
  cable.Settings[1] = 500000.0f;  // circular mils
  const float cable_100s = std::sqrt(0.0297f / 100.0f * std::log10(384.0f / 309.0f)) * 500000.0f;
  struct Case {
    DeviceRecord record;
    float current, time;  // a point of the curve shown
  };
  const Case cases[] = {
      {plot_fixture::RecordFor(1), 100 * 1.5f * 1.15f, 600},  // the fuse's average curve
      {plot_fixture::RecordFor(2), 300, 600},
      {SectionedBreaker(), 150, 300},                          // thermal part, below the 500 A pickup
      {plot_fixture::RecordFor(4), 360, 10},                   // long-time pickup at its lowest setting
      {plot_fixture::RecordFor(5), 1.5f, 20},                  // dial 1 at 1.5 times a 1 A tap
      {plot_fixture::RecordFor(6), 4.75f * 1202.8f, 60},
      {cable, cable_100s, 100},                                // 75 to 150 C
      {plot_fixture::RecordFor(8), 1, 100},                    // full-load current, per unit
      {plot_fixture::RecordFor(9), 60, 100},
  };
  std::vector<DeviceRecord> devices;
  std::string script;
  for (size_t i = 0; i < std::size(cases); ++i) {
    devices.push_back(cases[i].record);
    script += std::string(i > 0 ? "key Down\n" : "") + "key F2\nexpect F7-ADJUST DEVICE\nsnap curve" +
              std::to_string(cases[i].record.DeviceType) + "\nkey Esc\n";
  }
  WriteDatabase(devices);
  ASSERT_TRUE(Run(script + "expect DEVICE 9 OF 9\nkey Esc\nend 0\n")) << log_;
  for (const Case& c : cases) {
    const int type = c.record.DeviceType;
    EXPECT_TRUE(CurveNear(Picture("curve" + std::to_string(type)), c.current, c.time)) << "type " << type;
  }
}

// F10 on an edit form lists the keys its key line names; an entry chosen
// acts as its key: F3 saves, Esc leaves.
TEST_F(ManagerScreens, TheEditFormsKeyListActsAsItsKeys) {
  WriteDatabase({plot_fixture::RecordFor(2)});
  ASSERT_TRUE(Run("key Enter\n"
                  "type LISTED\n"
                  "key F10\n"
                  "expect PGUP  PREVIOUS POINTS\n"
                  "expect ESC   EXIT\n"
                  "key Enter\n"
                  "expect DEVICE 1 OF 1\n"
                  "key Enter\n"
                  "key F10\n"
                  "key Down*4\n"
                  "key Enter\n"
                  "expect DEVICE 1 OF 1\n"
                  "key Esc\n"
                  "end 0\n"))
      << log_;
  EXPECT_EQ(Trimmed(Devices().at(0).Model, 14), "LISTED");
}

// F7 on the graph refuses a rating beyond the 16-bit cell with the range
// message and takes the one typed next.
TEST_F(ManagerScreens, TheGraphsRatingOutsideItsCellIsRefused) {
  WriteDatabase({plot_fixture::RecordFor(1)});
  ASSERT_TRUE(Run("key F2\nkey F7\ntype 40000\nkey Enter\n"
                  "expect INPUT OF 40000 IS HIGH! VALID RANGE IS 0 TO 32767\nkey Space\n"
                  "expect DEVICE RATING (AMPERES):\ntype 150\nkey Enter\n"
                  "expect F7-ADJUST DEVICE\nkey Esc\nexpect DEVICE 1 OF 1\nkey Esc\nend 0\n"))
      << log_;
  EXPECT_EQ(Devices().at(0).Rating, 150);
}

// A rating beyond the 16-bit cell is refused with the range message, on the
// form of every type that has one.
TEST_F(ManagerScreens, ARatingOutsideItsCellIsRefused) {
  WriteDatabase({plot_fixture::RecordFor(1), plot_fixture::RecordFor(2), SectionedBreaker(),
                 plot_fixture::RecordFor(4)});
  std::string script;
  for (int n = 1; n <= 4; ++n) {
    script += std::string(n > 1 ? "key Down\n" : "") +
              "key Enter\nkey Enter*5\n"
              "type 99999\nkey Enter\nexpect INPUT OF 99999 IS HIGH! VALID RANGE IS -32768 TO 32767\nkey Space\n"
              "type -40000\nkey Enter\nexpect INPUT OF -40000 IS LOW! VALID RANGE IS -32768 TO 32767\nkey Space\n"
              "key F3\n" + (n == 1 ? "type N\n" : "");  // the fuse: no new bands
  }
  ASSERT_TRUE(Run(script + "key Esc\nend 0\n")) << log_;
  const std::vector<DeviceRecord> saved = Devices();
  const int ratings[] = {100, 200, 100, 800};
  for (size_t i = 0; i < saved.size(); ++i) EXPECT_EQ(saved[i].Rating, ratings[i]) << "type " << i + 1;
}

// Numbers too wide for the VOLTAGE and RATING columns are shown in thousands,
// on the list and in the help file, and the rows keep their closing "<".
TEST_F(ManagerScreens, WideNumbersStayInTheirColumns) {
  DeviceRecord cable = Named(plot_fixture::BlankRecord(7), "KCMIL2000");
  cable.Settings[1] = 2000000.0f;
  DeviceRecord fuse = Named(plot_fixture::RecordFor(1), "HIGHVOLT");
  fuse.Voltage = 999999.5f;
  WriteDatabase({cable, fuse});
  ASSERT_TRUE(Run("snap list\nkey Down\nsnap second\nkey Esc\nend 0\n")) << log_;
  const std::vector<std::string> first = Rows("list");
  EXPECT_EQ(first.at(6).substr(1, 78),
            ">    1. KCMIL2000        TEST              CABLE DAMAGE        480   2,000K  <");
  EXPECT_EQ(Rows("second").at(7).substr(1, 78),
            ">    2. HIGHVOLT         TEST              FUSE             1,000K      100  <");
  const std::vector<std::string> help = HelpLines();
  ASSERT_GE(help.size(), 10u);
  EXPECT_EQ(help[8].substr(57), "      480   2,000K ");
  EXPECT_EQ(help[9].substr(57), "   1,000K      100 ");
  for (const std::string& line : help) EXPECT_EQ(line.size(), 76u) << line;
}

// A device whose model is "Bogus Entry" is listed and edited as any other;
// so is a device whose model is blank.
TEST_F(ManagerScreens, EveryModelAUserCanTypeIsADevice) {
  DeviceRecord bogus = Named(plot_fixture::RecordFor(2), "Bogus Entry");
  machine::SetFixedText(bogus.Comment, "A REAL DEVICE");
  WriteDatabase({Named(plot_fixture::RecordFor(1), ""), bogus});
  ASSERT_TRUE(Run("key Enter\n"
                  "expect EDIT DEVICE\n"
                  "key Esc\n"
                  "key Down\n"
                  "expect >    2. Bogus Entry\n"
                  "expect A REAL DEVICE\n"
                  "key Enter\n"
                  "expect EDIT DEVICE\n"
                  "expect Bogus Entry\n"
                  "key Esc\n"
                  "expect DEVICE 2 OF 2\n"
                  "key Esc\n"
                  "end 0\n"))
      << log_;
}

// Messages stay on their row: a long one never scrolls the screen, and a
// message over a key line (the fuse's two-line question, the list help's
// last line) clears it and gives it back.
TEST_F(ManagerScreens, MessagesStayOnTheirRows) {
  std::vector<DeviceRecord> devices(1000, plot_fixture::RecordFor(1));
  devices[0].CurveTime[1][0] = 700;  // band 1 out of order: the form stays
  WriteDatabase(devices);
  ASSERT_TRUE(Run("key Enter\n"
                  "key F3\n"
                  "expect CURVES FROM THE AVERAGE MELT CURVE DATA? (Y/N)\n"
                  "type N\n"
                  "expect DEVICE DATA IS ENTERED IN IMPROPER ORDER\n"
                  "key Space\n"
                  "snap form\n"
                  "key Esc\n"
                  "key F6\n"
                  "type 1\nkey Enter\ntype 1050\nkey Enter\ntype 1\nkey F3\n"
                  "snap range\n"
                  "key Space\n"
                  "key F10\n"
                  "snap help\n"
                  "key Space\n"
                  "snap list\n"
                  "key Esc\n"
                  "end 0\n"))
      << log_;
  EXPECT_NE(Rows("form").at(23).find("F3-SAVE   PGUP/PGDN-SCROLL POINTS"), std::string::npos);
  const std::vector<std::string> range = Rows("range");
  ASSERT_EQ(range.size(), 25u);
  EXPECT_EQ(range[0], "#" + std::string(78, '#') + "#");  // the box still on row 1
  EXPECT_NE(range[24].find("DEVICES ARE 1 TO 1000, THE DESTINATION 1 TO 1001. PRESS ANY KEY:"), std::string::npos)
      << range[24];
  const std::vector<std::string> help = Rows("help");
  EXPECT_EQ(help.at(23), "  PRESS ANY KEY TO CONTINUE:" + std::string(52, ' '));
  EXPECT_NE(Rows("list").at(23).find("ENTER-EDIT  ARROWS/PGUP/PGDN-MOVE"), std::string::npos);
}

}  // namespace
