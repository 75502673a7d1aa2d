// The hardcopy program KESTRA4: sends the selected drawings of the current
// project to one output device in one of nine formats (LaserJet PCL raster,
// Epson 9- and 24-pin and IBM screen dumps, HP-GL and DM/PL plotters, DXF,
// PCX and Encapsulated PostScript), then hands control back to KESTRA1.
//
// Rests on the chain block (menu/chain_block.h), the project file records,
// the options record, the plot engine (plot/plot.h) and the machine layer.
// The job's own state (output channel 19, the job tables, the raster strips)
// lives in one process-local record, HardcopyJob.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/options_record.h"
#include "machine/machine.h"

namespace hardcopy {

constexpr int kStripRows = 300;
constexpr int kStripBytes = 150;
constexpr int kPageDots = 1200;

// Formats (PlotFormat).
constexpr int kFormatLaserJet = 1;
constexpr int kFormatEpson9 = 2;
constexpr int kFormatEpson24 = 3;
constexpr int kFormatIbm = 4;
constexpr int kFormatHpgl = 5;
constexpr int kFormatDmpl = 6;
constexpr int kFormatDxf = 7;
constexpr int kFormatPcx = 8;
constexpr int kFormatEps = 9;

// Abort codes left in RunStatus.
constexpr int16_t kDrawingAbandoned = -99;
constexpr int16_t kRunAbandoned = -999;

using Strip = std::array<std::array<uint8_t, kStripBytes>, kStripRows>;

// The output dispatch: the line and text primitives of the current format.
// Line modes: 1 separate segment, 2 continue a path, 3 start a path.
struct OutputPrimitives {
  void (*line)(int x1, int y1, int x2, int y2, int mode);
  void (*text)(float row, float column, std::string_view text);
  void (*pen)(int pen);  // selects a pen; null for formats without pens
  // Device units per text row and column of the format's text grid.
  double (*row_units)();
  double (*column_units)();
};

struct HardcopyJob {
  common::OptionsRecord options{};
  machine::RecordFile project_file{};  // the project, opened read only
  machine::Channel channel19{};  // the single output stream (port or file)
  bool channel_open = false;
  int format = 0;
  int destination = 0;
  int scale = 1;                 // HardcopyScale
  int page_offset_x = 0;         // PageOffsetX, device units
  int page_offset_y = 0;
  // Job tables.
  std::array<int, 11> pens{};
  std::array<std::array<int, 3>, 11> line_types{};
  std::array<int, 8> bit_mask{};
  Strip page_strip{};
  Strip curve_strip{};
  int pass = 1;                  // LaserJet pass 1-4, read by RasterLine
  int raster_target = 1;         // strip the LaserJet dispatch draws into
  // Corner box (device legend) of the current drawing.
  int legend_flag = 0;
  int legend_entries = 0;
  int box_row_height = 50;
  int box_column_width = 50;
  int box_margin = 5;
  int non_default_range = 0;
  bool drawing_corner_box = false;  // the box's own lines pass the clear area
  // Shift of the plotter jobs that brings the frame and labels outside the
  // plot window into the first quadrant (plotter units, 0 outside a job).
  int shift_x = 0;
  int shift_y = 0;
  OutputPrimitives output{};
  std::string project_name;      // for the title block
};

// The job of this process.
HardcopyJob& Job();

// ---- Utility routines ---------------------------------------------------------

std::string LocateMissingFileByMode(std::string_view specification, int mode);
void UtilPrintAtColour(int colour, int row, int column, std::string_view text);
void UtilPrintCentred(int colour, int row, std::string_view text);
// Column at which UtilPrintCentred starts a text of `length` characters.
int CentredColumn(size_t length);
void UtilResetScreenColours();
// Waits for a key: its character code, or 256 + scan code for an extended key.
float WaitKeyCode();
// Looks at the keyboard without waiting: the key code as WaitKeyCode gives
// it, or 0 when no key is typed ahead.
int PollKeyCode();
int16_t MaxInteger(int16_t a, int16_t b);
int16_t MinInteger(int16_t a, int16_t b);
std::string TrimString(std::string_view text);
// The locator handed to the plot engine for curve files.
std::string LocateForPlot(std::string_view name, int mode);
// Writes bytes or text to output channel 19.
void Send(std::string_view text);
void SendBytes(std::span<const uint8_t> bytes);
// Decimal text of an integer without blanks.
std::string IntText(long value);
// Shortest decimal text of a figure read from a drawing (the voltage of the
// title lines); a damaged value, infinite or not a number, reads 0.
std::string NumberText(double value);

// ---- Job and drawing loop ------------------------------------------------------

// The program: launch check already done by the main.  Ends by handing over.
[[noreturn]] void HardcopyMain();
// The job body: output device, drawings, returns to HardcopyMain.
void RunDrawingLoop();
// The per-drawing file name: base cut to 8 characters after a drive prefix,
// else 6, then the drawing number and the format's extension.
std::string DrawingOutputFileName(std::string_view base, int drawing, int format);
std::string_view FormatExtension(int format);
// The serial or parallel device name of OutputPort.
std::string OutputDeviceName(const common::OptionsRecord& options);
void OpenDrawingOutputFile(std::string_view base, int drawing);
// Plot window, scale and offsets of the format (for HP-GL and DM/PL from the
// plot size and offsets of the options record).
void SetFormatWindow(int format);

// ---- Graph composer -------------------------------------------------------------

// Which parts of a figure are produced: lines, texts or both.
constexpr int kLines = 1;
constexpr int kTexts = 2;

// The frame around the whole drawing (labels, titles, title block) in
// composer units, and the y of the title block's upper line; every mark of
// the composer lies inside it.
struct FrameBox {
  int left;
  int top;
  int right;
  int bottom;
  int block;
};
FrameBox DrawingFrame();

void ComposeGrid(int parts);
// Plots slot 0..9's curves through the line primitive; false when the slot
// has no device to draw.
bool ComposeSlotCurve(int slot);
// The tag of slot 0..9: leader lines and/or text.
void ComposeTag(int slot, int parts);
// The slot loop of the vector jobs: each plotted slot's curve, then its tag
// (after `pen_up` is written), then one look at the keyboard; Escape sets
// RunStatus to -99 and ends the loop.  Returns false after Escape.
bool ComposeSlotLoop(std::string_view pen_up);
// The device legend in the lower-left corner: a box with one row per entry,
// each holding the screen's symbol of its device type (lines only).
void ComposeCornerBox(int parts);
void ComposeFrameAndTitle(int parts);
// A text at a device position through the text primitive (the position is
// converted to the format's text grid).
void ComposeTextAt(int x, int y, std::string_view text);
// True when a slot is plotted: curve file name and device id non-blank.
bool SlotPlotted(int slot);
// Prepares the corner-box values and the non-default-range flag.
void PrepareCornerBox();
// The area strictly inside the corner box, which the grid, the curves and the
// tags leave clear as the screen clears its legend (the box's own lines pass
// it); false when no box is drawn or while the box draws its own lines.
struct ClearArea {
  int left;
  int top;
  int right;
  int bottom;
};
bool CornerBoxClearArea(ClearArea& area);

// ---- Plotter jobs ---------------------------------------------------------------

// Written positions of the plotters.
int PlotterX(int x);
int PlotterY(int y);
// The grid-line shortening around the corner box; dmpl selects the DM/PL rule.
void ShortenAroundCornerBox(int& x1, int& y1, int& x2, int& y2, bool dmpl);
void HpglLine(int x1, int y1, int x2, int y2, int mode);
void DmplLine(int x1, int y1, int x2, int y2, int mode);
void HpglText(float row, float column, std::string_view text);
void DmplText(float row, float column, std::string_view text);
void PlotHpglDrawing();
void PlotDmplDrawing();

// ---- Printer jobs ---------------------------------------------------------------

void PrintEpsonScreenDump(int pins);
void PrintIbmScreenDump();
void PrintLaserJetRaster();
void RasterLine(int x1, int y1, int x2, int y2, int mode);
void PclText(float row, float column, std::string_view text);
void MergeRasterRow(std::span<const uint8_t, kStripBytes> source, std::span<uint8_t, kStripBytes> destination);
// The progress of strip row 0..299 in the form "###%": row x 100 / 299
// rounded to a whole percent.
std::string PercentCompleteText(int row);
// The byte of screen column x in the band with top row r (bit 7 the top row).
uint8_t BandByte(int x, int r);

// ---- Export jobs ------------------------------------------------------------------

void WriteDxfDrawing();
void WriteEpsDrawing();
void WritePcxDrawing(std::string_view file_name);
void DxfLine(int x1, int y1, int x2, int y2, int mode);
void DxfText(float row, float column, std::string_view text);
void EpsLine(int x1, int y1, int x2, int y2, int mode);
void EpsText(float row, float column, std::string_view text);

// Draws the current drawing on the graphics screen with the plot engine
// (grid settings from the drawing, tags shown): the preview and screen dumps.
void DrawDrawingOnScreen();

}  // namespace hardcopy
