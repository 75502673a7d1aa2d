// The suite's lock on its open project file (see files.h).  A flock lock
// belongs to the open file, not to the process, so it stays held across
// every exec of a hand-over while the descriptor stays open, and closing
// other descriptors of the same file (the programs open and close the
// project file all the time) does not drop it.  The descriptor's number is
// kept in the machine memory's DOS state.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "machine/files.h"
#include "machine/files_internal.h"
#include "machine/memory.h"

namespace machine {
namespace {

// The held descriptor, or -1 when none is (or it was closed meanwhile).
int HeldDescriptor() {
  const int fd = Memory().dos.suite_lock_fd;
  if (fd <= STDERR_FILENO || fcntl(fd, F_GETFD) < 0) return -1;
  return fd;
}

void ReleaseHeld() {
  if (int held = HeldDescriptor(); held >= 0) close(held);
  Memory().dos.suite_lock_fd = 0;
}

bool SameFile(int a, int b) {
  struct stat first, second;
  return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// Opens the file for the lock; -1 when it cannot be opened.
int OpenForLock(std::string_view dos_path) {
  int fd = -1;
  std::string host_path;
  if (files_internal::OpenDosPath(dos_path, O_RDONLY, fd, host_path) != 0) return -1;
  return fd;
}

}  // namespace

SuiteLock LockSuiteFile(std::string_view dos_path) {
  const int fd = OpenForLock(dos_path);
  if (fd < 0) {
    ReleaseHeld();
    return SuiteLock::kNotLocked;
  }
  const int held = HeldDescriptor();
  if (held >= 0 && SameFile(fd, held)) {
    close(fd);
    return SuiteLock::kHeld;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool in_use = errno == EWOULDBLOCK;
    close(fd);
    if (in_use) return SuiteLock::kInUse;
    ReleaseHeld();
    return SuiteLock::kNotLocked;
  }
  ReleaseHeld();
  // Kept open across exec: the next program of the suite holds it on.
  fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) & ~FD_CLOEXEC);
  Memory().dos.suite_lock_fd = fd;
  return SuiteLock::kHeld;
}

bool SuiteFileInUse(std::string_view dos_path) {
  const int fd = OpenForLock(dos_path);
  if (fd < 0) return false;
  const int held = HeldDescriptor();
  bool in_use = false;
  if (held < 0 || !SameFile(fd, held)) {
    // A shared lock taken for a moment fails only against a suite's lock.
    in_use = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  }
  close(fd);  // closing drops the probe's lock
  return in_use;
}

}  // namespace machine
