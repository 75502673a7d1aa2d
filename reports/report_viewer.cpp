// The report viewer: reads a report file whole, splits it into screen lines
// and shows 21 of them at a time under a title, moving with the cursor and
// page keys until Esc.
#include "reports/report_viewer.h"

#include <algorithm>

#include "common/keys.h"
#include "common/prompts.h"
#include "machine/machine.h"

namespace reports {
namespace {

constexpr int kFirstTextRow = 3;
constexpr int kTextRowsShown = 21;   // rows 3 to 23
constexpr int kKeyRow = 25;
constexpr size_t kShownWidth = 79;   // the last cell of a row is left alone

std::string Shown(std::string_view text) {
  std::string line(text.substr(0, std::min(text.size(), kShownWidth)));
  line.append(kShownWidth - line.size(), ' ');
  return line;
}

void ShowPage(const std::vector<std::string>& lines, int top) {
  for (int row = 0; row < kTextRowsShown; ++row) {
    const size_t index = static_cast<size_t>(top + row);
    common::PrintAtColour(common::kNormalColour, kFirstTextRow + row, 1, Shown(index < lines.size() ? lines[index] : ""));
  }
  const int last = std::min(static_cast<int>(lines.size()), top + kTextRowsShown);
  const std::string position = "LINES " + std::to_string(lines.empty() ? 0 : top + 1) + "-" + std::to_string(last) +
                               " OF " + std::to_string(lines.size());
  std::string keys = Shown("PgUp PgDn Up Down Home End: MOVE   Esc: END");
  keys.replace(kShownWidth - position.size() - 1, position.size(), position);
  common::PrintAtColour(common::kHighlightColour, kKeyRow, 1, keys);
}

// The file's bytes whole, read as records: a text reader would stop at a
// byte 26, which a report may hold (in a comment or a device text).
bool ReadReportBytes(std::string_view name, std::string& text) {
  constexpr int kChunk = 4096;
  machine::RecordFile file;
  if (machine::TryOpenExistingRecordFile(name, kChunk, file) != 0) return false;
  const int64_t length = machine::FileLength(file);
  text.assign(static_cast<size_t>(std::max<int64_t>(length, 0)), '\0');
  uint8_t chunk[kChunk];
  for (int64_t at = 0; at < length; at += kChunk) {
    machine::ReadRecord(file, static_cast<int32_t>(at / kChunk + 1), chunk);
    std::copy_n(chunk, std::min<int64_t>(kChunk, length - at), text.begin() + at);
  }
  machine::CloseRecordFile(file);
  return true;
}

}  // namespace

std::vector<std::string> ReportScreenLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c == '\r' || c == '\x0C') {
      continue;
    } else if (line.size() < 80) {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void ViewReportFile(std::string_view name, std::string_view title, int /*mode*/) {
  common::ResetScreenColours();
  std::string text;
  if (!ReadReportBytes(name, text)) {
    common::PrintCentred(common::kTitleColour, 12, "REPORT FILE '" + std::string(name) + "' CANNOT BE READ.  PRESS ANY KEY: ");
    common::GetKey();
    return;
  }
  const std::vector<std::string> lines = ReportScreenLines(text);

  common::PrintCentred(common::kTitleColour, 1, std::string(title));
  common::PrintAtColour(common::kNormalColour, 2, 1, std::string(kShownWidth, '\xC4'));
  const int last_top = std::max(0, static_cast<int>(lines.size()) - kTextRowsShown);
  int top = 0;
  for (;;) {
    ShowPage(lines, top);
    const int key = common::GetKey();
    if (key == common::kKeyEsc) break;
    switch (key) {
      case common::kKeyDown: top += 1; break;
      case common::kKeyUp: top -= 1; break;
      case common::kKeyPageDown: top += kTextRowsShown; break;
      case common::kKeyPageUp: top -= kTextRowsShown; break;
      case common::kKeyHome: top = 0; break;
      case common::kKeyEnd: top = last_top; break;
      default: break;
    }
    top = std::clamp(top, 0, last_top);
  }
  common::ResetScreenColours();
}

}  // namespace reports
