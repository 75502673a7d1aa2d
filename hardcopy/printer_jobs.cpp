// Printer jobs: the Epson 9-/24-pin and IBM graphics dumps of the drawing as
// the plot engine draws it on the 640 x 480 screen (sent in bands of eight
// pixel rows, each printed pixel painted over as progress), and the LaserJet
// job that renders the drawing itself into four strips of 300 dot rows and
// sends them as PCL raster graphics at 150 dots per inch.  Rests on the plot
// engine, the composer, the job record and the machine's video services.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/prompts.h"
#include "hardcopy/hardcopy.h"
#include "menu/chain_block.h"
#include "plot/plot.h"

namespace hardcopy {
namespace {

constexpr int kBandCount = 58;
constexpr uint8_t kEsc = 27;

void SendCodes(std::initializer_list<uint8_t> codes) {
  SendBytes(std::span<const uint8_t>(codes.begin(), codes.size()));
}

double PclRowUnits() { return 3150.0 / 60.0 / 2.0; }    // 150-dpi dots per text row
double PclColumnUnits() { return 2400.0 / 80.0 / 2.0; }  // 150-dpi dots per text column

void PclLine(int x1, int y1, int x2, int y2, int) { RasterLine(x1, y1, x2, y2, Job().raster_target); }

// Sets one page dot in the strip that `mode` names, after the tests of the
// line primitive.
void SetRasterDot(int x, int y, int mode) {
  HardcopyJob& job = Job();
  if (y < 0 || y > kPageDots - 1) return;
  x = std::clamp(x, 50, 1100);
  const int first = kStripRows * (job.pass - 1);
  if (y < first || y >= first + kStripRows) return;
  // The corner box is kept clear of the grid and the curves.
  ClearArea box{};
  if (CornerBoxClearArea(box) && x > box.left && x < box.right && y > box.top && y < box.bottom) return;
  Strip* strip = mode == 1 ? &job.page_strip : mode == 2 ? &job.curve_strip : nullptr;
  if (strip == nullptr) return;
  (*strip)[static_cast<size_t>(y - first)][static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
}

// The two screen dumps: models 1 9-pin, 2 24-pin, 3 IBM.
void ScreenDump(int model) {
  menu::ChainBlock& chain = menu::Chain();
  chain.Toolkit.ScreenMode = plot::kGraphicsScreenMode;
  plot::EnterGraphicsMode();
  DrawDrawingOnScreen();
  plot::PrintAtCell(15, 29, 23, "PRESS ESCAPE TO ABORT PRINTING");
  SendCodes({kEsc, 51, static_cast<uint8_t>(model == 1 ? 24 : 23)});
  std::array<uint8_t, 4 + 3 * machine::kGraphicsWidth> line{};
  for (int band = 0; band < kBandCount; ++band) {
    const int r = band * 8;
    line[0] = kEsc;
    line[1] = 90;
    line[2] = 128;
    line[3] = 7;
    for (int x = 0; x < machine::kGraphicsWidth; ++x) {
      const uint8_t byte = BandByte(x, r);
      for (int b = 0; b < 8; ++b) {
        const int c = machine::GetPixel(x, r + b);
        if (c <= 0) continue;
        if (model != 3) machine::SetPixel(x, r + b, 15);
        else if (c != 15) machine::SetPixel(x, r + b, 15 - c);
      }
      std::fill_n(line.begin() + 4 + 3 * x, 3, byte);
    }
    SendBytes(line);
    if (PollKeyCode() == 27) {
      chain.RunStatus = kRunAbandoned;
      break;
    }
    SendCodes({10});
  }
  if (model == 3) {
    SendCodes({kEsc, 50, 12});
  } else if (chain.RunStatus != kRunAbandoned) {
    if (model == 1) SendCodes({kEsc, 51, 36, 12});
    else SendCodes({kEsc, 50, 12});
  }
  plot::LeaveGraphicsMode();
}

bool EscapePressed() { return PollKeyCode() == 27; }

// Ejects the partial page after Escape and marks the drawing abandoned.
void AbandonPage() {
  SendCodes({12});
  menu::Chain().RunStatus = kDrawingAbandoned;
}

// Sends the page strip with the progress display; false after Escape.
bool SendStrip() {
  HardcopyJob& job = Job();
  UtilPrintAtColour(common::kNoticeColour, 14, 19, "SENDING DATA TO PRINTER. PERCENT COMPLETE:");
  for (int row = 0; row < kStripRows; ++row) {
    UtilPrintAtColour(common::kNormalColour, 14, 62, std::string(6, ' '));
    UtilPrintAtColour(common::kNoticeColour, 14, 62, PercentCompleteText(row));
    Send("\x1B*b150W");
    SendBytes(job.page_strip[static_cast<size_t>(row)]);
    if (EscapePressed()) {
      AbandonPage();
      return false;
    }
  }
  UtilPrintAtColour(common::kNormalColour, 14, 1, std::string(78, ' '));
  return true;
}

}  // namespace

std::string PercentCompleteText(int row) {
  char percent[16];
  std::snprintf(percent, sizeof percent, "%3ld%%", std::lround(row * 100.0 / 299.0));
  return percent;
}

uint8_t BandByte(int x, int r) {
  const HardcopyJob& job = Job();
  uint8_t byte = 0;
  for (int b = 1; b <= 8; ++b) {
    if (machine::GetPixel(x, r + b - 1) > 0) byte = static_cast<uint8_t>(byte + job.bit_mask[static_cast<size_t>(8 - b)]);
  }
  return byte;
}

void DrawDrawingOnScreen() {
  const HardcopyJob& job = Job();
  std::array<int16_t, 11> colours{};
  colours[0] = 15;
  for (size_t i = 1; i < colours.size(); ++i) colours[i] = static_cast<int16_t>(job.pens[i] & 15 ? job.pens[i] & 15 : 15);
  plot::PlotDrawingCurves(colours, {}, 1, &LocateForPlot);
}

void PrintEpsonScreenDump(int pins) { ScreenDump(pins == 2 ? 2 : 1); }

void PrintIbmScreenDump() { ScreenDump(3); }

void MergeRasterRow(std::span<const uint8_t, kStripBytes> source, std::span<uint8_t, kStripBytes> destination) {
  for (size_t i = 0; i < kStripBytes; ++i) {
    if (source[i] != 0) destination[i] |= source[i];
  }
}

void RasterLine(int x1, int y1, int x2, int y2, int mode) {
  if (x1 == x2) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) SetRasterDot(x1, y, mode);
    return;
  }
  if (y1 == y2) {
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) SetRasterDot(x, y1, mode);
    return;
  }
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  const bool x_major = std::abs(dx) >= std::abs(dy);
  const int major = x_major ? std::abs(dx) : std::abs(dy);
  const int minor = x_major ? std::abs(dy) : std::abs(dx);
  const int step = (dx > 0) == (dy > 0) ? 1 : -1;
  // Start at the end with the smaller value on the major axis.
  int a = x_major ? (dx > 0 ? x1 : x2) : (dy > 0 ? y1 : y2);
  int b = x_major ? (dx > 0 ? y1 : y2) : (dy > 0 ? x1 : x2);
  int error = 2 * minor - major;
  for (int i = 0; i <= major; ++i) {
    if (x_major) SetRasterDot(a, b, mode);
    else SetRasterDot(b, a, mode);
    ++a;
    if (error > 0) {
      b += step;
      error += 2 * (minor - major);
    } else {
      error += 2 * minor;
    }
  }
}

