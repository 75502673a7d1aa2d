// Tests of the hardcopy program's pure routines and byte streams: output file
// names, device names, plot windows, the plotter and raster primitives, the
// plotter jobs' command streams, the screen-dump bytes and the missing-file
// search.  Each test runs on a fresh machine with drive D: mapped to a
// temporary directory, keys queued on the local console.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "hardcopy/hardcopy.h"
#include "machine/machine.h"
#include "menu/chain_block.h"
#include "plot/plot.h"
#include "project/project_file.h"
#include "tests/support/test_directory.h"
#include "tests/support/fresh_machine.h"

namespace {

using namespace hardcopy;

// Calls the hardcopy routines one at a time and compares their results with exact names, numbers,
// dots and command bytes. The routines work on two globals, Job() and menu::Chain(), which SetUp
// prepares afresh and the tests then alter. A test of a byte stream usually calls PrepareDrawing,
// then OpenOutput, then the routine, and finally Output, which closes the channel and returns what
// was written. Keys are queued before the call that reads them, so nothing waits for a person.
class HardcopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only C and D are mapped here; directory "a" waits for the missing-file test, which maps
    // drive A itself.
    std::filesystem::create_directories(root_.path / "a");
    kestra_test::ResetFreshMachine({{'C', root_.path / "c"}, {'D', root_.path / "d"}}, 'C');
    menu::ChainBlock& chain = menu::Chain();
    chain.DataDrive.set("D");
    chain.ProjectDrive.set("C");
    Job() = HardcopyJob{};
    Job().options = common::DefaultOptionsRecord();
    for (int i = 0; i < 8; ++i) Job().bit_mask[static_cast<size_t>(i)] = 1 << i;
    Job().pens.fill(1);
    chain.DrawingBuffer = project::NewDrawingRecord(1);
  }
  void TearDown() override {
    machine::LocalClearConsole();
    // Covers a test that ends between OpenOutput and Output, so the channel is closed before the
    // temporary directory goes.
    if (Job().channel_open) machine::CloseChannel(Job().channel19);
    Job().channel_open = false;
  }

  // The path is relative to the host directory, not to a drive: "d/PLANT.KPJ" is seen by the
  // program as D:PLANT.KPJ. The directory must already exist, since the stream doesn't create it.
  void Touch(const std::string& relative) { std::ofstream(root_.path / relative) << "x"; }

  // Opens channel 19 on a file of drive D.
  void OpenOutput() {
    Job().channel19 = machine::OpenChannel("D:OUT.BIN");
    Job().channel_open = true;
  }
  // Closes the channel first so that the file is complete when read. A further stream needs a new
  // OpenOutput, which starts the file empty again.
  std::string Output() {
    machine::CloseChannel(Job().channel19);
    Job().channel_open = false;
    return root_.Read("d/OUT.BIN");
  }
  // A drawing at the default ranges with the format's window.
  void PrepareDrawing(int format) {
    Job().format = format;
    SetFormatWindow(format);
    plot::PlotState& state = menu::Chain().Plot;
    // Both axes span five decades: 0.1 to 10000 and 0.01 to 1000.
    state.Axis = {0.1f, 10000.0f, 0.01f, 1000.0f};
    state.CurrentMultiplier = 1;
    plot::ComputeAxisScales();
    PrepareCornerBox();
  }

  // The test framework builds a new fixture object for each test, so no test sees another's files.
  kestra_test::TestDirectory root_{"kestra-hardcopy"};
};

// The base is cut to six characters, not counting a drive prefix, whatever the number's length:
// PLANT22 with 3 gives PLANT2 + 3, and PROJECT1 with 12 gives PROJEC + 12, eight characters in
// all.
TEST_F(HardcopyTest, OutputFileNamesCutTheBaseAndAddNumberAndExtension) {
  struct Case {
    const char* base;
    int drawing;
    int format;
    const char* name;
  } cases[] = {{"PLANT22", 3, kFormatHpgl, "PLANT23.HPP"},
               {"C:PROJECT1", 12, kFormatDxf, "C:PROJEC12.DXF"},
               {"PROJECT1", 12, kFormatDxf, "PROJEC12.DXF"},
               {"AB", 1, kFormatLaserJet, "AB1.HPJ"},
               {"D:X", 24, kFormatEps, "D:X24.EPS"}};
  for (const Case& c : cases) EXPECT_EQ(DrawingOutputFileName(c.base, c.drawing, c.format), c.name) << c.base;
}

