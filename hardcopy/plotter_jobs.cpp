// Plotter jobs: one drawing as HP-GL or as Houston Instrument DM/PL commands
// on output channel 19, with the line and text primitives the composer
// reaches through the output dispatch.  Composer positions (y downward) are
// flipped into the plotters' y-up units here.  Rests on the job record, the
// composer and the plot window in the chain block.
#include <algorithm>
#include <cmath>
#include <string>

#include "hardcopy/hardcopy.h"
#include "menu/chain_block.h"

namespace hardcopy {
namespace {

const plot::PlotWindow& Window() { return menu::Chain().Plot.Window; }

double PlotterRowUnits() { return (Window().PlotY0 + Window().PlotHeight) / 60.0; }
double PlotterColumnUnits() { return (Window().PlotX0 + Window().PlotWidth) / 80.0; }

void HpglPen(int pen) { Send("SP" + IntText(pen) + ";"); }
void DmplPen(int pen) { Send("P" + IntText(pen) + " "); }

// The written position of a text cell (row, column).
void TextPosition(float row, float column, long& x, long& y) {
  const plot::PlotWindow& w = Window();
  const double far_x = w.PlotX0 + w.PlotWidth;
  const double far_y = w.PlotY0 + w.PlotHeight;
  x = std::lrint(far_x * column / 80.0) + Job().page_offset_x + Job().shift_x;
  y = std::lrint(far_y - far_y * row / 60.0) + Job().page_offset_y + Job().shift_y;
}

// A label's text with its terminator replaced by "-": the terminator would
// end the label early and send the rest of the text as commands.
std::string LabelText(std::string_view text, char terminator) {
  std::string label(text);
  std::replace(label.begin(), label.end(), terminator, '-');
  return label;
}

// The shift that brings the frame, the labels and the title block, which lie
// left of and below the plot window, into the first quadrant; none on the
// preprinted form, where only the curves, tags and box are drawn.
void ShiftIntoFirstQuadrant() {
  HardcopyJob& job = Job();
  job.shift_x = 0;
  job.shift_y = 0;
  if (job.options.PlotLayout == 1) return;
  const plot::PlotWindow& w = Window();
  const FrameBox frame = DrawingFrame();
  job.shift_x = std::max(0, w.PlotX0 - frame.left);
  job.shift_y = std::max(0, frame.bottom - (w.PlotY0 + w.PlotHeight));
}

// The line command of a mode: HP-GL or DM/PL strings around the positions.
void PlotterLine(int x1, int y1, int x2, int y2, int mode, bool dmpl) {
  if (mode < 1 || mode > 3) return;
  ShortenAroundCornerBox(x1, y1, x2, y2, dmpl);
  const std::string a = IntText(PlotterX(x1)) + "," + IntText(PlotterY(y1));
  const std::string b = IntText(PlotterX(x2)) + "," + IntText(PlotterY(y2));
  if (dmpl) {
    if (mode == 2) Send(a + "," + b + ",");
    else Send("U" + a + ",D" + b + (mode == 1 ? ",U," : ","));
  } else {
    if (mode == 2) Send("PA" + a + "," + b + ";");
    else Send("PU;PA" + a + ",PD" + b + (mode == 1 ? ";PU;" : ";"));
  }
}

// The corner box, drawn as at the default range in preprinted mode.
void PlotCornerBox(std::string_view pen_up, std::string_view pen_one) {
  HardcopyJob& job = Job();
  if (job.legend_flag != 1) return;
  float& minimum = menu::Chain().Plot.Axis.AxisMinCurrent;
  const bool preprinted = job.options.PlotLayout == 1;
  Send(pen_up);
  if (preprinted) minimum = 0.1f;
  Send(pen_one);
  ComposeCornerBox(kLines | kTexts);
  if (preprinted) minimum = 0.5f;
}

}  // namespace

int PlotterX(int x) { return x + Job().page_offset_x + Job().shift_x; }

int PlotterY(int y) {
  const plot::PlotWindow& w = Window();
  return w.PlotY0 + Job().page_offset_y + w.PlotHeight - y + Job().shift_y;
}

void ShortenAroundCornerBox(int& x1, int& y1, int& x2, int& y2, bool dmpl) {
  const HardcopyJob& job = Job();
  if (job.non_default_range != 0 || job.legend_flag != 1 || job.legend_entries <= 0) return;
  const plot::PlotWindow& w = Window();
  const int bottom = w.PlotY0 + w.PlotHeight;
  const int box_right = job.box_margin + 2 * job.box_column_width;
  const int box_top = bottom - job.box_row_height * job.legend_entries - 30;
  if (y1 == y2 && std::abs(x1 - x2) == w.PlotWidth && y1 > box_top - 30 && y1 < bottom) {
    int& left = x1 < x2 ? x1 : x2;
    left = w.PlotX0 + box_right;
  }
  if (dmpl && x1 == x2 && std::abs(y1 - y2) == w.PlotHeight && x1 > w.PlotX0 && x1 < box_right) {
    int& lower = y1 > y2 ? y1 : y2;
    lower = box_top;
  }
}

void HpglLine(int x1, int y1, int x2, int y2, int mode) { PlotterLine(x1, y1, x2, y2, mode, false); }
void DmplLine(int x1, int y1, int x2, int y2, int mode) { PlotterLine(x1, y1, x2, y2, mode, true); }

void HpglText(float row, float column, std::string_view text) {
  long x = 0;
  long y = 0;
  TextPosition(row, column, x, y);
  Send("PA" + IntText(x) + "," + IntText(y) + ";");
  Send("LB" + LabelText(text, '\x03') + "\x03;");
}

void DmplText(float row, float column, std::string_view text) {
  long x = 0;
  long y = 0;
  TextPosition(row, column, x, y);
  Send(IntText(x) + "," + IntText(y) + ",");
  Send("DS12 " + LabelText(text, '_') + "_U");
}

void PlotHpglDrawing() {
  HardcopyJob& job = Job();
  job.output = {&HpglLine, &HpglText, &HpglPen, &PlotterRowUnits, &PlotterColumnUnits};
  ShiftIntoFirstQuadrant();
  Send("IN;VS15;");
  if (job.options.PlotRotate == 1) Send("RO90;IP;IW;");
  Send("SR0.5,0.5;");
  Send("SP1;");
  if (job.options.PlotLayout != 1) ComposeGrid(kLines | kTexts);
  if (ComposeSlotLoop("PU;")) {
    PlotCornerBox("PU;", "SP1;");
    Send("PU;");
    if (job.options.PlotLayout != 1) ComposeFrameAndTitle(kLines | kTexts);
  }
  Send("SP0;PA0,0");
  job.shift_x = job.shift_y = 0;
}

void PlotDmplDrawing() {
  HardcopyJob& job = Job();
  job.output = {&DmplLine, &DmplText, &DmplPen, &PlotterRowUnits, &PlotterColumnUnits};
  const std::string end = job.options.PlotLayout == 1 ? "P0, H\r\n" : "P0, H Z\r\n";
  ShiftIntoFirstQuadrant();
  Send(";: P1, U H A ");
  Send("EC5, ");
  if (job.options.PlotLayout != 1) ComposeGrid(kLines | kTexts);
  if (ComposeSlotLoop("U")) {
    PlotCornerBox("U", "P1");
    Send("U");
    if (job.options.PlotLayout != 1) ComposeFrameAndTitle(kLines | kTexts);
  }
  Send(end);
  job.shift_x = job.shift_y = 0;
}

}  // namespace hardcopy
