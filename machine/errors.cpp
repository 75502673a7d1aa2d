// Run-time errors: raising them, the one table from host errno values to
// BASIC's numbers, and the DOS error codes of the same failures.  Rests on
// nothing but <cerrno>.
#include "machine/errors.h"

#include <cerrno>
#include <utility>

#include "machine/dosfs.h"

namespace machine {

namespace {

// RunTimeErrorText searches these rows from the top and takes the first match, so their order is
// free as long as a number appears once. An ErrorNumber value without a row here has no text. The
// views refer to string literals and so stay valid for the whole run.
constexpr std::pair<ErrorNumber, std::string_view> kTexts[] = {
    {kOutOfData, "Out of Data"},
    {kIllegalFunctionCall, "Illegal Function Call"},
    {kOverflow, "Overflow"},
    {kOutOfMemory, "Out of Memory"},
    {kSubscriptOutOfRange, "Subscript Out of Range"},
    {kDuplicateDefinition, "Duplicate Definition"},
    {kDivisionByZero, "Division by Zero"},
    {kTypeMismatch, "Type Mismatch"},
    {kOutOfStringSpace, "Out of String Space"},
    {kStringFormulaTooComplex, "String Formula too Complex"},
    {kNoResume, "No RESUME"},
    {kResumeWithoutError, "RESUME without error"},
    {kDeviceTimeout, "Device Timeout"},
    {kDeviceFault, "Device Fault"},
    {kOutOfPaper, "Out of Paper"},
    {kCaseElseExpected, "CASE ELSE Expected"},
    {kVariableRequired, "Variable Required"},
    {kFieldOverflow, "FIELD Overflow"},
    {kInternalError, "Internal Error"},
    {kBadFileNameOrNumber, "Bad File Name or Number"},
    {kFileNotFound, "File Not Found"},
    {kBadFileMode, "Bad File Mode"},
    {kFileAlreadyOpen, "File Already Open"},
    {kFieldStatementActive, "FIELD statement active"},
    {kDeviceIoError, "Device I/O Error"},
    {kFileAlreadyExists, "File Already Exists"},
    {kBadRecordLength, "Bad Record Length"},
    {kDiskFull, "Disk Full"},
    {kInputPastEndOfFile, "Input Past End of File"},
    {kBadRecordNumber, "Bad Record Number"},
    {kBadFileName, "Bad File Name"},
    {kTooManyFiles, "Too Many Files"},
    {kDeviceUnavailable, "Device Unavailable"},
    {kCommBufferOverflow, "Comm Buffer Overflow"},
    {kPermissionDenied, "Permission Denied"},
    {kDiskNotReady, "Disk Not Ready"},
    {kDiskMediaError, "Disk-Media Error"},
    {kAdvancedFeatureUnavailable, "Advanced Feature Unavailable"},
    {kRenameAcrossDisks, "Rename Across Disks"},
    {kPathFileAccessError, "Path/File Access Error"},
    {kPathNotFound, "Path Not Found"},
    {kFeatureRemoved, "Feature Removed"},
    {kInvalidName, "Invalid Name"},
    {kTableNotFound, "Table Not Found"},
    {kIndexNotFound, "Index Not Found"},
    {kInvalidColumn, "Invalid Column"},
    {kNoCurrentRecord, "No Current Record"},
    {kDuplicateValueForUniqueIndex, "Duplicate Value For Unique Index"},
    {kInvalidOperationOnNullIndex, "Invalid Operation On Null Index"},
    {kDatabaseNeedsRepair, "Database Needs Repair"},
};

}  // namespace

std::string_view RunTimeErrorText(int number) {
  for (const auto& [code, text] : kTexts)
    if (code == number) return text;
  // A number without a row gives an empty view, so a caller can test empty() to tell it from a
  // known error.
  return {};
}

// The number is thrown unchecked. RunTimeFailure has no base class, so a handler for
// std::exception does not catch it.
void RaiseRunTimeError(int number) { throw RunTimeFailure{number}; }

// Call this only after a failure: there is no success case, and an errno of 0 falls to the default
// and gives 57.
int RunTimeErrorFromErrno(int errno_value) {
  switch (errno_value) {
    case ENOENT: return kFileNotFound;
    case ENOSPC: return kDiskFull;
    // A used-up quota counts as a full disk, even when the disk itself still has room.
    case EDQUOT: return kDiskFull;
    case EACCES: return kPermissionDenied;
    case EPERM: return kPermissionDenied;
    case EROFS: return kPermissionDenied;
    // Only a component that is not a directory gives 76 here. A missing directory sets ENOENT like
    // a missing file and gives 53.
    case ENOTDIR: return kPathNotFound;
    case EEXIST: return kFileAlreadyExists;
    case EISDIR: return kPathFileAccessError;
    case EMFILE: return kTooManyFiles;
    case ENFILE: return kTooManyFiles;
    case ENAMETOOLONG: return kBadFileName;
    case EXDEV: return kRenameAcrossDisks;
    case ETIMEDOUT: return kDeviceTimeout;
    case ENXIO: return kDeviceUnavailable;
    case ENODEV: return kDeviceUnavailable;
    case EBUSY: return kDeviceUnavailable;
    case ENOMEM: return kOutOfMemory;
    case EIO: return kDeviceIoError;
    // A write sets EPIPE only while SIGPIPE is ignored, blocked or handled; by default the signal
    // ends the process first.
    case EPIPE: return kDeviceIoError;  // a printer command that ended early
    case EBADF: return kBadFileNameOrNumber;
    case EFBIG: return kDiskFull;
    default: return kDeviceIoError;
  }
}

int RunTimeErrorFromDosError(int dos_error) {
  switch (dos_error) {
    case kDosOk: return 0;
    case kDosFileNotFound: return kFileNotFound;
    case kDosPathNotFound: return kPathNotFound;
    case kDosAccessDenied: return kPermissionDenied;
    // A drive letter outside A-Z, as in "1:X", arrives as 15 and gives 68; an unmapped letter
    // arrives as 21 and gives 71.
    case kDosInvalidDrive: return kDeviceUnavailable;
    case kDosNotSameDevice: return kRenameAcrossDisks;
    case kDosDriveNotReady: return kDiskNotReady;
    default: return kPathFileAccessError;
  }
}

// No case returns kDosOk, so DeleteFile, RenameFile and MakeDirectory can return the result
// directly as their failure code.
int DosErrorFromErrno(int errno_value) {
  switch (errno_value) {
    case ENOENT: return kDosFileNotFound;
    case ENOTDIR: return kDosPathNotFound;
    // Five causes merge into code 5, so the detail is lost: EEXIST becomes 5 and then 70 through
    // RunTimeErrorFromDosError, while RunTimeErrorFromErrno gives 58 for it.
    case EACCES: case EPERM: case EROFS: case EEXIST: case EISDIR: return kDosAccessDenied;
    case EMFILE: case ENFILE: return kDosTooManyFiles;
    case EXDEV: return kDosNotSameDevice;
    // ENOSPC ends here too, so a MakeDirectory that fails on a full disk returns 5.
    default: return kDosAccessDenied;
  }
}

}  // namespace machine
