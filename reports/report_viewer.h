// The report viewer: shows a report file on the text screen a page at a
// time, with the cursor and page keys; Esc ends it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace reports {

// Shows the file `name` under `title`.  `mode` is kept for callers (0).
// A missing file shows a one-line message and waits for a key.
void ViewReportFile(std::string_view name, std::string_view title, int mode);

// The screen lines of a report file's text: split at CR LF (or LF), form
// feeds dropped, each line cut to 80 characters.
std::vector<std::string> ReportScreenLines(std::string_view text);

}  // namespace reports
