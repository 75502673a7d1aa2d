// The log-log grid: frame, division lines, minor lines and ticks at log10(k)
// of a division, the time and current labels and the axis titles.  Rests on
// the line and text primitives of plot_space.cpp and the axis scale values of
// the chain block (ComputeAxisScales must have run).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "machine/machine.h"
#include "menu/chain_block.h"
#include "plot/plot.h"
#include "plot/plot_internal.h"

namespace plot {
namespace {

constexpr int kTickLength = 5;
constexpr int kTimeLabelLength = 4;     // characters at most
constexpr size_t kCurrentLabelLength = 5;

// True when the full-length minor line at log10(k) of a division is drawn.
bool MinorLineDrawn(int density, int k) {
  return (density > 0 && k == 5) || (density > 1 && k == 2) || (density > 2 && k == 7);
}

// BASIC's text of a single-precision number (without the sign blank): at
// most 7 significant digits, no trailing zeros, no leading zero below 1, and
// exponent form below 0.01 and from 10^7 ("1.01E-03", "1E+07").
std::string SingleText(double value) {
  if (value == 0.0) return "0";
  const bool negative = value < 0.0;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6e", std::fabs(value));
  std::string digits;
  digits += buffer[0];
  digits.append(buffer + 2, 6);
  const int exponent = std::atoi(buffer + 9);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string text;
  if (exponent <= -3 || exponent >= 7) {
    text = digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    text += tail;
  } else if (exponent >= 0) {
    const size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      text = digits + std::string(whole - digits.size(), '0');
    } else {
      text = digits.substr(0, whole) + "." + digits.substr(whole);
    }
  } else {
    text = "." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  return negative ? "-" + text : text;
}

void StripTrailingZeros(std::string& text) {
  if (text.find('.') == std::string::npos) return;
  while (!text.empty() && text.back() == '0') text.pop_back();
}

void StripTrailingPoint(std::string& text) {
  if (!text.empty() && text.back() == '.') text.pop_back();
}

void DrawHorizontalLines(const PlotState& state) {
  const PlotWindow& w = state.Window;
  const int right = w.PlotX0 + w.PlotWidth;
  const int bottom = w.PlotY0 + w.PlotHeight;
  const int division = NintInt(w.PlotHeight / 5.0);
  for (int i = 1; i <= 4; ++i) DrawLine(w.PlotX0, i * division + w.PlotY0, right, i * division + w.PlotY0, 15);
  for (int k = 2; k <= 9; ++k) {
    const int offset = NintInt(division * std::log(static_cast<double>(k)) / std::log(10.0));
    int heights[5] = {bottom - offset, 0, 0, 0, 0};
    for (int i = 1; i <= 4; ++i) heights[i] = i * division + w.PlotY0 - offset;
    if (MinorLineDrawn(state.GridDensity, k)) {
      for (int y : heights) DrawGridLine(w.PlotX0, y, right, y);
    }
    for (int y : heights) {
      DrawLine(w.PlotX0, y, w.PlotX0 + kTickLength, y, 8);
      DrawLine(right - kTickLength, y, right, y, 8);
    }
  }
}

void DrawVerticalLines(const PlotState& state) {
  const PlotWindow& w = state.Window;
  const int bottom = w.PlotY0 + w.PlotHeight;
  const int division = NintInt(w.PlotWidth / 5.0);
  for (int i = 1; i <= 4; ++i) DrawLine(i * division + w.PlotX0, w.PlotY0, i * division + w.PlotX0, bottom, 15);
  for (int k = 2; k <= 9; ++k) {
    const int offset = NintInt(division * std::log(static_cast<double>(k)) / std::log(10.0));
    int positions[5] = {w.PlotX0 + offset, 0, 0, 0, 0};
    for (int i = 1; i <= 4; ++i) positions[i] = i * division + w.PlotX0 + offset;
    if (MinorLineDrawn(state.GridDensity, k)) {
      for (int x : positions) DrawGridLine(x, w.PlotY0, x, bottom);
    }
    for (int x : positions) {
      DrawLine(x, w.PlotY0, x, w.PlotY0 + kTickLength, 8);
      DrawLine(x, bottom - kTickLength, x, bottom, 8);
    }
  }
}

// Value of division line `step` (0-5) of an axis: min x (max / min)^(step/5),
// the same value as step ratio ^ step x min, worked from the limits in double
// so that the single-precision step ratio's rounding does not show: five steps
// of 10 to 1000 A read 1000, not 999.9.
double DivisionValue(float minimum, float maximum, int step) {
  return static_cast<double>(minimum) *
         std::pow(static_cast<double>(maximum) / static_cast<double>(minimum), step / 5.0);
}

// Text row of time label i (0-4 the division lines from the top, 5 the
// minimum one row above the current labels).
int TimeLabelRow(const PlotWindow& w, int i) {
  if (i == 5) return CurrentLabelRow(w) - 1;
  return NintInt((i * NintInt(w.PlotHeight / 5.0) + w.PlotY0) / 33.33);
}

// First text column of a current label of `length` characters centred on
// division line i (0-5).
int CurrentLabelColumn(const PlotWindow& w, int i, size_t length) {
  const float line_x = w.PlotX0 + i * (w.PlotWidth / 5.0f);
  return NintInt(Nint(line_x / 12.5) - length / 2.0);
}

// Blanks `count` text cells from (row, column), those off the screen left out.
void BlankCells(int row, int column, int count) {
  if (row < 0 || row >= machine::kGraphicsTextRows) return;
  const int first = std::max(column, 0);
  const int last = std::min(column + count, machine::kTextColumns) - 1;
  if (first <= last) PrintAtCell(0, row, first, std::string(static_cast<size_t>(last - first + 1), ' '));
}

// The cells that any time label can take.
void ClearTimeLabels(const PlotWindow& w) {
  for (int i = 0; i <= 5; ++i) BlankCells(TimeLabelRow(w, i), TimeLabelColumn(w), kTimeLabelLength);
}

void DrawTimeLabels(const PlotState& state) {
  static constexpr std::string_view kTitle = "TIME IN SECONDS";
  for (size_t i = 0; i < kTitle.size(); ++i) {
    PrintAtCell(15, 5 + static_cast<int>(i), 79, kTitle.substr(i, 1));
  }
  const PlotWindow& w = state.Window;
  const int column = TimeLabelColumn(w);
  for (int i = 0; i <= 4; ++i) {
    PrintAtCell(15, TimeLabelRow(w, i), column, TimeAxisLabel(5 - i));
  }
  PrintAtCell(15, TimeLabelRow(w, 5), column, TimeAxisLabel(0));
}

void DrawCurrentLabels(const PlotState& state) {
  const PlotWindow& w = state.Window;
  const int row = CurrentLabelRow(w);
  for (int i = 0; i <= 5; ++i) {
    const std::string text = CurrentAxisLabel(i);
    PrintAtCell(15, row, CurrentLabelColumn(w, i, text.size()), text);
  }
  // BASIC writes a positive number with a leading blank: "(X 10)".
  const std::string title = "CURRENT IN AMPERES (X " + std::to_string(state.CurrentMultiplier) + ")  ";
  PrintAtCell(15, row + 1, state.HostNumber == 2 ? 39 : 26, title);
}

}  // namespace

int TimeLabelColumn(const PlotWindow& w) { return NintInt((w.PlotX0 + w.PlotWidth) / 12.5 + 1); }

int CurrentLabelRow(const PlotWindow& w) { return NintInt((w.PlotY0 + w.PlotHeight + 10) / 33.33); }

void ClearAxisLabels() {
  const PlotWindow& w = menu::Chain().Plot.Window;
  ClearTimeLabels(w);
  // From the start of the widest first label to the end of the widest last.
  int first = CurrentLabelColumn(w, 0, 1);
  int last = first;
  for (size_t length = 1; length <= kCurrentLabelLength; ++length) {
    first = std::min(first, CurrentLabelColumn(w, 0, length));
    last = std::max(last, CurrentLabelColumn(w, 5, length) + static_cast<int>(length) - 1);
  }
  BlankCells(CurrentLabelRow(w), first, last - first + 1);
}

std::string TimeAxisLabel(int step) {
  const AxisRanges& axis = menu::Chain().Plot.Axis;
  return FormatAxisNumber(DivisionValue(axis.AxisMinTime, axis.AxisMaxTime, step), kTimeLabelLength);
}

std::string CurrentAxisLabel(int step) {
  const AxisRanges& axis = menu::Chain().Plot.Axis;
  return FormatAxisNumber(DivisionValue(axis.AxisMinCurrent, axis.AxisMaxCurrent, step), kCurrentLabelLength);
}

std::string FormatAxisNumber(double value, float max_length) {
  // The sum is rounded to seven digits once, as the text is made: a division
  // value such as 99.999985 (five steps of a single-precision ratio) reads 100.
  std::string text = SingleText(value + 0.00001);
  const size_t exponent_at = text.find('E');
  if (exponent_at != std::string::npos && text[exponent_at + 1] == '-') {
    const int exponent = std::atoi(text.c_str() + text.size() - 2);
    std::string mantissa = text.substr(0, text.size() - 4);
    if (mantissa.size() > 1 && mantissa[1] == '.') mantissa.erase(1, 1);
    text = "." + std::string(static_cast<size_t>(std::max(exponent - 1, 0)), '0') + mantissa;
  }
  StripTrailingZeros(text);
  StripTrailingPoint(text);
  if (!text.empty() && text.front() == '.') text = "0" + text.substr(0, text.size() - 1);
  const int length = NintInt(max_length);
  if (length >= 0 && text.size() > static_cast<size_t>(length)) text.resize(static_cast<size_t>(length));
  StripTrailingZeros(text);
  StripTrailingPoint(text);
  return text;
}

void DrawLogLogGrid(int mode) {
  const PlotState& state = menu::Chain().Plot;
  const PlotWindow& w = state.Window;
  const int right = w.PlotX0 + w.PlotWidth;
  const int bottom = w.PlotY0 + w.PlotHeight;
  DrawLine(w.PlotX0, w.PlotY0, right, w.PlotY0, 15);
  DrawLine(right, w.PlotY0, right, bottom, 15);
  DrawLine(right, bottom, w.PlotX0, bottom, 15);
  DrawLine(w.PlotX0, bottom, w.PlotX0, w.PlotY0, 15);
  DrawHorizontalLines(state);
  DrawVerticalLines(state);
  if (mode == 0) return;
  // A label shorter than the one drawn before it must not leave its tail.
  if (mode == 2) ClearTimeLabels(w);
  else ClearAxisLabels();
  DrawTimeLabels(state);
  if (mode == 2) return;
  DrawCurrentLabels(state);
}

}  // namespace plot
