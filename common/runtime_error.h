// The run-time error screen: the last-resort handler of every menu program.
// An unhandled failure prints one line naming it and ends the program; the
// chain block is not handed on.
#pragma once

#include <functional>
#include <string_view>

namespace common {

// The line the screen prints: "Error:  " + " 53 " + "-" + text + " Occurred!".
// A number outside the table keeps the text set by the last known number.
std::string RunTimeErrorLine(int number);

// Prints the line at the cursor and ends the program.  Never returns.
[[noreturn]] void HandleRunTimeError(int number);

// Runs a program's body with the run-time error screen installed: a
// machine::RunTimeFailure ends the program through HandleRunTimeError, or
// through `handler` when one is given (project selection has its own).
// Library exceptions end there too: bad_alloc as 7 (Out of Memory),
// out_of_range as 9 (Subscript Out of Range), any other as 51 (Internal
// Error).
int RunMenuProgram(const std::function<void()>& body,
                   const std::function<void(int)>& handler = nullptr);

}  // namespace common
