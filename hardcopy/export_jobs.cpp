// Export jobs: one drawing as a DXF drawing exchange file (R12 entities:
// lines and texts), as Encapsulated PostScript, or as a PCX picture of the
// graphics screen written by the capture program KESTRA4P, started as a child.
// Positions are the composer's device units (1/150 inch), flipped to y-up
// and moved by the page offsets.  Rests on the composer, the job record, the
// plot engine and the machine's channel and program services.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "hardcopy/hardcopy.h"
#include "menu/chain_block.h"
#include "plot/plot.h"

namespace hardcopy {
namespace {

constexpr double kExportRowUnits = 20.0;
constexpr double kExportColumnUnits = 12.0;

double ExportRowUnits() { return kExportRowUnits; }
double ExportColumnUnits() { return kExportColumnUnits; }

// The flipped, offset position of a composer point (as for the plotters).
void ExportPoint(double x, double y, long& out_x, long& out_y) {
  out_x = std::lrint(PlotterX(0) + x);
  out_y = std::lrint(PlotterY(0) - y);
}

void TextPoint(float row, float column, long& x, long& y) {
  ExportPoint(column * kExportColumnUnits, row * kExportRowUnits, x, y);
}

// The vector jobs' common body: grid, slots, corner box, frame and title.
void ComposeDrawing() {
  ComposeGrid(kLines | kTexts);
  if (!ComposeSlotLoop("")) return;
  ComposeCornerBox(kLines | kTexts);
  ComposeFrameAndTitle(kLines | kTexts);
}

// The EPS body is kept until the drawing is done, so that the bounding box
// in front of it can hold every mark: line ends with half the line width
// and texts with the box of the font's glyphs.
struct EpsPage {
  std::string body;
  double left = INFINITY;
  double bottom = INFINITY;
  double right = -INFINITY;
  double top = -INFINITY;
};
EpsPage& Eps() {
  static EpsPage page;
  return page;
}

constexpr double kEpsFontSize = 18.0;   // Courier, 150-dpi units
constexpr double kEpsLineWidth = 1.0;

void TakeIntoBox(double x1, double y1, double x2, double y2) {
  EpsPage& page = Eps();
  page.left = std::min({page.left, x1, x2});
  page.right = std::max({page.right, x1, x2});
  page.bottom = std::min({page.bottom, y1, y2});
  page.top = std::max({page.top, y1, y2});
}

std::string PostScriptString(std::string_view text) {
  std::string out = "(";
  for (char c : text) {
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out + ")";
}

// Hands `segment` the parts of a line that lie outside the corner box's clear
// area, as the printed page and the screen leave the legend clear: the
// stretch of the line inside the open box is cut out (the box's own lines,
// which run along its sides, are whole).
void OutsideCornerBox(double x1, double y1, double x2, double y2, void (*segment)(double, double, double, double)) {
  ClearArea box{};
  if (!CornerBoxClearArea(box)) {
    segment(x1, y1, x2, y2);
    return;
  }
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - box.left, box.right - x1, y1 - box.top, box.bottom - y1};
  double enter = 0;
  double leave = 1;
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] > 0) continue;
      segment(x1, y1, x2, y2);  // along a side or outside it
      return;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0) enter = std::max(enter, t);
    else leave = std::min(leave, t);
  }
  if (enter >= leave) {
    segment(x1, y1, x2, y2);
    return;
  }
  if (enter > 0) segment(x1, y1, x1 + enter * dx, y1 + enter * dy);
  if (leave < 1) segment(x1 + leave * dx, y1 + leave * dy, x2, y2);
}

void DxfSegment(double x1, double y1, double x2, double y2) {
  long ax = 0, ay = 0, bx = 0, by = 0;
  ExportPoint(x1, y1, ax, ay);
  ExportPoint(x2, y2, bx, by);
  Send("0\r\nLINE\r\n8\r\n0\r\n10\r\n" + IntText(ax) + "\r\n20\r\n" + IntText(ay) + "\r\n11\r\n" + IntText(bx) +
       "\r\n21\r\n" + IntText(by) + "\r\n");
}

void EpsSegment(double x1, double y1, double x2, double y2) {
  long ax = 0, ay = 0, bx = 0, by = 0;
  ExportPoint(x1, y1, ax, ay);
  ExportPoint(x2, y2, bx, by);
  const double half = kEpsLineWidth / 2.0;
  TakeIntoBox(std::min(ax, bx) - half, std::min(ay, by) - half, std::max(ax, bx) + half, std::max(ay, by) + half);
  Eps().body += IntText(bx) + " " + IntText(by) + " " + IntText(ax) + " " + IntText(ay) + " L\n";
}

}  // namespace

