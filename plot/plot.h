// The time-current plot engine: the log-log graph of a drawing's devices.
// Everything is laid out in a virtual square of 0..999 by 0..999 (x to the
// right, y downwards) and mapped to the 640 x 480 graphics screen at the last
// step.  The engine's state (plot window, axis limits, grid settings, the
// working settings S1..S15 and O1..O15, the device record buffer) lives in the
// chain block (menu::Chain().Plot); the drawing it draws is
// menu::Chain().DrawingBuffer.  The screen is reached only through
// machine/video.h.
//
// Callers: the editor, the curve database manager, the report program and the
// hardcopy program.  Each sets the PlotWindow and the axis limits, calls
// ComputeAxisScales, and then draws.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "curvedb/curve_file.h"
#include "plot/plot_state.h"
#include "project/project_file.h"

namespace plot {

constexpr int kBands = 3;
constexpr int kPoints = 20;
constexpr float kEmptyCurrent = 2E20f;  // a stored point with this current is empty
constexpr float kShortestTime = 0.01f;  // times below it are drawn at it
constexpr int kGraphicsScreenMode = 12;  // screen-mode variable in graphics

// Default axis limits (axis units and seconds).
constexpr float kDefaultMinCurrent = 0.1f;
constexpr float kDefaultMaxCurrent = 10000.0f;
constexpr float kDefaultMinTime = 0.01f;
constexpr float kDefaultMaxTime = 1000.0f;

// The output of curve generation: [band 1..3][point 1..20]; row and column 0
// exist and are never written.  A point whose current or time is 0 is empty.
struct CurveSet {
  float CurveCurrents[kBands + 1][kPoints + 1];
  float CurveTimes[kBands + 1][kPoints + 1];
};

// A band ready to draw: empty points removed, sorted by current, times below
// 0.01 s raised to 0.01 s, currents in amperes at the drawing's voltage.
struct PreparedBand {
  int Count;
  float Current[kPoints];
  float Time[kPoints];
};
struct PreparedCurves {
  PreparedBand Band[kBands];  // Band[0] is band 1
};

// One fill pattern: two rows of 8 pixels (bit patterns 0..255).
struct FillPattern {
  int16_t Row[2];
};

// ---- Plot space and axis scaling -------------------------------------------

// Derives TimeStepRatio, CurrentStepRatio, CurrentDecades, TimeDecades and
// InvLn10 from the four axis limits.  The limits must satisfy 0 < min < max.
void ComputeAxisScales();
// Takes a drawing's axis limits, grid settings and current multiplier into
// the plot state.  Limits that cannot scale an axis (not finite, not 0 < min
// < max) give the default axes, and a multiplier that is not positive gives
// 1, so that a damaged drawing is still drawn.  The caller then calls
// ComputeAxisScales (after any change of its own).
void TakeDrawingAxes(const project::DrawingRecord& drawing);
// Pixel position of (time s, current A) relative to the plot rectangle's
// corner.  Positions far outside the plot are held within the int16 range.
void MapCurvePoint(float time, float current, int16_t& px, int16_t& py);
// Virtual position to the nearest whole pixel (x 640/999, y 480/999).
void ScaleToScreen(int16_t vx, int16_t vy, int16_t& px, int16_t& py);
// Solid line between virtual points, scaled by 0.639 and 0.479.
void DrawLine(int x1, int y1, int x2, int y2, int colour);
// As DrawLine, in colour 8 with the pattern of GridLineStyle.
void DrawGridLine(int x1, int y1, int x2, int y2);
// Line pattern of a GridLineStyle 0..3 (0xFFFF for any other value).
uint16_t GridLinePattern(int style);
void ClearPlotRectangle(int x1, int y1, int x2, int y2);
// Mode 0 clears the plot rectangle, any other mode the whole screen.
void ClearPlot(int mode);
// Text at a 0-based text cell in a colour; the colour returns to 15 after.
void PrintAtCell(int colour, int row, int column, std::string_view text);
void SelectVgaGraphicsMode();
void EnterGraphicsMode();
void LeaveGraphicsMode();
// y1 + (y2 - y1) (x - x1) / (x2 - x1); with x1 = x2: y1 when y1 = y2, else 0.
float InterpolateLinear(float x1, float x, float x2, float y1, float y2);
float Log10(float x);
// The 8-byte planar paint tile of a pattern in a colour: for row 1, then row
// 2, one byte per plane (blue, green, red, intensity): the row's pattern byte
// when the colour has that plane, else 0.
std::array<uint8_t, 8> BuildFillTile(const int16_t rows[2], int colour);
// Sets the graphics viewport on the plot rectangle, coordinates relative to
// its corner (the right edge 2 pixels and the bottom edge 1 pixel further in).
void SetPlotViewport();
void ResetPlotViewport();

// ---- Log-log grid and axis labels ------------------------------------------

// Mode 0: lines only; 2: lines and time labels; any other: lines, time labels,
// current labels and the current-axis title.
void DrawLogLogGrid(int mode);
// The axis label text of a value, at most max_length characters ("1000",
// "0.01", "39.8").  The value may come in double precision, as powers of the
// step ratios are worked out.
std::string FormatAxisNumber(double value, float max_length);
// The text column (0-based) of the time labels beside a plot window, and the
// text row of its current labels.
int TimeLabelColumn(const PlotWindow& window);
int CurrentLabelRow(const PlotWindow& window);
// Blanks every text cell that an axis label of the plot window can take: the
// time label cells and the whole current label row from the start of the
// widest first label to the end of the widest last one.  DrawLogLogGrid does
// this before it draws labels, so a redraw never leaves parts of old ones.
void ClearAxisLabels();
// The label of division line `step` (0 at the minimum, 5 at the maximum) of
// the time or current axis, as the grid prints it: the division value worked
// from the axis limits, at most 4 (time) or 5 (current) characters.
std::string TimeAxisLabel(int step);
std::string CurrentAxisLabel(int step);

// ---- Device curve generation -----------------------------------------------

// Builds the bands of one device from its record and the working settings
// S1..S15 / O1..O15 of the chain block into `curves`, which the caller hands
// in zeroed.  For fuses and breakers S14 takes S13 when it is 0.  Transformer
// marks are drawn at once in `colour` when the screen-mode variable is 12;
// their currents are multiplied by `mark_current_scale` (the slot's voltage
// factor, so that the marks sit on the curve as drawn).  A device whose values
// make a formula undefined yields no points (never NaN or infinite ones).
void GenerateDeviceCurve(const curvedb::DeviceRecord& record, CurveSet& curves, int colour,
                         float mark_current_scale = 1.0f);

// The marks a transformer draws with its curves: the ANSI point (O1 = 1) and
// the inrush point (O2 = 1) as (time, current) pairs, drawn as a diagonal
// cross in a circle, and the line at 6 x FLA from 1000 s to 800 s.
struct TransformerMarks {
  int count;  // points in use, 0..2
  float time[2];
  float current[2];
  float line_current;
};
// The marks of a transformer record under the working options, currents
// multiplied by `current_scale`; false (no marks) for any other record or a
// transformer that builds no curve.
bool TransformerMarkPoints(const curvedb::DeviceRecord& record, float current_scale, TransformerMarks& marks);

// ---- Device type defaults ------------------------------------------------------

// Fills the settings and options of a slot that the device `record` was just
// picked into (slot.DeviceType set, the other values as a pick leaves them:
// 0), by device type: fuses and breakers take the record's rating, the other
// types the record's values that their curves need.
void ApplyDeviceTypeDefaults(project::DeviceSlot& slot, const curvedb::DeviceRecord& record);

// ---- Curve drawing ------------------------------------------------------------

// The current factor of a slot: slot voltage (the device record's) over the
// drawing voltage when the slot's VoltageScaling is 1 and both are positive;
// else 1.
float SlotCurrentScale(int slot, const curvedb::DeviceRecord& record);
// Removes empty points (current or time 0, 2E20, negative, not finite), sorts
// each band by current (points of equal current keep their order), raises
// times below 0.01 s to 0.01 s and multiplies the currents by `current_scale`.
PreparedCurves PrepareDeviceBands(const CurveSet& curves, float current_scale);
// Draws prepared bands (those with 2 or more points) in a colour inside the
// plot viewport; with `tile` set, the band between band 1 and band 2 is painted
// with it.  `bands` has one flag per band.
void DrawCurveSet(const PreparedCurves& curves, int colour, const std::array<bool, kBands>& bands,
                  const std::array<uint8_t, 8>* tile);
// Draws the device of slot 0..9 from the device record buffer and the working
// settings: generation, preparation, drawing in `colour` with the hatch
// `pattern` (nullptr: no fill).  Returns the bands as drawn.
PreparedCurves PlotDevice(int slot, int colour, const FillPattern* pattern);
// PlotDevice without the drawing: the slot's bands from the device record
// buffer, those the device does not show emptied (Count 0).  `hatched`, when
// given, tells whether the device's band 1 to band 2 area takes a fill.
PreparedCurves PrepareSlotCurves(int slot, int colour, bool* hatched = nullptr);

// ---- Drawing driver -----------------------------------------------------------

// Finds a file by name in a mode of the missing-file prompt; "" when missing.
using FileLocator = std::string (*)(std::string_view name, int mode);

// Draws the whole graph of DrawingBuffer: clears the plot, draws the grid
// (mode 1) and the devices of the ten slots, then the tags (tags_flag != 0)
// and the device legend.  colour_table[i] is the curve colour of ColourIndex
// i; pattern_table[i] the fill pattern of HatchIndex i.  `locate` finds the
// curve files (the missing-file prompt in mode 2 when null).
void PlotDrawingCurves(std::span<const int16_t> colour_table,
                       std::span<const FillPattern> pattern_table, int tags_flag,
                       FileLocator locate = nullptr);
// Reads the device of slot 0..9 into the device record buffer and its
// settings into S1..S15 / O1..O15; false (nothing read) when the slot is empty
// or its curve database or record is missing.  `locate` as for
// PlotDrawingCurves.
bool LoadSlotDevice(int slot, FileLocator locate = nullptr);
// The tag of slot 0..9: its LabelText in a box at the text cell nearest the
// tag point (LabelCurrent A, LabelTime s) with a leader line to the nearest
// point of the slot's drawn curves; only when the point lies inside the axes.
void DrawDeviceTag(int slot, int colour, const PreparedCurves& curves);
// The device legend: a box in the lower-left corner of the plot, one row of 50
// virtual units per device type of OneLineSequence (entries 1..9) with the
// symbol of that type; drawn only at the default axis ranges.
void DrawSymbolLegend();
// True when a tag point (current A, time s) lies within the axis ranges: a
// tag outside them is left off.
bool InsideAxisRanges(float current, float time);
// How the legend's device symbols are drawn: lines between points, circles
// (radius in screen pixels, 1.5625 virtual units each), every size of the
// symbol multiplied by `size`.
struct SymbolDrawing {
  void (*line)(int x1, int y1, int x2, int y2);
  void (*circle)(int x, int y, double radius);
  double size;
};
// Draws the legend symbol of device type 1..9 centred on (x, y) (at size 1,
// 25 by 30 virtual units); returns its half height, where the connecting line
// of the one-line chain meets it.
int DrawLegendSymbol(int type, int x, int y, const SymbolDrawing& drawing);
// True when the axis limits are the defaults (0.1-10000, 0.01-1000 s).
bool AtDefaultAxisRanges();

}  // namespace plot
