// Writing a whole file so that a failure loses nothing: the new contents go
// to a temporary file beside the target, and only a complete temporary file
// takes the target's name.  Rests on the machine's DOS file system (its
// rename refuses an existing target, as DOS does, so the old file is first
// moved aside and put back if the last step fails).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace project {

// The temporary and the set-aside names of a target: same directory and base
// name, extensions ".$TM" and ".$BK".
std::string TemporaryNameFor(std::string_view dos_path);
std::string SetAsideNameFor(std::string_view dos_path);

// Calls write_temporary with the temporary path; it returns 0 or a run-time
// error number.  On success the temporary file replaces the target (which
// need not exist) and 0 is returned.  On any failure the temporary file is
// deleted, the target is left as it was, and the error number is returned
// (75 when a rename failed).
int ReplaceFileSafely(std::string_view dos_path,
                      const std::function<int(const std::string& temporary_path)>& write_temporary);

}  // namespace project
