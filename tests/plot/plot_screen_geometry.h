// Where things are on the editor's graph screen, worked out here from the
// plot window the editor sets (left 365, top 10, height 806, width 557
// virtual units), and small readers of snapshots: pixel counts in a
// rectangle, the text of a snapshot row, the axis label cells.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/plot/plot_screen_fixture.h"

namespace plot_screen {

// The editor's plot window, virtual units.
inline constexpr int kX0 = 365;
inline constexpr int kY0 = 10;
inline constexpr int kHeight = 806;
inline constexpr int kWidth = 557;
inline constexpr int kRight = kX0 + kWidth;
inline constexpr int kBottom = kY0 + kHeight;

// The 16 colours of the default palette, and the editor's curve colour of
// each ColourIndex 0..10.
inline constexpr uint32_t kRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                               0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
inline constexpr int kSlotColour[11] = {15, 14, 12, 10, 11, 13, 9, 15, 6, 3, 5};
inline constexpr uint32_t kWhite = kRgb[15];
inline constexpr uint32_t kGrey = kRgb[8];

// Lines go to the screen at x 0.639 and y 0.479 of a virtual position;
// points and rectangles at the nearest pixel of 640/999 and 480/999.
inline int LineX(double v) { return static_cast<int>(std::nearbyint(v * 0.639)); }
inline int LineY(double v) { return static_cast<int>(std::nearbyint(v * 0.479)); }
inline int PixelX(double v) { return static_cast<int>(std::nearbyint(v * 640.0 / 999.0)); }
inline int PixelY(double v) { return static_cast<int>(std::nearbyint(v * 480.0 / 999.0)); }

// The plot window on the screen: the frame and the cleared rectangle.
struct Rect {
  int x0, y0, x1, y1;
  bool Holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};
inline const Rect kWindow{std::min(LineX(kX0), PixelX(kX0)), std::min(LineY(kY0), PixelY(kY0)),
                   std::max(LineX(kRight), PixelX(kRight)), std::max(LineY(kBottom), PixelY(kBottom))};
// The drawing form left of the graph, above the function-key rows.
inline const Rect kForm{0, 0, kWindow.x0 - 1, 28 * 16 - 1};

struct Axes {
  double min_current = 0.1, max_current = 10000, min_time = 0.01, max_time = 1000;
};

// Screen pixel of a curve point: the virtual position on the log-log axes,
// then the nearest pixel, from the curve viewport's corner.
inline void CurvePixel(const Axes& axes, double time, double current, int& x, int& y) {
  const double vx = std::nearbyint(kWidth - std::log10(axes.max_current / current) * kWidth /
                                                std::log10(axes.max_current / axes.min_current));
  const double vy = std::nearbyint(std::log10(axes.max_time / time) * kHeight /
                                   std::log10(axes.max_time / axes.min_time));
  x = PixelX(kX0) + PixelX(vx);
  y = PixelY(kY0) + PixelY(vy);
}

inline int Count(const Image& image, const Rect& r, uint32_t rgb) {
  int n = 0;
  for (int y = r.y0; y <= r.y1; ++y) {
    for (int x = r.x0; x <= r.x1; ++x) n += image.At(x, y) == rgb;
  }
  return n;
}

inline double WhiteShare(const Image& image, const Rect& r) {
  const int pixels = (r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1);
  return static_cast<double>(Count(image, r, kWhite)) / pixels;
}

inline bool NearColour(const Image& image, int x, int y, uint32_t rgb) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (image.At(x + dx, y + dy) == rgb) return true;
    }
  }
  return false;
}

// Pixels that differ between two shots outside the plot window and the form.
inline int StrayDifferences(const Image& a, const Image& b) {
  int n = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a.At(x, y) != b.At(x, y) && !kWindow.Holds(x, y) && !kForm.Holds(x, y)) ++n;
    }
  }
  return n;
}