void PclText(float row, float column, std::string_view text) {
  // A signed number would be a relative move: every position is absolute and
  // inside the page (60 rows of 52.5 and 80 columns of 30 printer units),
  // with room for the whole text on its line.
  constexpr long kPageHeight = 3150;
  constexpr long kPageWidth = 2400;
  constexpr long kCharacterWidth = kPageWidth / 80;
  const long room = std::max(0L, kPageWidth - kCharacterWidth * static_cast<long>(text.size()));
  const long y = std::clamp(std::lround(std::isfinite(row) ? row * kPageHeight / 60.0 : 0.0), 0L, kPageHeight);
  const long x = std::clamp(std::lround(std::isfinite(column) ? column * kPageWidth / 80.0 : 0.0), 0L, room);
  Send("\x1B*p" + IntText(y) + "Y");
  Send("\x1B*p" + IntText(x) + "X");
  Send(text);
}

void PrintLaserJetRaster() {
  HardcopyJob& job = Job();
  menu::ChainBlock& chain = menu::Chain();
  job.output = {&PclLine, &PclText, nullptr, &PclRowUnits, &PclColumnUnits};
  Send("\x1B" "E");
  Send("\x1B*t150R");
  Send("\x1B*r0A");
  for (job.pass = 1; job.pass <= 4; ++job.pass) {
    UtilPrintCentred(common::kNoticeColour, 10, "PREPARING DRAWING. PASS # " + IntText(job.pass) + " OF 4");
    for (auto& row : job.page_strip) row.fill(0);
    for (int slot = 0; slot < 10; ++slot) {
      chain.RunStatus = 0;
      if (SlotPlotted(slot)) {
        UtilPrintCentred(common::kNoticeColour, 12, "PROCESSING CURVE # " + IntText(slot + 1));
        for (auto& row : job.curve_strip) row.fill(0);
        job.raster_target = 2;
        ComposeSlotCurve(slot);
        for (int r = 0; r < kStripRows; ++r) {
          MergeRasterRow(job.curve_strip[static_cast<size_t>(r)], job.page_strip[static_cast<size_t>(r)]);
        }
      }
      job.raster_target = 1;
      if (chain.DrawingBuffer.Slot[slot].LabelCurrent != 0.0f) ComposeTag(slot, kLines);
      if (job.legend_flag == 1) ComposeCornerBox(kLines);
      if (EscapePressed()) {
        AbandonPage();
        job.pass = 1;
        return;
      }
    }
    job.raster_target = 1;
    ComposeGrid(kLines);
    if (!SendStrip()) {
      job.pass = 1;
      return;
    }
  }
  job.pass = 4;
  for (int slot = 0; slot < 10; ++slot) {
    if (chain.DrawingBuffer.Slot[slot].LabelCurrent != 0.0f) ComposeTag(slot, kTexts);
  }
  ComposeGrid(kTexts);
  if (job.legend_flag == 1) ComposeCornerBox(kTexts);
  ComposeFrameAndTitle(kTexts);
  Send("\x1B*rB");
  SendCodes({12});
  Send("\x1B" "E");
}

}  // namespace hardcopy
