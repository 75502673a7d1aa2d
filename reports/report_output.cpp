// Page machinery of the report program: header lines built by column on a
// 78-character line, the progress screen, the page counter (the options
// record's FirstPageNumber in memory) and the Esc check between lines.
#include "reports/report_output.h"

#include <ctime>

#include "common/prompts.h"
#include "machine/machine.h"
#include "menu/chain_block.h"

namespace reports {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr char kFormFeed = '\x0C';

// A fresh line of exactly 78 blanks. PlaceText never lengthens a line, so the full width has to be
// there before anything is placed.
std::string BlankLine() { return std::string(kReportLineWidth, ' '); }

// The first-page title of a report kind.
std::string FullTitle(int kind, const std::string& database) {
  // Kinds without a case here, the cover page among them, get an empty title.
  switch (kind) {
    case kKindGeneralData: return "GENERAL PROJECT DATA REPORT";
    case kKindDrawingSummary: return "DRAWING SUMMARY REPORT:";
    case kKindLibrarySummary: return "DEVICE LIBRARY DATA SUMMARY REPORT: (" + database + ".CRV)";
    case kKindLibraryDetailed: return "DEVICE LIBRARY DATA DETAILED REPORT: (" + database + ".CRV)";
    case kKindDeviceSettings: return "DETAILED DRAWING REPORT:";
    default: return "";
  }
}

// The title text between asterisks on continuation headers, always 78
// characters; "" for kinds without a title line.
std::string StarredTitle(int kind, const std::string& database) {
  std::string title;
  switch (kind) {
    case kKindGeneralData: title = " GENERAL PROJECT DATA REPORT "; break;
    case kKindDrawingSummary: title = " DRAWING SUMMARY REPORT "; break;
    case kKindLibrarySummary: title = " DEVICE LIBRARY DATA SUMMARY REPORT: (" + database + ".CRV) "; break;
    case kKindLibraryDetailed: title = " DEVICE LIBRARY DATA DETAILED REPORT: (" + database + ".CRV) "; break;
    case kKindDeviceSettings: title = " DETAILED DRAWING REPORT "; break;
    default: return "";
  }
  // The asterisks fill what the title leaves of the 78 columns. " GENERAL PROJECT DATA REPORT "
  // has 29 characters, so 49 asterisks remain: 24 go on the left and 25 on the right.
  const int stars = kReportLineWidth - static_cast<int>(title.size());
  // A long database name can use up the whole line; the title is then cut at 78 and gets no
  // asterisks. Leaving here also keeps a negative count out of the string constructors below.
  if (stars <= 0) return title.substr(0, kReportLineWidth);
  // An odd count puts the extra asterisk on the right.
  const int left = stars / 2;
  return std::string(static_cast<size_t>(left), '*') + title + std::string(static_cast<size_t>(stars - left), '*');
}

// The project value right-aligned in a header line, when not empty.
std::string LabelledLine(const std::string& firm, std::string_view label, const std::string& value) {
  std::string line = BlankLine();
  // The order matters because later texts overwrite earlier ones: the label covers a firm text
  // that runs past column 47, and the value covers both. "PROJECT:" ends in column 55, so a value
  // of more than 23 characters starts to overwrite it.
  PlaceText(line, 1, firm);
  PlaceText(line, 48, label);
  return value.empty() ? line : RightAligned(line, value);
}

// Writes header lines: blank lines as CR LF alone, the others after the
// margin; a form feed goes in front of the first line when asked.
void WriteHeaderLines(const std::vector<HeaderLine>& lines, std::string_view margin, bool form_feed_first) {
  // The form feed goes out ahead of the margin, so the margin's blanks or codes belong to the new
  // page.
  if (form_feed_first) WriteReportText(std::string(1, kFormFeed));
  for (const HeaderLine& line : lines) {
    if (line.blank) {
      PrintBlankLine();
    } else {
      WriteReportText(margin);
      WriteReportText(line.text);
      WriteReportText(kLineEnd);
    }
  }
}

}  // namespace

ReportRun& Run() {
  // Built on the first call and kept until the program ends; callers get a reference, so a change
  // made through it is seen by every later header and line.
  static ReportRun run;
  return run;
}