TEST_F(HardcopyTest, DeviceNamesOfParallelAndSerialPorts) {
  common::OptionsRecord options = common::DefaultOptionsRecord();
  options.OutputPort = 2;
  EXPECT_EQ(OutputDeviceName(options), "LPT2:BIN");
  // Serial ports follow the parallel ones in the numbering: 4 is COM1 and 5 is COM2.
  options.OutputPort = 4;
  EXPECT_EQ(OutputDeviceName(options), "COM1:9600,E,7,1,CS65000,DS");
  options.OutputPort = 5;
  options.SerialBaud = 1200;
  options.SerialParity[0] = 'N';
  options.SerialDataBits = 8;
  EXPECT_EQ(OutputDeviceName(options), "COM2:1200,N,8,1,CS65000,DS");
}

// The column is 41 - length / 2, with halves going to the even number: length 3 gives 39.5 and so
// 40, length 5 gives 38.5 and so 38, length 11 gives 35.5 and so 36.
TEST_F(HardcopyTest, CentredTextsStartAtTheEvenRoundedColumn) {
  EXPECT_EQ(CentredColumn(3), 40);
  EXPECT_EQ(CentredColumn(4), 39);
  EXPECT_EQ(CentredColumn(5), 38);
  EXPECT_EQ(CentredColumn(11), 36);
}

TEST_F(HardcopyTest, PlotterWindowsFollowThePlotSize) {
  Job().options.SheetWidth = 6.0f;
  Job().options.SheetHeight = 6.0f;
  Job().options.PlotOffsetX = 1.0f;
  SetFormatWindow(kFormatDmpl);
  // A reference into the chain block, so it shows the result of each later SetFormatWindow call.
  const plot::PlotWindow& w = menu::Chain().Plot.Window;
  EXPECT_EQ(w.PlotHeight, 2100);
  EXPECT_EQ(w.PlotWidth, 1600);
  EXPECT_EQ(Job().scale, 3);
  EXPECT_EQ(Job().page_offset_x, 200);
  SetFormatWindow(kFormatHpgl);
  // HP-GL takes 1021 units to the inch here: 6 x 1021 = 6126 for the height and 1 x 1021 for the
  // offset.
  EXPECT_EQ(w.PlotHeight, 6126);
  EXPECT_EQ(Job().page_offset_x, 1021);
  Job().options.PlotLayout = 1;
  SetFormatWindow(kFormatHpgl);
  EXPECT_EQ(w.PlotWidth, 9700);  // 9.5 in on the preprinted form
  EXPECT_EQ(w.PlotHeight, 11295);
  SetFormatWindow(kFormatLaserJet);
  EXPECT_EQ(w.PlotX0, 50);
  EXPECT_EQ(w.PlotHeight, 1199);
  EXPECT_EQ(w.PlotWidth, 1050);
  // A damaged options file's sizes are held within the window's range.
  Job().options.PlotLayout = 0;
  Job().options.SheetHeight = 1e30f;
  Job().options.SheetWidth = -1e30f;
  // NaN compares false with both limits, so a plain range check wouldn't catch it; it has to come
  // out as the lower limit.
  Job().options.PlotOffsetX = std::nanf("");
  SetFormatWindow(kFormatHpgl);
  EXPECT_EQ(w.PlotHeight, 32767);
  EXPECT_EQ(w.PlotWidth, -32768);
  EXPECT_EQ(Job().page_offset_x, -32768);
}

TEST_F(HardcopyTest, PlotterLineModesAndTexts) {
  // The height of 2000 turns y over, since plotters count upwards: y 0 is sent as 2000 and y 50 as
  // 1950. Text at row 30, column 40 lands at 800,1000, the middle of the window.
  menu::Chain().Plot.Window = {0, 0, 2000, 1600};
  OpenOutput();
  HpglLine(0, 0, 100, 50, 1);
  HpglLine(0, 0, 100, 50, 2);
  HpglLine(0, 0, 100, 50, 3);
  HpglLine(0, 0, 100, 50, 4);
  DmplLine(0, 0, 100, 50, 1);
  DmplLine(0, 0, 100, 50, 2);
  DmplLine(0, 0, 100, 50, 3);
  HpglText(30, 40, "A");
  DmplText(30, 40, "B");
  EXPECT_EQ(Output(),
            "PU;PA0,2000,PD100,1950;PU;PA0,2000,100,1950;PU;PA0,2000,PD100,1950;"
            "U0,2000,D100,1950,U,0,2000,100,1950,U0,2000,D100,1950,"
            "PA800,1000;LBA\x03;800,1000,DS12 B_U");
}