inline std::string TextAt(const Shot& shot, int row, int column, size_t length) {
  if (row < 0 || static_cast<size_t>(row) >= shot.rows.size()) return "";
  const std::u32string& line = shot.rows[static_cast<size_t>(row)];
  std::string text;
  for (size_t i = static_cast<size_t>(column); i < line.size() && text.size() < length; ++i) {
    text += line[i] < 128 ? static_cast<char>(line[i]) : '?';
  }
  return text;
}

// Axis label cells: time labels right of the window on the rows of the
// horizontal division lines, current labels centred under the vertical ones.
inline int TimeLabelColumn() { return static_cast<int>(std::nearbyint(kRight / 12.5 + 1)); }
inline int TimeLabelRow(int i) {
  const int division = static_cast<int>(std::nearbyint(kHeight / 5.0));
  return static_cast<int>(std::nearbyint((i * division + kY0) / 33.33));
}
inline int BottomTimeLabelRow() { return static_cast<int>(std::nearbyint((kBottom + 10) / 33.33)) - 1; }
inline int CurrentLabelRow() { return static_cast<int>(std::nearbyint((kBottom + 10) / 33.33)); }
inline int CurrentLabelColumn(int i, const std::string& text) {
  const double line_x = kX0 + i * (kWidth / 5.0);
  return static_cast<int>(std::nearbyint(std::nearbyint(line_x / 12.5) - text.size() / 2.0));
}


// True when the pixels of text cell (row, column) show exactly the glyph of
// `character` in `rgb` on black (a blank cell: black only).
inline bool CellShows(const Image& image, int row, int column, char character, uint32_t rgb) {
  const auto glyph = machine::Glyph(static_cast<uint8_t>(character));
  for (int line = 0; line < 16; ++line) {
    for (int x = 0; x < 8; ++x) {
      const bool set = (glyph[static_cast<size_t>(line)] & (0x80 >> x)) != 0;
      if (image.At(column * 8 + x, row * 16 + line) != (set ? rgb : kRgb[0])) return false;
    }
  }
  return true;
}

// The axis labels: each time label alone in its four cells, the current
// label row from column 26 to 76 holding the six labels centred under their
// lines and nothing else, the titles; and the pixels of every label cell
// showing exactly the characters of the text (no remains of older labels).
inline void ExpectLabels(const Shot& shot, const std::vector<std::string>& times,
                         const std::vector<std::string>& currents, int multiplier = 1) {
  const std::string title = "TIME IN SECONDS";
  for (size_t i = 0; i < title.size(); ++i) EXPECT_EQ(TextAt(shot, 5 + static_cast<int>(i), 79, 1), title.substr(i, 1));
  auto expect_cells = [&](int row, int column, const std::string& text) {
    EXPECT_EQ(TextAt(shot, row, column, text.size()), text) << "row " << row << " column " << column;
    for (size_t i = 0; i < text.size(); ++i) {
      EXPECT_TRUE(CellShows(shot.image, row, column + static_cast<int>(i), text[i], kWhite))
          << "row " << row << " column " << column + static_cast<int>(i) << " '" << text[i] << "'";
    }
  };
  for (int i = 0; i <= 5; ++i) {
    const int row = i < 5 ? TimeLabelRow(i) : BottomTimeLabelRow();
    std::string cells = times[static_cast<size_t>(i)];
    cells.resize(4, ' ');
    expect_cells(row, TimeLabelColumn(), cells);
  }
  constexpr int kFirst = 26, kLast = 76;
  std::string row(kLast - kFirst + 1, ' ');
  for (int i = 0; i < 6; ++i) {
    const std::string& text = currents[static_cast<size_t>(i)];
    row.replace(static_cast<size_t>(CurrentLabelColumn(i, text) - kFirst), text.size(), text);
  }
  expect_cells(CurrentLabelRow(), kFirst, row);
  const std::string axis_title = "CURRENT IN AMPERES (X " + std::to_string(multiplier) + ")  ";
  EXPECT_EQ(TextAt(shot, CurrentLabelRow() + 1, 39, axis_title.size()), axis_title);
}

}  // namespace plot_screen
