// The drawing and device editor (KESTRA2): one drawing of the current project
// at a time, its data form beside the log-log graph of its ten device slots.
// This header is the editor's internal interface: the main loop, drawing
// load and save, the settings panel, device settings, type defaults, zoom,
// locator and labels.  It rests on the screen toolkit (common/), the project
// file and curve database layers and the plot engine; the drawing shown is
// the chain block's DrawingBuffer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/options_record.h"
#include "curvedb/curve_file.h"
#include "machine/files.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "project/project_file.h"

namespace editor {

constexpr int kMessageRow = 30;
constexpr int kDrawingForm = 8;
constexpr int kFirstSettingsForm = 23;  // + device type
constexpr int kGraphConfigForm = 46;
constexpr int kOneLineForm = 47;
constexpr int kPickBase = 119;          // mouse row picks 120..129 are slots 1..10

// The run's state, shared by the editor's modules.
struct EditorState {
  machine::RecordFile project;
  project::GeneralProjectRecord general{};
  common::OptionsRecord options{};
  int DrawingCount = 0;
  int PendingSlot = 0;
  std::array<int16_t, 11> colours{};             // curve colour by ColourIndex 0..10
  std::array<plot::FillPattern, 11> patterns{};  // hatch by HatchIndex 0..10
};
EditorState& State();

// A fixed-width record text without its leading and trailing blanks (NULs
// count as blanks).
std::string TrimmedField(const char* field, size_t width);
template <size_t N>
std::string Trimmed(const char (&field)[N]) {
  return TrimmedField(field, N);
}
// A Y/N text field: 1 for "Y", 2 for "N"; any other answer beeps and keeps
// the old value.
int16_t EditYesNoField(int field, int16_t value);

// ---- Constant tables -------------------------------------------------------
// Name of a slot's device type, "DEVICE NOT SELECTED" for 0 (and any value
// outside 1..9).
std::string DeviceTypeNameOf(int type);
// Builds the ten curve colours and hatch patterns of the slots.
void BuildCurveColours();

// ---- Drawing load, save and defaults ----------------------------------------
void SaveDrawingRecord();
void LoadDrawingRecord();
void ApplyDrawingAxisDefaults();
project::DrawingRecord InitBlankDrawing(int drawing_number);
void ShowDrawingCount();
// The four limits and grid words of a drawing with the options' values in
// place of its zeros (pure part of ApplyDrawingAxisDefaults).
void FillDrawingDefaults(project::DrawingRecord& drawing, const common::OptionsRecord& options);

// ---- Main loop ---------------------------------------------------------------
void RunEditor();
// Draws the graph of the drawing (tags on).
void DrawGraph();
// Prints a prompt on the message row, waits for a key, clears the row.
void PromptAndWait(int colour, std::string_view text, bool centred);
// Slot 1..10 of a form-8 field number >= 4.
inline int SlotOfField(int field) { return (field - 4) / 2 + 1; }
// The model field a mouse row pick selects, or 0 when the pick is no slot.
int FieldOfRowPick(int pick);
// Searches an open database for a model id (trimmed compare, in list
// order); returns the record number, 0 when none matches, and the record.
int FindDeviceByModel(const curvedb::CurveDatabase& database, std::string_view model,
                      curvedb::DeviceRecord& record);
// Fills a slot from a picked device (record number `number`).
void TakeDeviceIntoSlot(project::DeviceSlot& slot, int number, const curvedb::DeviceRecord& record);
// Empties a slot (blank model id).
void ClearSlotDevice(project::DeviceSlot& slot);

// ---- Settings panel ------------------------------------------------------------
// The lines from row 19 on for a slot; `record` is null when the device's
// record could not be read.
std::vector<std::string> SettingsPanelLines(const project::DeviceSlot& slot,
                                            const project::DrawingRecord& drawing,
                                            const curvedb::DeviceRecord* record);
void DrawSettingsPanel(int slot);
// PRINT USING of one numeric pattern ("##,###", "####.###"): right-aligned in
// the pattern's width, thousands commas when the pattern holds a comma, "%"
// in front when the number does not fit.
std::string FormatUsing(std::string_view pattern, double value);
// Reads the device record of a slot; false when the slot is empty or the file
// or record cannot be read.
bool ReadSlotDevice(const project::DeviceSlot& slot, curvedb::DeviceRecord& record);

// ---- Device settings adjustment ---------------------------------------------
void AdjustDeviceSettings(int slot);
// The lines of the I2T comparison for slot 1..10 of a drawing.
std::vector<std::string> I2tComparisonLines(const project::DrawingRecord& drawing, int slot);

// ---- Zoom, locator and labels ----------------------------------------------
struct LocatorPoint {
  int x = 0;
  int y = 0;
};
// Mode 1 or 2 picks a point; mode becomes 27 when the user cancels.
LocatorPoint RunLocator(common::OptionsRecord& options, int& mode);
void ZoomInWindow();
void ApplyAxesAndRedraw();
void RefreshGraphReadout();
void PlaceDeviceLabel(int slot);
inline int TextColumnToPixelX(int column) { return column * 8 - 8; }
inline int TextRowToPixelY(int row) { return row * 16 - 16; }
// Current (axis units) and time at a pixel of the plot.
void PixelToCurve(const LocatorPoint& point, float& current, float& time);
// The limits a zoom between two corners gives (widened and clamped).
plot::AxisRanges ZoomLimits(float current1, float time1, float current2, float time2);
// True when any shared axis limit differs from the drawing's own.
bool GraphZoomed();

// ---- Graph configuration and one-line diagram --------------------------------
void ConfigureGraph();
void EditOneLineDiagram();

}  // namespace editor