TEST_F(HardcopyTest, FullWidthGridLinesStopAtTheCornerBox) {
  menu::Chain().Plot.Window = {0, 0, 2000, 1600};
  HardcopyJob& job = Job();
  job.legend_flag = 1;
  job.legend_entries = 2;
  job.box_row_height = 150;
  job.box_column_width = 150;
  job.box_margin = 15;
  job.non_default_range = 0;
  // Box top: 2000 - 2 x 150 - 30 = 1670.
  int x1 = 0, y1 = 1800, x2 = 1600, y2 = 1800;
  ShortenAroundCornerBox(x1, y1, x2, y2, false);
  // The line at y 1800 lies below the box top, so it would cross the box; its start moves to 2 x
  // 150 + 15 = 315.
  EXPECT_EQ(x1, 315);
  int vx1 = 100, vy1 = 0, vx2 = 100, vy2 = 2000;
  ShortenAroundCornerBox(vx1, vy1, vx2, vy2, false);
  EXPECT_EQ(vy2, 2000);  // HP-GL lets vertical lines cross the box
  // The previous call left the end points unchanged, so they can be used again. With the last
  // argument true the line stops at the box top.
  ShortenAroundCornerBox(vx1, vy1, vx2, vy2, true);
  EXPECT_EQ(vy2, 1670);
  // With a non-default range the box takes no space from the grid, and the same horizontal line
  // keeps its start at 0.
  job.non_default_range = 1;
  int hx1 = 0, hy1 = 1800, hx2 = 1600, hy2 = 1800;
  ShortenAroundCornerBox(hx1, hy1, hx2, hy2, true);
  EXPECT_EQ(hx1, 0);
}

TEST_F(HardcopyTest, HpglDrawingWithoutDevices) {
  PrepareDrawing(kFormatHpgl);
  OpenOutput();
  PlotHpglDrawing();
  const std::string out = Output();
  EXPECT_EQ(out.rfind("IN;VS15;SR0.5,0.5;SP1;", 0), 0u) << out.substr(0, 40);
  EXPECT_NE(out.find("LBT\x03;"), std::string::npos);  // the time-axis title, a letter a row
  EXPECT_NE(out.find("LBDRAWING: DRAWING #1"), std::string::npos);
  EXPECT_NE(out.find("PU;SP1;PU;PU;PA"), std::string::npos);  // box (no entries), then the frame
  // The last label is closed, the pen is put away and the carriage goes to the origin.
  EXPECT_EQ(out.substr(out.size() - 11), "\x03;SP0;PA0,0");
  EXPECT_EQ(out.find('\n'), std::string::npos);
  EXPECT_EQ(menu::Chain().RunStatus, 0);
}

TEST_F(HardcopyTest, DmplEndsWithHomeAndLineEnd) {
  PrepareDrawing(kFormatDmpl);
  OpenOutput();
  PlotDmplDrawing();
  std::string out = Output();
  EXPECT_EQ(out.rfind(";: P1, U H A EC5, ", 0), 0u);
  EXPECT_EQ(out.substr(out.size() - 9), "P0, H Z\r\n");
  Job().options.PlotLayout = 1;
  // Needed again because the layout changes the plot window.
  PrepareDrawing(kFormatDmpl);
  OpenOutput();
  PlotDmplDrawing();
  out = Output();
  // Preprinted: no grid, no frame; the corner box of the legend flag has no entries.
  EXPECT_EQ(out, ";: P1, U H A EC5, UP1UP0, H\r\n");
}