void PlaceText(std::string& line, int column, std::string_view text) {
  // Columns count from 1. Without this test a column of 0 would wrap to a huge unsigned start
  // index.
  if (column < 1) return;
  const size_t start = static_cast<size_t>(column - 1);
  for (size_t i = 0; i < text.size() && start + i < line.size(); ++i) line[start + i] = text[i];
}

std::string RightAligned(std::string line, std::string_view text) {
  // An 8-character text starts in column 71 and ends in 78. An empty text gives column 79, where
  // PlaceText writes nothing.
  const int column = kReportLineWidth - static_cast<int>(text.size()) + 1;
  if (column >= 1) {
    PlaceText(line, column, text);
  } else {
    // A text longer than the line loses its beginning, not its end: the last 78 characters are
    // kept.
    PlaceText(line, 1, text.substr(text.size() - kReportLineWidth));
  }
  return line;
}

std::string StoredField(const char* field, size_t width) {
  // Built from the width and not from a terminator, so a zero byte inside the field does not end
  // the text early.
  std::string text(field, width);
  for (char& c : text)
    if (c == '\0') c = ' ';
  return text;
}

// Zero bytes become blanks before the trim, so those at either end are dropped too.
std::string TrimmedField(const char* field, size_t width) { return common::TrimmedText(StoredField(field, width)); }

