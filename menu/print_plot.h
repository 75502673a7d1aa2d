// The print and plot selection of the master menu (form 13): which reports,
// for which drawings, the device library report's range, the text pages, the
// output destination, file name, port and hardcopy format, all kept in the
// options record.  Starting the reports hands control to the report program;
// leaving returns to the menu, or to the editor when the selection was opened
// from it (NextAction 2).
//
// Rests on the screen toolkit (forms, field editor, options file, chooser),
// the project file records and the shared dialogs of menu_dialogs.h.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/options_record.h"
#include "machine/files.h"

namespace menu {

constexpr int kPrintPlotForm = 13;

// Fields of form 13.
constexpr int kFieldCoverPage = 1;          // report check items 1-6
constexpr int kFieldLastReport = 6;
constexpr int kFieldLibraryDatabase = 7;
constexpr int kFieldLowModel = 8;
constexpr int kFieldHighModel = 9;
constexpr int kFieldSummary = 10;           // library report kind 10-11
constexpr int kFieldDetailed = 11;
constexpr int kFieldFirstPage = 12;
constexpr int kFieldLeftMargin = 13;
constexpr int kFieldScreen = 14;            // output destination 14-16
constexpr int kFieldFile = 16;
constexpr int kFieldOutputFileName = 17;
constexpr int kFieldFirstDrawing = 18;      // drawing check items 18-41
constexpr int kFieldLastDrawing = 41;
constexpr int kFieldFirstPort = 42;         // ports 42-48: LPT1-LPT3, COM1-COM4
constexpr int kFieldLastPort = 48;
constexpr int kFieldFirstFormat = 49;       // hardcopy formats 49-57
constexpr int kFieldLastFormat = 57;

constexpr int kPortCount = 7;
constexpr int kFormatCount = 9;

inline constexpr std::string_view kNoDrawingsText = "NO DRAWINGS SELECTED TO PRINT.  PRESS ANY KEY: ";
inline constexpr std::string_view kNoReportsText = "NO REPORTS SELECTED TO PRINT.  PRESS ANY KEY: ";
inline constexpr std::string_view kPictureToPortText =
    "PCX PICTURES GO TO FILES ONLY: CHOOSE THE FILE DESTINATION.  PRESS ANY KEY: ";
inline constexpr std::string_view kNoTitle = "N/A          ";

// The titles of the project's drawings 1-24: each drawing's 13-character
// DrawingTitle, "N/A          " past the drawing count.
using DrawingTitleList = std::array<std::string, 24>;
DrawingTitleList ReadDrawingTitles(const machine::RecordFile& project, int drawing_count);

// The selection check before the reports start.  Plots in the PCX format
// (a picture file the capture program writes) cannot go to a printer or
// plotter port: that pairing is refused as kPictureToPort.
enum class SelectionResult { kPasses, kNoDrawings, kNoReports, kPictureToPort };
SelectionResult CheckSelection(const common::OptionsRecord& options, int drawing_count);

// The pairing of format and port: the printer formats 1-4 print on a
// parallel printer, so a serial port (4 and above) becomes LPT1 for them.
void PairFormatAndPort(common::OptionsRecord& options);

// Sends the report file `file_name` (a DOS path) byte for byte to the first
// parallel printer ("LPT1:BIN").  A missing file or a printer that is not
// ready is reported on the message row and nothing is sent.
void PrintTextFile(std::string_view file_name);

// The report file that PrintTextFile is given: the output file name + ".RPT".
std::string ReportFileName(const common::OptionsRecord& options);

// Shows the marks of the port and format lists (first_port, first_format:
// the first field of each list on the loaded form).
void ShowPortAndFormat(const common::OptionsRecord& options, int first_port, int first_format);

// The port and format lists of a form (the same two lists on form 13 and on
// the output options): the radio list, then the pairing, then both shown.
void EditPortList(common::OptionsRecord& options, int first_port, int first_format);
void EditFormatList(common::OptionsRecord& options, int first_port, int first_format);

// With NextAction 2 (the selection was opened from the editor): NextAction
// := 0 and control goes back to the editor.  Else returns.
void ReturnToEditorWhenAsked();

// The selection itself, called by the master menu.  Returns to it unless it
// hands control to another program.
void PrintPlotMenu();

}  // namespace menu
