// The curve database manager (KESTRA5): the module-wide state of the open
// database and of its device list, and the routines of the manager's screens
// (device list, search, add, copy, delete, editing, the database help file).
// Rests on the curve database file layer (curve_file.h), the screen toolkit
// (common/) and the chain block; the screens draw only through the toolkit.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "curvedb/curve_file.h"

namespace curvedb {

constexpr int kListRows = 13;      // device list rows 7-19 (list row r at screen row r + 6)
constexpr int kListFirstRow = 7;
constexpr int kMessageRow = 25;

// One row of the device list.  A row without a device shows blank; it is
// told by its flag, never by a model text, which a user can type.
struct ListRow {
  std::string model;
  std::string manufacturer;
  int type = 0;
  std::string comment;
  float voltage = 0;
  float rating = 0;
  bool holds_device = false;
};

struct ManagerState {
  CurveDatabase database;
  bool database_open = false;
  bool no_database_found = false;  // the program ends instead of handing back
  std::string CurrentDatabaseName;  // base name, no extension
  std::string database_path;        // DOS path of NAME.CRV
  bool HelpFileStale = false;
  int LastFoundPosition = 1;
  int CursorRow = 1;
  int TopEntry = 1;
  std::array<ListRow, kListRows + 1> rows;  // 1-based
};
ManagerState& Manager();

// ---- Program ----------------------------------------------------------------
// Launch check, tables, the manager, then the hand-over to the master menu.
[[noreturn]] void StartCurveDatabaseProgram();
void RunCurveDatabaseManager();

// ---- Device list ---------------------------------------------------------------
int EntryCount();
int HighlightedPosition();
// Reads the device at index position p into a list row.
ListRow ReadListRow(int position);
// The 78-character text of a list row (blank for a row without a device).
std::string FormatListRow(int position, const ListRow& row, bool highlighted);
// A number in `width` characters with thousands commas, rounded to a whole
// number ("    480", " 13,800"); one too wide for them in thousands,
// millions, ... ("2,000K", "1,000M").
std::string CommaNumber(double value, int width);
// Browses the list; sets the chain block's KeyCode (1 Esc or Enter, 7-15 F1-F9)
// and returns the highlighted model for Enter (a blank model is ""), nothing
// for the other keys.
std::optional<std::string> BrowseCurveList();
void RefillListRows();
void ShowListRows();
void ShowDatabaseHeading();

// ---- Messages ---------------------------------------------------------------------
// Centred on row 25 with a beep, on the row cleared whole and cut to its 80
// columns; waits for a key; the row then gets back what it held.
void ShowMessageAndWait(int colour_index, std::string_view text);
// The same for a question; true for Y.
bool AskOnMessageRow(int colour_index, std::string_view question);
// A question on row 25 under a line of its own on row 24.
bool AskOnMessageRows(int line_colour_index, std::string_view line, int colour_index, std::string_view question);

// ---- Search -------------------------------------------------------------------------
struct SearchCriteria {
  int type = 0;
  std::string model;  // pattern, trailing blanks removed
  float low_voltage = 0;
  float high_voltage = 0;
};
bool DeviceMatches(const DeviceRecord& record, const SearchCriteria& criteria);
// Where a match at position p is shown (TopEntry, CursorRow) for a list of
// `count` devices.
void PlaceFoundPosition(int position, int count, int& top_entry, int& cursor_row);
void NewDeviceSearch();
void SearchAgain();
// Runs the search with the options record's criteria from LastFoundPosition.
void RunDeviceSearch();

// ---- Add, copy, delete ----------------------------------------------------------
// True when a device was added (at the highlighted position).
bool AddCurveDevice();
void DeleteCurveDevice();
void CopyCurveDevices();
// Copies `count` devices from position `source` to position `destination`
// (growing the list where the destination passes its end).  `confirm` is
// asked before a device not "NOT DEFINED" is overwritten; it returns
// kOverwrite to overwrite it (else it is skipped), with kStopAsking added
// when the later devices are overwritten without asking.  Returns 0, or the
// result of the add or write that stopped the copy (TryAddDevice's results);
// what was copied before stays, with the index written.
constexpr int kOverwrite = 1;
constexpr int kStopAsking = 2;
using OverwriteQuestion = int (*)(const std::string& model);
int CopyDeviceRange(CurveDatabase& database, int source, int count, int destination,
                    OverwriteQuestion confirm);

// ---- Editing ---------------------------------------------------------------------------
void EditCurveDevice(int position);
// Sorts each band of the listed bands by current, empty points last, within
// sections of `section_points` points (points 1-10 and 11-20 for 10), never
// across them; false when a section does not rise in current with falling
// time.
bool SortCurveBandPoints(DeviceRecord& record, std::span<const int> bands, int section_points = kCurvePoints);
void ReportImproperPointOrder();

// ---- Help file and search directories ----------------------------------------------
std::vector<std::string> DatabaseHelpLines(const CurveDatabase& database);
void WriteDatabaseHelpFile();
// Base name of the first file of the extension in the search directories, ""
// when none; `directories` gets the four directories searched.
std::string FindFilesInSearchDirectories(std::string_view extension,
                                         std::array<std::string, 4>& directories);
// Path of NAME.CRV in the search directories; "" when not found.
std::string LocateDatabaseFile(std::string_view name);
// True when the database's help file must be written: it is missing, cannot
// be read, or lacks its end marker (a write that was cut off).
bool DatabaseHelpFileNeeded(std::string_view database_path);

// ---- Opening, leaving, refusing and reporting changes -----------------------------
// Opens Manager().database_path; a damaged index is reported on a screen of
// its own and the database opened read-only.  False, after a screen saying
// why, when the file cannot be read or holds nothing.  A help file that is
// needed is written (not for a read-only database).
bool OpenCurrentDatabase();
// Creates the database `name` at `path` (with its message on row 25); false
// after a message when that fails, and then no file is left.
bool CreateDatabaseFile(const std::string& name, const std::string& path);
// Rewrites the help file when stale and closes the database (every change
// has written the index already).
void LeaveOpenDatabase();
// The upper-case text of a run-time error number ("DISK FULL").
std::string FailureText(int error);
// For a read-only database: the refusal on row 25, and true.
bool RefuseChangeIfReadOnly();
// For a failed write (error not 0): the message on row 25, and true.
bool ReportFailedChange(int error);
// Writes an edited device to its record and marks the help file stale; false
// after the refusal or failure message when it was not written.
bool SaveDeviceRecord(int record_number, const DeviceRecord& record);

}  // namespace curvedb
