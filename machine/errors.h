// Run-time errors of the emulated machine, numbered as BASIC numbers them
// (53 File Not Found, 61 Disk Full, 76 Path Not Found, ...).  A failure that no
// routine handles is raised as RunTimeFailure and ends the program through the
// run-time error screen of its main; routines that expect a failure use the
// Try... forms of the file services, which return the number instead.
#pragma once

#include <string_view>

namespace machine {

// The run-time error numbers and their texts, as the error screen prints them.
enum ErrorNumber : int {
  kOutOfData = 4,
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kDuplicateDefinition = 10,
  kDivisionByZero = 11,
  kTypeMismatch = 13,
  kOutOfStringSpace = 14,
  kStringFormulaTooComplex = 16,
  kNoResume = 19,
  kResumeWithoutError = 20,
  kDeviceTimeout = 24,
  kDeviceFault = 25,
  kOutOfPaper = 27,
  kCaseElseExpected = 39,
  kVariableRequired = 40,
  kFieldOverflow = 50,
  kInternalError = 51,
  kBadFileNameOrNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kFieldStatementActive = 56,
  kDeviceIoError = 57,
  kFileAlreadyExists = 58,
  kBadRecordLength = 59,
  kDiskFull = 61,
  kInputPastEndOfFile = 62,
  kBadRecordNumber = 63,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kCommBufferOverflow = 69,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kAdvancedFeatureUnavailable = 73,
  kRenameAcrossDisks = 74,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
  kFeatureRemoved = 80,
  kInvalidName = 81,
  kTableNotFound = 82,
  kIndexNotFound = 83,
  kInvalidColumn = 84,
  kNoCurrentRecord = 85,
  kDuplicateValueForUniqueIndex = 86,
  kInvalidOperationOnNullIndex = 87,
  kDatabaseNeedsRepair = 88,
};

// Text of a failure number ("Disk Full" for 61); "" when the number has none.
std::string_view RunTimeErrorText(int number);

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