TEST_F(HardcopyTest, EscapeDuringTheSlotsEndsThePlotAtOnce) {
  PrepareDrawing(kFormatHpgl);
  menu::Chain().DrawingBuffer.OneLineShown = 1;
  menu::Chain().DrawingBuffer.OneLineSequence[0] = 1;
  // PrepareDrawing worked out the box before the one-line entry was set, so it has to be computed
  // again.
  PrepareCornerBox();
  machine::LocalQueueKey({27, 0, 0});
  OpenOutput();
  PlotHpglDrawing();
  const std::string out = Output();
  EXPECT_EQ(menu::Chain().RunStatus, kDrawingAbandoned);
  // Even an abandoned plot puts its pen away and returns to the origin.
  EXPECT_EQ(out.substr(out.size() - 9), "SP0;PA0,0");
  EXPECT_EQ(out.find("LB1 FUSE"), std::string::npos);  // no corner box
  EXPECT_EQ(out.find("LBDRAWING"), std::string::npos);  // no title block
}

TEST_F(HardcopyTest, RasterLinesSetDotsOfTheCurrentPassOnly) {
  PrepareDrawing(kFormatLaserJet);
  HardcopyJob& job = Job();
  for (int pass = 1; pass <= 4; ++pass) {
    // RasterLine adds dots and clears none, so the strip must be emptied before each pass.
    for (auto& row : job.page_strip) row.fill(0);
    job.pass = pass;
    // Row 350 belongs to pass 2, which covers rows 300 to 599, and lands on strip row 50. The
    // window cuts the line to columns 50 to 1100, which makes 1051 dots.
    RasterLine(0, 350, 1199, 350, 1);
    // Lies beyond the 4 x 300 = 1200 rows of the page, so it must leave no dot in any pass.
    RasterLine(0, 1250, 1199, 1250, 1);
    int dots = 0;
    for (int r = 0; r < kStripRows; ++r) {
      for (int b = 0; b < kStripBytes; ++b) {
        for (int bit = 0; bit < 8; ++bit) {
          // The leftmost dot of a byte is its high bit.
          if (job.page_strip[r][b] & (0x80 >> bit)) {
            ++dots;
            EXPECT_EQ(r, 50);
            EXPECT_GE(b * 8 + bit, 50);
            EXPECT_LE(b * 8 + bit, 1100);
          }
        }
      }
    }
    EXPECT_EQ(dots, pass == 2 ? 1051 : 0) << "pass " << pass;
  }
  // A diagonal sets one dot per step along its major axis; mode 3 sets none.
  for (auto& row : job.curve_strip) row.fill(0);
  job.pass = 1;
  RasterLine(100, 10, 120, 0, 2);
  RasterLine(100, 10, 120, 0, 3);
  int dots = 0;
  for (auto& row : job.curve_strip)
    for (uint8_t byte : row) dots += __builtin_popcount(byte);
  // The line spans 20 columns and 10 rows; one dot per column with both ends counted gives 21.
  EXPECT_EQ(dots, 21);
  EXPECT_TRUE(job.curve_strip[10][100 / 8] & (0x80 >> (100 % 8)));
  EXPECT_TRUE(job.curve_strip[0][120 / 8] & (0x80 >> (120 % 8)));
}

TEST_F(HardcopyTest, MergeSkipsZeroBytesAndOrsTheRest) {
  std::array<uint8_t, kStripBytes> source{};
  std::array<uint8_t, kStripBytes> destination{};
  source[0] = 0x0F;
  destination[0] = 0xF0;
  destination[1] = 0x55;
  MergeRasterRow(source, destination);
  EXPECT_EQ(destination[0], 0xFF);
  EXPECT_EQ(destination[1], 0x55);
}

TEST_F(HardcopyTest, PclTextPositionsInPrinterUnits) {
  OpenOutput();
  // Row 60 becomes 60 x 52.5 = 3150 and column 77 becomes 77 x 30 = 2310. Three characters of 30
  // units then end at 2400, so column 80 is brought back to 2310 as well.
  PclText(60, 77, "END");
  // Outside the page a position is held at its edge, the text on the page.
  PclText(-1, 80, "END");
  EXPECT_EQ(Output(), "\x1B*p3150Y\x1B*p2310XEND\x1B*p0Y\x1B*p2310XEND");
}

TEST_F(HardcopyTest, StripProgressIsRoundedToWholePercents) {
  // A strip's rows run from 0 to 299, and the number is padded to three places; row 298 already
  // rounds up to 100.
  const std::pair<int, const char*> cases[] = {{0, "  0%"}, {2, "  1%"}, {150, " 50%"}, {298, "100%"}, {299, "100%"}};
  for (const auto& [row, text] : cases) EXPECT_EQ(PercentCompleteText(row), text) << row;
}

