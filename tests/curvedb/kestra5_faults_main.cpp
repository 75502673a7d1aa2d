// KESTRA5 with host failures put into the machine's system-call table, so
// that the screen tests run the real manager under the headless host on a
// full disk or a read-only drive, as root too.  KESTRA_FAULTS names the
// failures, separated by ';', each for the host files whose path begins with
// PREFIX (a directory, or one file):
//   full=PREFIX      a write that would make a file longer gets only the
//                    bytes that fit in its present length, then ENOSPC
//   readonly=PREFIX  opening for writing, creating, renaming and deleting
//                    fail with EROFS (a drive mounted read-only)
//   unreadable=PREFIX  reads fail with EIO
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "common/runtime_error.h"
#include "curvedb/manager.h"
#include "machine/files.h"
#include "machine/syscalls.h"

namespace {

struct Fault {
  std::string kind;
  std::string prefix;
};
std::vector<Fault> faults;
std::map<int, std::string> open_paths;  // descriptor -> host path
machine::FileSyscalls host;             // the table as it was

bool Under(const std::string& path, const std::string& kind) {
  for (const Fault& fault : faults) {
    if (fault.kind == kind && path.compare(0, fault.prefix.size(), fault.prefix) == 0) return true;
  }
  return false;
}

bool DescriptorUnder(int fd, const std::string& kind) {
  const auto found = open_paths.find(fd);
  return found != open_paths.end() && Under(found->second, kind);
}

int Refused(int error) {
  errno = error;
  return -1;
}

int Open(const char* path, int flags, mode_t mode) {
  const bool writing = (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0;
  if (writing && Under(path, "readonly")) return Refused(EROFS);
  const int fd = host.open(path, flags, mode);
  if (fd >= 0) open_paths[fd] = path;
  return fd;
}

int Close(int fd) {
  open_paths.erase(fd);
  return host.close(fd);
}

// The bytes of a write at `offset` that fit within the file's length.
size_t Room(int fd, off_t offset, size_t count) {
  struct stat info;
  if (fstat(fd, &info) != 0 || offset >= info.st_size) return 0;
  return std::min(count, static_cast<size_t>(info.st_size - offset));
}

ssize_t PositionedWrite(int fd, const void* data, size_t count, off_t offset) {
  if (!DescriptorUnder(fd, "full")) return host.pwrite(fd, data, count, offset);
  const size_t room = Room(fd, offset, count);
  if (room == 0) return Refused(ENOSPC);
  return host.pwrite(fd, data, room, offset);
}

ssize_t Write(int fd, const void* data, size_t count) {
  if (!DescriptorUnder(fd, "full")) return host.write(fd, data, count);
  const off_t offset = host.lseek(fd, 0, SEEK_CUR);
  const size_t room = offset < 0 ? 0 : Room(fd, offset, count);
  if (room == 0) return Refused(ENOSPC);
  return host.write(fd, data, room);
}

ssize_t PositionedRead(int fd, void* data, size_t count, off_t offset) {
  if (DescriptorUnder(fd, "unreadable")) return Refused(EIO);
  return host.pread(fd, data, count, offset);
}

int Rename(const char* from, const char* to) {
  if (Under(from, "readonly") || Under(to, "readonly")) return Refused(EROFS);
  return host.rename(from, to);
}

int Unlink(const char* path) {
  if (Under(path, "readonly")) return Refused(EROFS);
  return host.unlink(path);
}

void InstallFaults(const char* spec) {
  std::string text = spec != nullptr ? spec : "";
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(start, end - start);
    const size_t equals = item.find('=');
    if (equals != std::string::npos) faults.push_back({item.substr(0, equals), item.substr(equals + 1)});
    start = end + 1;
  }
  host = machine::Syscalls();
  machine::FileSyscalls& table = machine::Syscalls();
  table.open = Open;
  table.close = Close;
  table.pwrite = PositionedWrite;
  table.write = Write;
  table.pread = PositionedRead;
  table.rename = Rename;
  table.unlink = Unlink;
}

}  // namespace

int main() {
  InstallFaults(std::getenv("KESTRA_FAULTS"));
  return common::RunMenuProgram([] { curvedb::StartCurveDatabaseProgram(); });
}
