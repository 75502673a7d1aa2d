// Run-time errors: raising them, the one table from host errno values to
// BASIC's numbers, and the DOS error codes of the same failures.  Rests on
// nothing but <cerrno>.
#include "machine/errors.h"

#include <cerrno>

#include "machine/dosfs.h"

namespace machine {

void RaiseRunTimeError(int number) { throw RunTimeFailure{number}; }

int RunTimeErrorFromErrno(int errno_value) {
  switch (errno_value) {
    case ENOENT: return 53;   // File Not Found
    case ENOSPC: return 61;   // Disk Full
    case EDQUOT: return 61;
    case EACCES: return 70;   // Permission Denied
    case EPERM: return 70;
    case EROFS: return 70;
    case ENOTDIR: return 76;  // Path Not Found
    case EEXIST: return 58;   // File Already Exists
    case EISDIR: return 75;   // Path/File Access Error
    case EMFILE: return 67;   // Too Many Files
    case ENFILE: return 67;
    case ENAMETOOLONG: return 64;  // Bad File Name
    case EXDEV: return 74;    // Rename Across Disks
    case ETIMEDOUT: return 24;  // Device Timeout
    case ENXIO: return 68;    // Device Unavailable
    case ENODEV: return 68;
    case EBUSY: return 68;
    case ENOMEM: return 7;    // Out of Memory
    case EIO: return 57;      // Device I/O Error
    case EPIPE: return 57;    // a printer command that ended early
    case EBADF: return 52;    // Bad File Name or Number
    case EFBIG: return 61;
    default: return 57;
  }
}

int RunTimeErrorFromDosError(int dos_error) {
  switch (dos_error) {
    case kDosOk: return 0;
    case kDosFileNotFound: return 53;   // File Not Found
    case kDosPathNotFound: return 76;   // Path Not Found
    case kDosAccessDenied: return 70;   // Permission Denied
    case kDosInvalidDrive: return 68;   // Device Unavailable
    case kDosNotSameDevice: return 74;  // Rename Across Disks
    case kDosDriveNotReady: return 71;  // Disk Not Ready
    default: return 75;                 // Path/File Access Error
  }
}

int DosErrorFromErrno(int errno_value) {
  switch (errno_value) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EACCES: case EPERM: case EROFS: case EEXIST: case EISDIR: return 5;
    case EMFILE: case ENFILE: return 4;
    case EXDEV: return 17;
    default: return 5;
  }
}

}  // namespace machine
