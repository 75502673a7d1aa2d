// Rewriting a file whole in one step: the new contents go to a temporary file
// beside the target, are flushed to disk, and one host rename puts them in
// the target's place, so that the target is at every moment either its old
// or its new self.  The DOS rule that a rename refuses an existing target is
// the user's rename (RenameFile); this internal step replaces on purpose.
//
// Rests on the DOS path resolution (dosfs.h) and the system-call table.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "machine/dosfs.h"
#include "machine/errors.h"
#include "machine/files.h"
#include "machine/files_internal.h"
#include "machine/syscalls.h"

namespace machine {
namespace {

// The path with the extension of its last component replaced.
std::string WithExtension(std::string_view dos_path, std::string_view extension) {
  const size_t separator = dos_path.find_last_of("\\/:");
  const size_t point = dos_path.rfind('.');
  if (point != std::string_view::npos && (separator == std::string_view::npos || point > separator)) {
    dos_path = dos_path.substr(0, point);
  }
  return std::string(dos_path) + std::string(extension);
}

// Flushes a host file (or directory) to disk.  0 or the run-time error number.
int FlushToDisk(const std::string& host_path, int flags) {
  const int fd = Syscalls().open(host_path.c_str(), flags | O_CLOEXEC, 0);
  if (fd < 0) return RunTimeErrorFromErrno(errno);
  const int synced = Syscalls().fsync(fd);
  const int error = synced != 0 ? RunTimeErrorFromErrno(errno) : 0;
  Syscalls().close(fd);
  return error;
}

std::string DirectoryOf(const std::string& host_path) {
  const size_t slash = host_path.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string("/") : host_path.substr(0, slash);
}

}  // namespace

std::string ReplacementName(std::string_view dos_path) { return WithExtension(dos_path, ".$TM"); }

int ReplaceFileWhole(std::string_view dos_path,
                     const std::function<int(const std::string& temporary_path)>& write_temporary) {
  const HostPath target = ResolveDosPath(dos_path);
  if (target.error != kDosOk) return RunTimeErrorFromDosError(target.error);
  if (target.exists && target.is_directory) return kPathFileAccessError;
  if (target.exists && files_internal::HostFileReadOnly(target.path)) return kPermissionDenied;

  const std::string temporary = ReplacementName(dos_path);
  DeleteFile(temporary);  // a leftover of a run that was ended
  int error = write_temporary(temporary);
  const HostPath written = ResolveDosPath(temporary);
  if (error == 0 && (written.error != kDosOk || !written.exists)) error = kPathFileAccessError;
  if (error == 0) error = FlushToDisk(written.path, O_RDONLY);
  if (error == 0 && Syscalls().rename(written.path.c_str(), target.path.c_str()) != 0) {
    error = RunTimeErrorFromErrno(errno);
  }
  if (error != 0) {
    DeleteFile(temporary);
    return error;
  }
  // The new name itself lives in the directory: flush it too (a failure here
  // loses nothing that the rename has not already made whole).
  FlushToDisk(DirectoryOf(target.path), O_RDONLY | O_DIRECTORY);
  return 0;
}

void RecoverReplacedFile(std::string_view dos_path) {
  DeleteFile(ReplacementName(dos_path));
  const std::string set_aside = WithExtension(dos_path, ".$BK");
  if (!FileExistsOnHost(set_aside)) return;
  if (FileExistsOnHost(dos_path) || RenameFile(set_aside, dos_path) != kDosOk) DeleteFile(set_aside);
}

}  // namespace machine
