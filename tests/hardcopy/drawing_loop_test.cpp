// The drawing loop on a fixture project: the per-drawing output files of the
// selected drawings in each vector and raster format, a curve with its tag,
// and the message when nothing is selected.  The curve database is the plot
// engine's fixture database (drive C).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/hardcopy/hardcopy_fixture.h"
#include "hardcopy/hardcopy.h"
#include "machine/machine.h"
#include "menu/chain_block.h"
#include "project/project_file.h"

namespace {

using namespace hardcopy;

// Runs RunDrawingLoop over a three-drawing project and judges it by the files it leaves and the
// text on the screen. SetUp resets the global job, writes the project and leaves it open in
// Job().project_file, which stays open across several runs in one test. A test then sets the
// options, directly or through RunToFile, runs the loop and reads the results from the host
// directory behind drive C. TearDown closes the project file before it drops that directory.
class DrawingLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come first: it replaces the whole job, so a pen or file handle set earlier would be
    // lost.
    database_ = hardcopy_fixture::FreshHardcopyJob();
    // Every pen starts as 1; a different one here makes the curve's pen change visible as "SP2;"
    // in the HP-GL file.
    Job().pens[1] = 2;
    WriteProject(3);
    Job().project_file = machine::OpenRecordFile("C:PLANT.KPJ", project::kProjectRecordLength);
  }
  void TearDown() override {
    machine::CloseRecordFile(Job().project_file);
    machine::LocalClearConsole();
    // Goes last, because drive C is mapped only while the database object lives.
    database_.reset();
  }

  // Three drawings; drawing 1 holds a fuse with a tag.
  static void WriteProject(int drawings) {
    machine::RecordFile file = hardcopy_fixture::NewFixtureProject();
    uint8_t bytes[project::kProjectRecordLength];
    for (int n = 1; n <= drawings; ++n) {
      // The shared buffer is replaced for each drawing, so the fuse and tag of drawing 1 don't
      // carry over to 2 and 3.
      menu::Chain().DrawingBuffer = project::NewDrawingRecord(n);
      if (n == 1) {
        plot_fixture::FillSlot(0, curvedb::kFuse, 1);
        project::DeviceSlot& slot = menu::Chain().DrawingBuffer.Slot[0];
        plot_fixture::SetText(slot.LabelText, sizeof slot.LabelText, "TAG1");
        slot.LabelCurrent = 300.0f;
        slot.LabelTime = 10.0f;
        slot.LabelAux = 1000.0f;
      }
      project::EncodeDrawingRecord(menu::Chain().DrawingBuffer, bytes);
      // Records 1 to 4 hold the general and cover records, so drawing 1 goes to record 5 and
      // drawing 3 to record 7.
      machine::WriteRecord(file, n + 4, bytes);
    }
    machine::CloseRecordFile(file);
  }

  // Binary mode keeps CR LF pairs and control bytes as written. A file that doesn't exist reads as
  // an empty string.
  std::string HostFile(const std::string& name) const {
    std::ifstream in(database_->directory / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool HostExists(const std::string& name) const { return std::filesystem::exists(database_->directory / name); }

  // The selection array counts from 0: entries 0 and 2 choose drawings 1 and 3, and 2 stays out as
  // the control.
  void RunToFile(int format) {
    common::OptionsRecord& options = Job().options;
    options.OutputDestination = 3;
    options.PlotFormat = static_cast<int16_t>(format);
    options.DrawingSelection[0] = 1;
    options.DrawingSelection[2] = 1;
    RunDrawingLoop();
  }

  std::unique_ptr<plot_fixture::FixtureDatabase> database_;
};

size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  // Moves on by one character after a match, so overlapping matches count too: "aa" occurs twice
  // in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

TEST_F(DrawingLoopTest, HpglFilesOfTheSelectedDrawings) {
  RunToFile(kFormatHpgl);
  EXPECT_TRUE(HostExists("PLANT1.HPP"));
  EXPECT_FALSE(HostExists("PLANT2.HPP"));
  const std::string first = HostFile("PLANT1.HPP");
  const std::string third = HostFile("PLANT3.HPP");
  EXPECT_NE(first.find("LBTAG1\x03;"), std::string::npos);
  // The curve: paths started with the pen down and continued.
  EXPECT_GT(Count(first, ";PA"), Count(third, ";PA"));
  EXPECT_NE(first.find("SP2;"), std::string::npos) << "pen of slot 1";
  EXPECT_EQ(third.rfind("IN;VS15;SR0.5,0.5;SP1;", 0), 0u);
  // Array rows 5 and 7 are the sixth and eighth screen lines; 80 characters are taken from each
  // 81-byte row.
  const std::string screen = [] {
    char lines[machine::kTextRows][81];
    machine::ScreenTextLines(lines, machine::kTextRows);
    return std::string(lines[5], 80) + std::string(lines[7], 80);
  }();
  EXPECT_NE(screen.find("2 DRAWING(S) SELECTED OUT OF 3"), std::string::npos);
  EXPECT_NE(screen.find("1 DRAWING(S) COMPLETED"), std::string::npos);
}

TEST_F(DrawingLoopTest, LaserJetPagesAreFourStripsOfRasterRows) {
  RunToFile(kFormatLaserJet);
  const std::string page = HostFile("PLANT1.HPJ");
  // The literal is split before "E" because E is a hex digit and would otherwise be read as part
  // of the \x1B escape.
  EXPECT_EQ(page.rfind("\x1B" "E\x1B*t150R\x1B*r0A", 0), 0u);
  // Each row is 150 bytes, or 1200 dots, and 1200 rows make four strips of 300.
  EXPECT_EQ(Count(page, "\x1B*b150W"), 1200u);
  EXPECT_NE(page.find("TAG1"), std::string::npos);
  EXPECT_EQ(page.substr(page.size() - 7), "\x1B*rB\x0C\x1B" "E");
  // The curve leaves more ink on drawing 1's page than the empty grid of 3.
  auto ink = [](const std::string& bytes) {
    size_t dots = 0;
    // Counts the set bits of the whole file, commands and text included, so the figure serves to
    // compare two pages, not to count dots.
    for (char c : bytes) dots += static_cast<size_t>(__builtin_popcount(static_cast<uint8_t>(c)));
    return dots;
  };
  EXPECT_GT(ink(page), ink(HostFile("PLANT3.HPJ")));
}

TEST_F(DrawingLoopTest, DxfAndEpsFilesAreComplete) {
  RunToFile(kFormatDxf);
  const std::string dxf = HostFile("PLANT1.DXF");
  EXPECT_EQ(dxf.rfind("0\r\nSECTION\r\n2\r\nENTITIES\r\n", 0), 0u);
  EXPECT_EQ(dxf.substr(dxf.size() - 19), "0\r\nENDSEC\r\n0\r\nEOF\r\n");
  EXPECT_NE(dxf.find("TEXT\r\n8\r\n0\r\n"), std::string::npos);
  RunToFile(kFormatEps);
  const std::string eps = HostFile("PLANT3.EPS");
  EXPECT_EQ(eps.rfind("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: ", 0), 0u);
  // Parentheses delimit a PostScript string, so those inside the title must arrive escaped with
  // backslashes.
  EXPECT_NE(eps.find("(CURRENT IN AMPERES \\(X 1\\))"), std::string::npos);
  EXPECT_EQ(eps.substr(eps.size() - 15), "showpage\n%%EOF\n");
}

TEST_F(DrawingLoopTest, NothingSelectedShowsTheMessage) {
  // Queued before the run because the message waits for a key.
  machine::LocalQueueKey({' ', 57, 0});
  Job().options.OutputDestination = 3;
  RunDrawingLoop();
  char lines[machine::kTextRows][81];
  machine::ScreenTextLines(lines, machine::kTextRows);
  EXPECT_NE(std::string(lines[11]).find("NO DRAWINGS SELECTED TO PLOT.  PRESS ANY KEY: "), std::string::npos);
  EXPECT_FALSE(HostExists("PLANT1.HPJ"));
}

}  // namespace