void DxfLine(int x1, int y1, int x2, int y2, int mode) {
  if (mode >= 1 && mode <= 3) OutsideCornerBox(x1, y1, x2, y2, DxfSegment);
}

void DxfText(float row, float column, std::string_view text) {
  long x = 0, y = 0;
  TextPoint(row, column, x, y);
  Send("0\r\nTEXT\r\n8\r\n0\r\n10\r\n" + IntText(x) + "\r\n20\r\n" + IntText(y) + "\r\n40\r\n12\r\n1\r\n" +
       std::string(text) + "\r\n");
}

void EpsLine(int x1, int y1, int x2, int y2, int mode) {
  if (mode >= 1 && mode <= 3) OutsideCornerBox(x1, y1, x2, y2, EpsSegment);
}

void EpsText(float row, float column, std::string_view text) {
  long x = 0, y = 0;
  TextPoint(row, column, x, y);
  // Courier's glyphs lie within -0.05 to 0.75 of the size across their
  // 0.6 advance and -0.3 to 0.9 of it up from the base line.
  const double size = kEpsFontSize;
  TakeIntoBox(x - 0.05 * size, y - 0.3 * size, x + (0.6 * static_cast<double>(text.size()) + 0.15) * size,
              y + 0.9 * size);
  Eps().body += PostScriptString(text) + " " + IntText(x) + " " + IntText(y) + " T\n";
}

void WriteDxfDrawing() {
  Job().output = {&DxfLine, &DxfText, nullptr, &ExportRowUnits, &ExportColumnUnits};
  Send("0\r\nSECTION\r\n2\r\nENTITIES\r\n");
  ComposeDrawing();
  Send("0\r\nENDSEC\r\n0\r\nEOF\r\n");
}

void WriteEpsDrawing() {
  HardcopyJob& job = Job();
  job.output = {&EpsLine, &EpsText, nullptr, &ExportRowUnits, &ExportColumnUnits};
  Eps() = EpsPage{};
  ComposeDrawing();
  EpsPage& page = Eps();
  if (page.body.empty()) TakeIntoBox(0, 0, 0, 0);
  // Points of 1/72 inch from the 150-dpi units, rounded outward.
  auto points = [](double units, bool up) {
    const double value = units * 72.0 / 150.0;
    return IntText(std::lrint(up ? std::ceil(value) : std::floor(value)));
  };
  Send("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: " + points(page.left, false) + " " + points(page.bottom, false) +
       " " + points(page.right, true) + " " + points(page.top, true) +
       "\n%%Title: " + TrimString(std::string(menu::Chain().DrawingBuffer.DrawingTitle, 13)) +
       "\n%%EndComments\n");
  Send("save\n/L { moveto lineto stroke } bind def\n/T { moveto show } bind def\n");
  Send("72 150 div dup scale " + IntText(static_cast<long>(kEpsLineWidth)) + " setlinewidth 1 setlinecap\n" +
       "/Courier findfont " + IntText(static_cast<long>(kEpsFontSize)) + " scalefont setfont\n");
  Send(page.body);
  page.body.clear();
  Send("restore\nshowpage\n%%EOF\n");
}

void WritePcxDrawing(std::string_view file_name) {
  menu::ChainBlock& chain = menu::Chain();
  chain.Toolkit.ScreenMode = plot::kGraphicsScreenMode;
  plot::EnterGraphicsMode();
  DrawDrawingOnScreen();
  const std::string capture = LocateMissingFileByMode(
      chain.ProgramDrive.str().substr(0, 1) + ":" + chain.ProgramDirectory.str() + "KESTRA4P.EXE", 2);
  const int result = capture.empty() ? -1 : machine::StartChild(capture + " " + std::string(file_name));
  machine::AnnounceProgram();
  plot::LeaveGraphicsMode();
  // The capture program's codes: 0 written, 252 short write (disk full),
  // anything else a file that could not be made.
  if (capture.empty() || result < 0) machine::RaiseRunTimeError(machine::kFileNotFound);
  if (result == 252) machine::RaiseRunTimeError(machine::kDiskFull);
  if (result != 0) machine::RaiseRunTimeError(machine::kPathFileAccessError);
}

}  // namespace hardcopy
