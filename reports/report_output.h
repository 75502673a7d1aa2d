// The report program's run state and its page machinery: the output channel
// (file number 19 of the run), the margin, the page counter and page state,
// the progress screen, the full and continuation page headers, the line
// counter with its Esc check, and the line writers every report uses.
//
// Rests on the machine layer's output channels and key poll, the screen
// toolkit's prompts, the options record and the project records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/options_record.h"
#include "machine/files.h"
#include "project/project_file.h"

namespace reports {

// Report kinds, which are also the values of the run's status word.
constexpr int kKindCoverPage = 0;
constexpr int kKindGeneralData = 1;
constexpr int kKindDrawingSummary = 2;
constexpr int kKindLibrarySummary = 3;
constexpr int kKindLibraryDetailed = 4;
constexpr int kKindDeviceSettings = 5;
constexpr int kReportAborted = -1;

constexpr int kReportLineWidth = 78;
constexpr int kPageLength = 57;
constexpr int kPagingOff = 99;  // a line count of 99 makes no page breaks

// Settings of this build: the banner on the first page header (29
// characters) and the maker on continuation headers (30 characters).
inline constexpr std::string_view kReportBannerText = "KESTRA COORDINATION REPORTS  ";
inline constexpr std::string_view kReportMakerText = "KESTRA ENGINEERING SOFTWARE   ";
static_assert(kReportBannerText.size() == 29 && kReportMakerText.size() == 30);

// Everything the reports of one run share.
struct ReportRun {
  common::OptionsRecord options{};
  project::GeneralProjectRecord general{};
  machine::RecordFile project_file;
  machine::Channel output;          // file number 19
  bool output_open = false;
  std::string margin;               // MarginText
  int16_t page_state = 0;           // ReportPageState: 0 until the first header
  std::string library_database;     // trimmed LibraryReportDatabase
};

// The run of this program.
ReportRun& Run();

// What the page headers print besides the kind and the page number.
struct HeaderTexts {
  std::string firm[5];              // launch marker and firm lines 2-5
  project::GeneralProjectRecord general{};
  std::string library_database;     // trimmed
  std::string today;                // MM-DD-YYYY
};

// Places `text` on `line` from 1-based `column`, overwriting what is there
// and never making the line longer (a text running past its end is cut).
void PlaceText(std::string& line, int column, std::string_view text);
// `text` placed so that it ends in column 78 of a blank 78-character line.
std::string RightAligned(std::string line, std::string_view text);
// A fixed-width record text as stored, zero bytes (of a damaged or never
// written record) read as blanks; TrimmedField also drops the outer blanks.
std::string StoredField(const char* field, size_t width);
std::string TrimmedField(const char* field, size_t width);
template <size_t N>
std::string StoredField(const char (&field)[N]) {
  return StoredField(field, N);
}
template <size_t N>
std::string TrimmedField(const char (&field)[N]) {
  return TrimmedField(field, N);
}

// A number as BASIC's STR$ prints a non-negative integer: " 12".
std::string NumberWithBlank(long value);

// One header line: a blank line is written as CR LF alone, any other after
// the margin (an empty title line too).
struct HeaderLine {
  std::string text;
  bool blank = false;
};
// The lines of the first page header of the run.
std::vector<HeaderLine> FullHeaderLines(int kind, int page, const HeaderTexts& texts);
// The lines of a continuation header, the first without its form feed.
std::vector<HeaderLine> ContinuationHeaderLines(int kind, int page, const HeaderTexts& texts);
// The texts of the run: the chain block's firm lines, the run's project
// record and database name, and today's date.
HeaderTexts CurrentHeaderTexts();

// The progress screen at the start of a report.
void ShowReportProgress(int& destination, int& kind);
// Writes a page header and sets the line count (10 first, 5 later).
void PrintPageHeader(int& kind, std::string_view margin, int& line_count);
// After a report has counted its lines: Esc typed ahead sets the status to
// -1; else a full page (57 lines or more, unless 99) gets a new header.
void NextLineCheckPage(int& status, std::string_view margin, int& line_count);
// One empty line (CR LF only) to the output.
void PrintBlankLine();

// Raw text to the output (no margin, no line end).
void WriteReportText(std::string_view text);
// margin + text + CR LF.
void WriteReportLine(std::string_view text);

// A report's line writer: writes margin + text (cut to 78 characters) +
// CR LF ("" writes an empty line), counts it and checks the page.  False once the user pressed Esc.
bool ReportLine(int& status, int& line_count, std::string_view text);

}  // namespace reports
