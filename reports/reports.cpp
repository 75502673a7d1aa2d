// The cover page, the general project data report, the drawing summary and
// detailed device settings reports, and the device library report.  Lines
// go through the page machinery of report_output.h; drawings come from the
// run's project file and devices from the curve databases, which are only
// read here (the index is loaded, never written back).
#include "reports/reports.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "common/prompts.h"
#include "curvedb/curve_file.h"
#include "machine/machine.h"
#include "project/project_file.h"
#include "reports/report_output.h"

namespace reports {
namespace {

using ProjectBytes = std::array<uint8_t, project::kProjectRecordLength>;

// `text` padded with blanks to `width`; a text as wide or wider is kept
// whole and followed by one blank, so that the next label never touches it.
std::string Column(std::string_view text, size_t width) {
  std::string column(text);
  // A 5-character text in width 15 gets 10 blanks; a 15-character text gets one and takes 16
  // places, pushing the rest of the line right rather than losing characters.
  column.append(column.size() < width ? width - column.size() : 1, ' ');
  return column;
}

// `text` right-aligned in `width`, after at least one blank.
std::string RightColumn(std::string_view text, size_t width) {
  std::string column(text);
  column.insert(0, column.size() < width ? width - column.size() : 1, ' ');
  return column;
}

// The width a value column gives: the widest ValueText and a blank.
constexpr size_t kValueColumn = kValueWidth + 1;

// The rating column of a device as a stored value; "N/A" when it has none.
std::string RatingText(const curvedb::DeviceRecord& device) {
  const double rating = curvedb::ListRating(device);
  // A rating of 0 stands for no rating, so it is never printed as a number.
  return rating == 0 ? "N/A" : ValueText(static_cast<float>(rating));
}

// The count follows from the length of the open project file, so the file must still be open when
// a report asks for it.
int DrawingsInProject() { return project::DrawingCount(machine::FileLength(Run().project_file)); }

project::DrawingRecord ReadDrawing(int number) {
  ProjectBytes bytes{};
  // Drawing numbers start at 1 and the first four records are taken: record 1 by the general data,
  // 2 to 4 by the cover page. Drawing 1 is thus record 5.
  machine::ReadRecord(Run().project_file, number + 4, bytes);
  return project::DecodeDrawingRecord(bytes);
}

bool SlotUsed(const project::DeviceSlot& slot) {
  // Both parts are required: a slot with a record number but a blank device id, or an id with
  // record number 0, counts as empty and is left out of counts and listings.
  return slot.CurveRecordNumber != 0 && !TrimmedField(slot.DeviceId).empty();
}

// The database a slot names: its own, else the project's default.
std::string SlotDatabase(const project::DeviceSlot& slot) {
  const std::string own = TrimmedField(slot.CurveFileName);
  return own.empty() ? TrimmedField(Run().general.DefaultCurveDatabase) : own;
}

std::string MissingDatabaseLine(const std::string& database) {
  return "** CURVE DATABASE FILE '" + database + ".CRV' IS MISSING! **";
}

// Reads device record `number` of the database; false (and a message in
// `problem`) when the file is missing or the record lies outside it.
bool ReadSlotDevice(const std::string& database, int number, curvedb::DeviceRecord& device, std::string& problem) {
  const std::string path = common::LocateMissingFile(database + ".CRV", 1);
  machine::RecordFile file;
  // The empty path is tested first, so no open is tried when the file was not located. Both cases
  // give the same message.
  if (path.empty() || machine::TryOpenExistingRecordFile(path, curvedb::kCurveRecordLength, file) != 0) {
    problem = MissingDatabaseLine(database);
    return false;
  }
  // The whole-number division drops an incomplete record at the end of the file, so a number
  // pointing at it is refused.
  const int64_t records = machine::FileLength(file) / curvedb::kCurveRecordLength;
  std::array<uint8_t, curvedb::kCurveRecordLength> bytes{};
  const bool inside = number >= curvedb::kFirstDeviceRecord && number <= records;
  if (inside) machine::ReadRecord(file, number, bytes);
  // The file is closed before the result is looked at, so the good and the bad record number share
  // one close. `device` is changed only on success.
  machine::CloseRecordFile(file);
  if (!inside) {
    problem = "** DEVICE RECORD" + NumberWithBlank(number) + " IS NOT IN " + database + ".CRV **";
    return false;
  }
  device = curvedb::DecodeDeviceRecord(bytes);
  return true;
}

// Writes the lines in turn; false once the user pressed Esc.
bool ReportLines(int& status, int& count, std::initializer_list<std::string> lines) {
  // The whole list is built before the first line goes out, so values in it are worked out even if
  // Esc stops the output at the first line.
  for (const std::string& line : lines)
    if (!ReportLine(status, count, line)) return false;
  return true;
}

// Values in rows, "S1-S4:" style labels: settings (single precision, up to
// 13 characters each) four to a row, options (16-bit) five to a row.
template <typename T>
bool ValueRows(int& status, int& count, std::string_view indent, char letter, const T* values, int total) {
  // The element type alone picks the layout, at compile time. A 16-bit option converts to single
  // precision exactly and takes at most six characters ("-32768"), so 12 places leave room for
  // five in a row.
  constexpr bool kSingles = std::is_floating_point_v<T>;
  constexpr int kPerRow = kSingles ? 4 : 5;
  constexpr size_t kWidth = kSingles ? kValueColumn : 12;
  // The last row may be short, and its label follows: 15 settings give S1-S4, S5-S8, S9-S12 and
  // S13-S15, while 15 options give three full rows ending in O11-O15.
  for (int first = 0; first < total; first += kPerRow) {
    char label[24];
    std::snprintf(label, sizeof label, "%c%d-%c%d:", letter, first + 1, letter, std::min(first + kPerRow, total));
    std::string line = std::string(indent) + Column(label, 9);
    for (int i = first; i < std::min(first + kPerRow, total); ++i) line += RightColumn(ValueText(values[i]), kWidth);
    if (!ReportLine(status, count, line)) return false;
  }
  return true;
}

// `s` counts from 0 and is printed from 1. The database shown is the one really used, which may be
// the project's default rather than the slot's own.
std::string SlotSummaryLine(int s, const project::DeviceSlot& slot) {
  return "   " + RightColumn(std::to_string(s + 1), 2) + "  " + Column(TrimmedField(slot.DeviceId), 15) +
         Column(SlotDatabase(slot), 11) + Column(curvedb::DeviceTypeName(slot.DeviceType), 16) +
         TrimmedField(slot.LabelText);
}

// Lists every drawing in the project, whatever the drawing selection in the options says. A false
// result means the user pressed Esc, and each level passes it up at once so that no more lines are
// written.
bool DrawingSummary(int& status, int& count) {
  if (!ReportLines(status, count,
                   {"DWG  TITLE          VOLTAGE   DEVICES", "     DEV  MODEL          DATABASE   TYPE            TAG",
                    ""}))
    return false;
  const int drawings = DrawingsInProject();
  for (int d = 1; d <= drawings; ++d) {
    const project::DrawingRecord drawing = ReadDrawing(d);
    int used = 0;
    // The slots are gone through twice because the number of devices stands on the drawing's line,
    // ahead of the devices themselves.
    for (const project::DeviceSlot& slot : drawing.Slot) used += SlotUsed(slot) ? 1 : 0;
    const std::string line = RightColumn(std::to_string(d), 3) + "  " + Column(TrimmedField(drawing.DrawingTitle), 15) +
                             Column(ValueText(drawing.DrawingVoltage), kValueColumn) + std::to_string(used);
    if (!ReportLine(status, count, line)) return false;
    for (int s = 0; s < project::kSlotCount; ++s)
      if (SlotUsed(drawing.Slot[s]) && !ReportLine(status, count, SlotSummaryLine(s, drawing.Slot[s]))) return false;
    if (!ReportLine(status, count, "")) return false;
  }
  // Reached with the column heading already written, so an empty project still gets a page that
  // says why it is empty.
  if (drawings == 0) return ReportLine(status, count, "THE PROJECT HOLDS NO DRAWINGS.");
  return true;
}

// Prints one slot from two sources: maker, comment, voltage and rating come from the curve
// database, while the tag, scaling, I2T values, options and settings come from the slot in the
// drawing.
bool SlotDetails(int& status, int& count, int s, const project::DeviceSlot& slot) {
  const std::string database = SlotDatabase(slot);
  if (!ReportLine(status, count,
                  "  DEVICE" + NumberWithBlank(s + 1) + ": " + TrimmedField(slot.DeviceId) + " (" + database + ".CRV)  " +
                      std::string(curvedb::DeviceTypeName(slot.DeviceType))))
    return false;
  curvedb::DeviceRecord device{};
  std::string problem;
  // A missing database or record does not end the report. The problem takes the place of the
  // database lines, and the slot's own values still follow; only Esc returns false.
  if (ReadSlotDevice(database, slot.CurveRecordNumber, device, problem)) {
    if (!ReportLines(status, count,
                     {"    MANUFACTURER: " + TrimmedField(device.Manufacturer), "    COMMENT: " + TrimmedField(device.Comment),
                      "    RATED VOLTAGE: " + ValueText(device.Voltage) + "   RATING: " + RatingText(device)}))
      return false;
  } else if (!ReportLine(status, count, "    " + problem)) {
    return false;
  }
  const std::string scaling = slot.VoltageScaling == 1 ? "YES" : "NO";
  if (!ReportLines(status, count,
                   {"    TAG: " + Column(TrimmedField(slot.LabelText), 15) + "VOLTAGE SCALING: " + scaling,
                    "    MELT I2T: " + Column(ValueText(slot.MeltI2t), kValueColumn) + "CLEAR I2T: " + ValueText(slot.ClearI2t)}))
    return false;
  if (!ValueRows(status, count, "    ", 'O', slot.OptionValues, project::kSlotValues)) return false;
  if (!ValueRows(status, count, "    ", 'S', slot.SettingValues, project::kSlotValues)) return false;
  return ReportLine(status, count, "");
}

bool DeviceSettings(int& status, int& count) {
  const int drawings = DrawingsInProject();
  const common::OptionsRecord& o = Run().options;
  int shown = 0;
  // The second bound keeps d - 1 inside the selection table of the options, so drawings numbered
  // above kOptionsDrawings are not listed here. The drawing record is read only once the drawing
  // is known to be selected.
  for (int d = 1; d <= drawings && d <= common::kOptionsDrawings; ++d) {
    if (o.DrawingSelection[d - 1] != 1) continue;
    ++shown;
    const project::DrawingRecord drawing = ReadDrawing(d);
    if (!ReportLines(status, count,
                     {"DRAWING" + NumberWithBlank(d) + ": " + TrimmedField(drawing.DrawingTitle) +
                          "   VOLTAGE: " + ValueText(drawing.DrawingVoltage),
                      "    CURRENT: " + ValueText(drawing.MinCurrent) + " TO " + ValueText(drawing.MaxCurrent) +
                          " A   SCALE: X" + std::to_string(drawing.CurrentMultiplier),
                      "    TIME: " + ValueText(drawing.MinTime) + " TO " + ValueText(drawing.MaxTime) + " S", ""}))
      return false;
    int used = 0;
    for (int s = 0; s < project::kSlotCount; ++s) {
      // `s` keeps the slot's place in the drawing, so the printed numbers can have gaps: with
      // slots 1 and 3 in use the report shows DEVICE 1 and DEVICE 3, matching the drawing summary.
      // `used` serves only to notice a drawing without devices.
      if (!SlotUsed(drawing.Slot[s])) continue;
      ++used;
      if (!SlotDetails(status, count, s, drawing.Slot[s])) return false;
    }
    if (used == 0 && !ReportLines(status, count, {"  NO DEVICES ON THIS DRAWING.", ""})) return false;
  }
  // Covers both a project without drawings and one where none of the drawings is selected.
  if (shown == 0) return ReportLine(status, count, "NO DRAWINGS SELECTED.");
  return true;
}

// The widths 15, 17, 16 and kValueColumn match the heading that LibraryDevices writes, so a change
// to one needs the same change in the other.
std::string LibrarySummaryLine(const curvedb::DeviceRecord& device) {
  return Column(TrimmedField(device.Model), 15) + Column(TrimmedField(device.Manufacturer), 17) +
         Column(curvedb::DeviceTypeName(device.DeviceType), 16) + Column(ValueText(device.Voltage), kValueColumn) +
         RatingText(device);
}

bool LibraryDetails(int& status, int& count, const curvedb::DeviceRecord& device) {
  // Counts the filled points of each curve. A point is left out when its current is 1e20 or more,
  // or when current and time are both 0; a current of 0 with a time of 5 still counts. The arrays
  // are indexed by point first and curve second, and curves 0, 1 and 2 are printed below as
  // minimum melt, total clear and average melt.
  int points[curvedb::kCurveBands] = {};
  for (int b = 0; b < curvedb::kCurveBands; ++b)
    for (int p = 0; p < curvedb::kCurvePoints; ++p)
      if (device.CurveCurrent[p][b] < 1e20f && !(device.CurveCurrent[p][b] == 0 && device.CurveTime[p][b] == 0))
        ++points[b];
  if (!ReportLines(status, count,
                   {"MODEL: " + Column(TrimmedField(device.Model), 15) + "MANUFACTURER: " + TrimmedField(device.Manufacturer),
                    "  TYPE: " + Column(curvedb::DeviceTypeName(device.DeviceType), 16) +
                        "VOLTAGE: " + Column(ValueText(device.Voltage), kValueColumn) + "RATING: " + RatingText(device),
                    "  COMMENT: " + TrimmedField(device.Comment),
                    "  MELT I2T: " + Column(ValueText(device.MeltI2t), kValueColumn) + "CLEAR I2T: " + ValueText(device.ClearI2t),
                    "  TEXTS: " + TrimmedField(device.Text1) + " / " + TrimmedField(device.Text2) + " / " + TrimmedField(device.Text3),
                    "  CURVE POINTS: MINIMUM MELT" + NumberWithBlank(points[0]) + "   TOTAL CLEAR" +
                        NumberWithBlank(points[1]) + "   AVERAGE MELT" + NumberWithBlank(points[2])}))
    return false;
  // Settings come before options here, the other way round from SlotDetails.
  if (!ValueRows(status, count, "  ", 'S', device.Settings, 15)) return false;
  if (!ValueRows(status, count, "  ", 'O', device.Options, 15)) return false;
  return ReportLine(status, count, "");
}

bool LibraryDevices(int& status, int& count, bool detailed, const std::string& low, const std::string& high,
                    const std::string& database) {
  // A blank database name skips the search and ends in the same message as a file that cannot be
  // opened.
  const std::string path = database.empty() ? std::string() : common::LocateMissingFile(database + ".CRV", 1);
  machine::RecordFile file;
  if (path.empty() || machine::TryOpenExistingRecordFile(path, curvedb::kCurveRecordLength, file) != 0)
    return ReportLine(status, count, MissingDatabaseLine(database));
  // The index is spread over the first kIndexRecords records, and LoadIndex takes it as one run of
  // bytes. Record r + 1 therefore goes to offset r * kCurveRecordLength.
  std::vector<uint8_t> index_bytes(static_cast<size_t>(curvedb::kIndexRecords * curvedb::kCurveRecordLength));
  for (int r = 0; r < curvedb::kIndexRecords; ++r)
    machine::ReadRecord(file, r + 1,
                        std::span<uint8_t>(index_bytes.data() + r * curvedb::kCurveRecordLength,
                                           curvedb::kCurveRecordLength));
  curvedb::DeviceIndex index;
  curvedb::LoadIndex(index_bytes, index);
  // From here on the file is open, so Esc is carried in `ok` instead of returning early; that way
  // every path reaches the close below.
  bool ok = true;
  if (!detailed)
    ok = ReportLines(status, count,
                     {"MODEL          MANUFACTURER     TYPE            VOLTAGE       RATING", ""});
  int listed = 0;
  // Index positions start at 1, and each entry gives the record number of a device. The list thus
  // follows the order of the index, not the order of the records in the file.
  for (int position = 1; ok && position <= index.count; ++position) {
    std::array<uint8_t, curvedb::kCurveRecordLength> bytes{};
    machine::ReadRecord(file, index.entry[static_cast<size_t>(position)], bytes);
    const curvedb::DeviceRecord device = curvedb::DecodeDeviceRecord(bytes);
    // The range can only be tested after the record is read, since the model name is taken from
    // the device record. Devices outside it are not counted in `listed`.
    if (!ModelInRange(TrimmedField(device.Model), low, high)) continue;
    ++listed;
    ok = detailed ? LibraryDetails(status, count, device) : ReportLine(status, count, LibrarySummaryLine(device));
  }
  machine::CloseRecordFile(file);
  // The message is held back after Esc, when `listed` may be 0 merely because the output stopped
  // early.
  if (ok && listed == 0) ok = ReportLine(status, count, "NO DEVICES IN THE MODEL RANGE.");
  return ok;
}

}  // namespace

// Writes a value in plain decimal form if that fits `width`, else in scientific form. The
// scientific form is returned whatever its length; its longest case, such as "-1.234567E+20",
// takes 13 characters.
std::string ValueText(float value, size_t width) {
  // Infinity and NaN must leave here, because their printed text has no digits or exponent at the
  // places read below.
  if (!std::isfinite(value)) return "?";
  if (value == 0.0f) return "0";
  // The seven significant digits a single holds, trailing zeros dropped.
  char scientific[32];
  // The digits are taken from this fixed layout: one digit, the point, six digits, then E at
  // offset 8 and the signed exponent at 9. Rounding is done by the print itself, so a carry such
  // as 9.9999999 to 1.000000E+01 already has the right exponent.
  std::snprintf(scientific, sizeof scientific, "%.6E", static_cast<double>(value));
  const bool negative = scientific[0] == '-';
  const char* mantissa = scientific + (negative ? 1 : 0);
  std::string digits = std::string(1, mantissa[0]) + std::string(mantissa + 2, 6);
  const int exponent = std::atoi(mantissa + 9);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string fixed;
  // Three cases by where the point falls. 0.05 has digits "5" and exponent -2, giving "0." + "0" +
  // "5". 1200 has digits "12" and exponent 3, so two zeros are added. 1234.5 has digits "12345"
  // and exponent 3, so the point goes after the fourth digit.
  if (exponent < 0) {
    fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else if (digits.size() <= static_cast<size_t>(exponent) + 1) {
    fixed = digits + std::string(static_cast<size_t>(exponent) + 1 - digits.size(), '0');
  } else {
    fixed = digits.substr(0, static_cast<size_t>(exponent) + 1) + "." + digits.substr(static_cast<size_t>(exponent) + 1);
  }
  if (negative) fixed.insert(0, "-");
  // With a width of 13, 1.5E+20 would need 21 digits, so it goes on to the scientific form below
  // and comes out as "1.5E+20". The text from offset 8 supplies the E and exponent unchanged.
  if (fixed.size() <= width) return fixed;
  std::string text = (negative ? "-" : "") + digits.substr(0, 1);
  if (digits.size() > 1) text += "." + digits.substr(1);
  return text + std::string(mantissa + 8);
}

// A blank bound leaves that side open, and case is ignored. The comparison is by characters, not
// by number: a low bound of "M9" shuts out "M10", because '1' sorts before '9'. With "B" to "D",
// "DX100" is inside since only its first character is held against the upper bound.
bool ModelInRange(std::string_view model, std::string_view low, std::string_view high) {
  const std::string m = machine::UpperText(common::TrimmedText(model));
  const std::string lo = machine::UpperText(common::TrimmedText(low));
  const std::string hi = machine::UpperText(common::TrimmedText(high));
  // The upper bound is a prefix: "Z" takes in every model that starts with Z.
  return (lo.empty() || m >= lo) && (hi.empty() || m.substr(0, hi.size()) <= hi);
}

void PrintCoverPage(int& destination, std::string_view margin, int& status) {
  ShowReportProgress(destination, status);
  const std::string prefix = std::string(margin) + "  ";
  // The cover page is stored over records 2 to 4, kCoverLines lines in each, and is printed as one
  // continuous page without the page header of the other reports.
  for (int r = 2; r <= 4; ++r) {
    ProjectBytes bytes{};
    machine::ReadRecord(Run().project_file, r, bytes);
    const project::CoverPageRecord cover = project::DecodeCoverPageRecord(bytes);
    for (int i = 0; i < project::kCoverLines; ++i) {
      WriteReportText(prefix);
      WriteReportText(StoredField(cover.CoverLines[i], project::kCoverLineWidth));
      const bool last = r == 4 && i == project::kCoverLines - 1;
      // The very last line normally gets no line end, as the form feed follows directly. The
      // screen needs one: the viewer drops form feeds, so without it the next report's first text
      // would run on in the same screen line.
      if (!last || destination == 1) WriteReportText("\r\n");
    }
  }
  WriteReportText("\x0C");
}

void PrintGeneralDataReport(int& destination, std::string_view margin, int& status) {
  ShowReportProgress(destination, status);
  int count = 0;
  PrintPageHeader(status, margin, count);
  const project::GeneralProjectRecord& g = Run().general;
  const std::string comment = TrimmedField(g.ProjectComment);
  // The result is not used, because nothing follows the list and RunReports learns of an Esc from
  // `status`. The general data comes from the run, but the number of drawings is worked out from
  // the file's length.
  ReportLines(status, count,
              {"PROJECT NAME:           " + TrimmedField(g.ProjectName),
               "PROJECT LOCATION:       " + TrimmedField(g.ProjectLocation),
               "PROJECT DESIGNER:       " + TrimmedField(g.ProjectDesigner),
               "PROJECT DATE:           " + TrimmedField(g.ProjectDate), "",
               "CLIENT NAME:            " + TrimmedField(g.ClientName),
               "CLIENT ADDRESS:         " + TrimmedField(g.ClientAddress),
               "CLIENT CITY:            " + TrimmedField(g.ClientCity),
               "CLIENT PHONE:           " + TrimmedField(g.ClientPhone), "",
               "COMMENT:", comment.empty() ? "" : "  " + comment, "",
               "DEFAULT CURVE DATABASE: " + TrimmedField(g.DefaultCurveDatabase),
               "PROJECT DIRECTORY:      " + TrimmedField(g.ProjectDirectory),
               "NUMBER OF DRAWINGS:     " + std::to_string(DrawingsInProject())});
}

void PrintDrawingReport(int& destination, std::string_view margin, int& status) {
  // The kind arrives in `status` and is read first, since later calls may replace it with
  // kReportAborted.
  const bool detailed = status == kKindDeviceSettings;
  ShowReportProgress(destination, status);
  int count = 0;
  PrintPageHeader(status, margin, count);
  if (detailed) {
    DeviceSettings(status, count);
  } else {
    DrawingSummary(status, count);
  }
}

void PrintLibraryReport(int& destination, std::string_view margin, int& status, const std::string& low_model,
                        const std::string& high_model, const std::string& database) {
  // Only kind 2 gives the detailed listing; any other value gives the summary. The incoming status
  // is whatever the previous report left, so it is replaced before the progress display and page
  // header use it.
  const bool detailed = Run().options.LibraryReportKind == 2;
  status = detailed ? kKindLibraryDetailed : kKindLibrarySummary;
  ShowReportProgress(destination, status);
  int count = 0;
  PrintPageHeader(status, margin, count);
  LibraryDevices(status, count, detailed, low_model, high_model, database);
}

}  // namespace reports
