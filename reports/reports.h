// The reports of the report program.  Each takes the destination (1 screen,
// 2 port, 3 file), the margin and the run's status word: it holds the
// report's kind on entry and -1 on return when the user pressed Esc.  They
// write to the run's output (report_output.h) and read the run's project
// file and the curve databases its drawings name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace reports {

// The 60 cover lines of project records 2-4 as one page, without a header.
void PrintCoverPage(int& destination, std::string_view margin, int& status);
// The project and client data of the project's first record.
void PrintGeneralDataReport(int& destination, std::string_view margin, int& status);
// Status 2: the drawing summary of every drawing of the project, one line a
// drawing and one a device.  Status 5: the detailed device settings of every
// drawing the options select.
void PrintDrawingReport(int& destination, std::string_view margin, int& status);
// The devices of one curve database whose models lie between the bounds
// (an empty bound is open), summary or detailed by the options'
// LibraryReportKind; sets the status to 3 or 4 itself.
void PrintLibraryReport(int& destination, std::string_view margin, int& status, const std::string& low_model,
                        const std::string& high_model, const std::string& database);

// Helpers shared by the reports, exposed for tests.
// The widest text ValueText gives ("-1.234567E+20").
constexpr size_t kValueWidth = 13;
// A stored single-precision value whole, with the seven significant digits
// it holds: in fixed notation when that takes at most `width` characters
// ("480", "0.1", "99999.99", "1234567"), else in exponent form
// ("1.234567E+20"); "?" for a value that is not finite.
std::string ValueText(float value, size_t width = kValueWidth);
// True when `model` (trimmed) lies within the bounds, compared without
// regard to case: not before `low`, and its first characters, as many as
// `high` has, not after `high` ("Z100" lies within "0" to "Z"); an empty
// bound is open.
bool ModelInRange(std::string_view model, std::string_view low, std::string_view high);

}  // namespace reports
