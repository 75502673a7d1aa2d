// Run-time errors of the emulated machine, numbered as BASIC numbers them
// (53 File Not Found, 61 Disk Full, 76 Path Not Found, ...).  A failure that no
// routine handles is raised as RunTimeFailure and ends the program through the
// run-time error screen of its main; routines that expect a failure use the
// Try... forms of the file services, which return the number instead.
#pragma once

#include <string_view>

namespace machine {

struct RunTimeFailure {
  int number;
};

[[noreturn]] void RaiseRunTimeError(int number);

// The run-time error number for a host errno value (one table for the whole
// layer): ENOENT -> 53, ENOSPC -> 61, EACCES -> 70, ENOTDIR -> 76, ...
int RunTimeErrorFromErrno(int errno_value);

// DOS error code (as DOS function calls return them: 2 file not found,
// 3 path not found, 5 access denied, 15 invalid drive, 18 no more files, ...)
// for a host errno value.
int DosErrorFromErrno(int errno_value);

// The run-time error number for a DOS error code of path resolution
// (2 -> 53, 3 -> 76, 5 -> 70, 21 -> 71, ...); 0 for 0.
int RunTimeErrorFromDosError(int dos_error);

}  // namespace machine