TEST_F(HardcopyTest, BandBytesPutTheTopRowInTheHighBit) {
  machine::SetVideoMode(machine::kModeGraphics);
  machine::SetPixel(3, 8, 8);
  machine::SetPixel(3, 15, 1);
  // Row 8 gives 128 and row 15 gives 1, together 129. The two pixels have different colours, and
  // both count as set.
  EXPECT_EQ(BandByte(3, 8), 129);
  EXPECT_EQ(BandByte(4, 8), 0);
}

TEST_F(HardcopyTest, ScreenDumpsStopAfterTheBandDuringWhichEscapeCame) {
  PrepareDrawing(kFormatEpson9);
  machine::LocalQueueKey({27, 0, 0});
  OpenOutput();
  PrintEpsonScreenDump(1);
  std::string out = Output();
  EXPECT_EQ(menu::Chain().RunStatus, kRunAbandoned);
  // Three bytes of line spacing, four of graphics header and one band of 1920 data bytes; the
  // header's count is 0x80 + 7 x 256 = 1920.
  ASSERT_EQ(out.size(), 3u + 4u + 1920u);
  EXPECT_EQ(out.substr(0, 7), std::string("\x1B\x33\x18\x1BZ\x80\x07", 7));
  EXPECT_EQ(machine::VideoMode(), machine::kModeText);

  // The first dump left kRunAbandoned here, which must not carry over into the second.
  menu::Chain().RunStatus = 0;
  PrepareDrawing(kFormatIbm);
  machine::LocalQueueKey({27, 0, 0});
  OpenOutput();
  PrintIbmScreenDump();
  out = Output();
  ASSERT_EQ(out.size(), 3u + 4u + 1920u + 3u);
  // Unlike the Epson dump, this one still sends its closing bytes after Escape: the line spacing
  // is reset and the page ejected.
  EXPECT_EQ(out.substr(out.size() - 3), "\x1B\x32\x0C");
}

TEST_F(HardcopyTest, WaitKeyCodeGivesExtendedKeysAbove256) {
  machine::LocalQueueKey({0, 59, 0});
  machine::LocalQueueKey({'a', 30, 0});
  // A key with character 0 is reported as 256 plus its scan code: 256 + 59 = 315.
  EXPECT_EQ(WaitKeyCode(), 315.0f);
  EXPECT_EQ(WaitKeyCode(), 97.0f);
  // Polling an empty queue returns 0 at once, where WaitKeyCode would wait.
  EXPECT_EQ(PollKeyCode(), 0);
}

TEST_F(HardcopyTest, MissingFileSearchTriesTheSharedDrivesThenAsks) {
  Touch("d/PLANT.KPJ");
  EXPECT_EQ(LocateMissingFileByMode("C:PLANT.KPJ", 0), "D:PLANT.KPJ");
  // Mode 2 doesn't report the copy on D that mode 0 has just found.
  EXPECT_EQ(LocateMissingFileByMode("C:PLANT.KPJ", 2), "");
  EXPECT_EQ(LocateMissingFileByMode("C:NONE.KPJ", 1), "");
  EXPECT_NE(machine::CellCharacter(0, 30), '*');  // mode 1 leaves the screen alone
  // Mode 0: any key but Escape selects drive A.
  machine::MapDrive('A', (root_.path / "a").string());
  Touch("a/NONE.KPJ");
  // Not a drive letter, yet mode 0 takes it as consent to look on A, once the other drives have
  // failed.
  machine::LocalQueueKey({'7', 0, 0});
  EXPECT_EQ(LocateMissingFileByMode("C:NONE.KPJ", 0), "A:NONE.KPJ");
  // Mode 3: a letter names the drive.
  Touch("c/LATE.KPJ");
  std::filesystem::create_directories(root_.path / "b");
  machine::MapDrive('B', (root_.path / "b").string());
  Touch("b/ONB.KPJ");
  // The lower-case letter comes back as "B:", put in front of a name that had no drive.
  machine::LocalQueueKey({'b', 0, 0});
  EXPECT_EQ(LocateMissingFileByMode("ONB.KPJ", 3), "B:ONB.KPJ");
}

}  // namespace
