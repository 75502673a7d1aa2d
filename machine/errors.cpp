// Run-time errors: raising them and the one table from host errno values.
#include "machine/errors.h"

#include <cerrno>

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
    default: return 57;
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