std::string NumberWithBlank(long value) {
  // A minus sign takes the place of the leading blank.
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::vector<HeaderLine> FullHeaderLines(int kind, int page, const HeaderTexts& texts) {
  const project::GeneralProjectRecord& g = texts.general;
  std::string date = TrimmedField(g.ProjectDate);
  if (date.empty()) date = texts.today;
  const HeaderLine blank{"", true};
  std::vector<HeaderLine> lines;
  lines.push_back({RightAligned(BlankLine(), "PAGE" + NumberWithBlank(page))});
  lines.push_back(blank);
  lines.push_back({LabelledLine(texts.firm[0], "PROJECT:", TrimmedField(g.ProjectName))});
  lines.push_back({LabelledLine(texts.firm[1], "CLIENT:", TrimmedField(g.ClientName))});
  lines.push_back({LabelledLine(texts.firm[2], "DATE:", date)});
  lines.push_back(blank);
  lines.push_back({LabelledLine(std::string(kReportBannerText), "DESIGNER:", TrimmedField(g.ProjectDesigner))});
  lines.push_back(blank);
  lines.push_back(blank);
  // The title line holds the margin even when the title is empty.
  lines.push_back({FullTitle(kind, texts.library_database).substr(0, kReportLineWidth)});
  lines.push_back(blank);
  return lines;
}

std::vector<HeaderLine> ContinuationHeaderLines(int kind, int page, const HeaderTexts& texts) {
  std::vector<HeaderLine> lines;
  lines.push_back({"****** SELECTIVE COORDINATION PROGRAM BY " + std::string(kReportMakerText) + " ******"});
  const std::string& left = texts.firm[3];
  const std::string& right = texts.firm[4];
  // The two firm texts are pushed to the outer edges: lengths of 30 and 20 leave 28 blanks between
  // them. When together they exceed 78 there is no gap, and the right one is cut below.
  const int blanks = kReportLineWidth - static_cast<int>(left.size() + right.size());
  std::string firm = left + std::string(static_cast<size_t>(blanks > 0 ? blanks : 0), ' ') + right;
  lines.push_back({firm.substr(0, kReportLineWidth)});
  std::string page_text = "PAGE" + NumberWithBlank(page);
  // Padding on the left keeps the end of the page number in one column: "PAGE 12" has 7 characters
  // and gets 20 blanks in front.
  if (page_text.size() < 27) page_text = std::string(27 - page_text.size(), ' ') + page_text;
  // The fields are used untrimmed, so the columns stay put whatever the name's length. An empty
  // project date stays blank here, while the first page header falls back to today's date.
  lines.push_back({StoredField(texts.general.ProjectName) + std::string(11, ' ') + StoredField(texts.general.ProjectDate) +
                   page_text});
  const std::string title = StarredTitle(kind, texts.library_database);
  if (!title.empty()) lines.push_back({title});
  lines.push_back({"", true});
  return lines;
}

// Gathered again for each page header, so a change to the run's project record or database name
// shows from the next page on.
HeaderTexts CurrentHeaderTexts() {
  const menu::ChainBlock& chain = menu::Chain();
  HeaderTexts texts;
  texts.firm[0] = chain.LaunchMarker.str();
  texts.firm[1] = chain.FirmLine2.str();
  texts.firm[2] = chain.FirmLine3.str();
  texts.firm[3] = chain.FirmLine4.str();
  texts.firm[4] = chain.FirmLine5.str();
  texts.general = Run().general;
  texts.library_database = Run().library_database;
  texts.today = machine::DateText(machine::Today());
  return texts;
}

void ShowReportProgress(int& destination, int& kind) {
  common::ResetScreenColours();
  const std::string verb = destination <= 1 ? "NOW GENERATING" : "NOW PRINTING";
  std::string subject;
  switch (kind) {
    case kKindCoverPage: subject = " COVER PAGE."; break;
    case kKindGeneralData: subject = " GENERAL PROJECT DATA REPORT."; break;
    case kKindDrawingSummary: subject = " DETAILED DRAWING DATA REPORT."; break;
    case kKindLibrarySummary: subject = " DEVICE LIBRARY DATA SUMMARY REPORT."; break;
    case kKindLibraryDetailed: subject = " DEVICE LIBRARY DATA DETAILED REPORT."; break;
    case kKindDeviceSettings: subject = " DETAILED DRAWING DEVICE SETTINGS REPORT. "; break;
    default: break;
  }
  common::PrintCentred(common::kNoticeColour, 10, verb + subject);
  common::PrintCentred(common::kNoticeColour, 12, "PRESS ESCAPE TO ABORT PRINTING AND RETURN TO MASTER MENU.");
}

void PrintPageHeader(int& kind, std::string_view margin, int& line_count) {
  ReportRun& run = Run();
  // Counted up before printing, so between headers the field holds the number of the last page
  // printed. A run whose first page is to be 1 must start with 0 here.
  run.options.FirstPageNumber = static_cast<int16_t>(run.options.FirstPageNumber + 1);
  const int page = run.options.FirstPageNumber;
  const HeaderTexts texts = CurrentHeaderTexts();
  // Only the first header of the run takes this branch. Reports that follow in the same run then
  // begin with a form feed and the continuation header, unless page_state is set back to 0.
  if (run.page_state == 0) {
    WriteHeaderLines(FullHeaderLines(kind, page, texts), margin, false);
    line_count = 10;
    run.page_state = 1;
  } else {
    WriteHeaderLines(ContinuationHeaderLines(kind, page, texts), margin, true);
    line_count = 5;
  }
  common::PrintCentred(common::kNoticeColour, 20, "PAGE:" + NumberWithBlank(page));
}

void NextLineCheckPage(int& status, std::string_view margin, int& line_count) {
  machine::KeyPress key;
  // Esc is tested before the page length, so an aborted report gets no further header. Any other
  // key polled here has no effect.
  if (machine::PollKey(key) && key.character == 27) {
    status = kReportAborted;
    return;
  }
  // The status word doubles as the report kind and picks the header's title, so it must hold the
  // kind until an abort replaces it. After a first header sets the count to 10, 47 more lines
  // reach 57 and bring the next header; later pages start from 5 and take 52.
  if (line_count >= kPageLength && line_count != kPagingOff) PrintPageHeader(status, margin, line_count);
}

void PrintBlankLine() { WriteReportText(kLineEnd); }

void WriteReportText(std::string_view text) {
  ReportRun& run = Run();
  // With no output open the text is dropped silently, while callers go on counting lines and pages
  // as usual.
  if (!run.output_open || text.empty()) return;
  machine::WriteChannel(run.output, text);
}

void WriteReportLine(std::string_view text) {
  // Nothing is counted here; a caller that bypasses ReportLine must raise its own line count and
  // then call NextLineCheckPage.
  WriteReportText(Run().margin);
  WriteReportText(text);
  WriteReportText(kLineEnd);
}

bool ReportLine(int& status, int& line_count, std::string_view text) {
  if (text.empty()) {
    PrintBlankLine();
  } else {
    // The cut applies to the text alone; the margin comes on top of the 78 characters.
    WriteReportLine(text.substr(0, kReportLineWidth));
  }
  ++line_count;
  // Runs after the line is written and counted, so the line during which Esc was pressed is still
  // in the output, and a page that fills up gets its next header at once, even if no line follows.
  NextLineCheckPage(status, Run().margin, line_count);
  return status != kReportAborted;
}

}  // namespace reports
