// Random files of fixed-length records, the system-call table every host
// file operation goes through, and the whole-file helpers.
//
// Rests on the DOS path resolution (dosfs.h) and the run-time error tables
// (errors.h).  Records are read and written whole with pread/pwrite at
// (number - 1) x record length, so no file position is shared between calls.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "machine/dosfs.h"
#include "machine/errors.h"
#include "machine/files.h"
#include "machine/files_internal.h"
#include "machine/syscalls.h"

namespace machine {
namespace {

int OpenHost(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

FileSyscalls syscalls = {OpenHost,   ::pread,  ::pwrite, ::write, ::close,   ::fsync,  ::lseek,
                         ::ftruncate, ::rename, ::unlink, ::mkdir, ::opendir, ::statvfs};

}  // namespace

FileSyscalls& Syscalls() { return syscalls; }

namespace files_internal {

int OpenDosPath(std::string_view dos_path, int flags, int& fd, std::string& host_path) {
  HostPath path = ResolveDosPath(dos_path);
  if (path.error != kDosOk) return RunTimeErrorFromDosError(path.error);
  if (!path.exists && (flags & O_CREAT) == 0) return kFileNotFound;
  if (path.is_directory) return kPathFileAccessError;
  const int access_mode = flags & O_ACCMODE;
  if (path.exists && access_mode != O_RDONLY && HostFileReadOnly(path.path)) return kPermissionDenied;
  if (path.exists && access_mode != O_WRONLY && HostFileUnreadable(path.path)) return kPermissionDenied;
  if (!path.exists && HostDirectoryProtected(path.path)) return kPermissionDenied;
  int opened = Syscalls().open(path.path.c_str(), flags | O_CLOEXEC, 0666);
  if (opened < 0) return RunTimeErrorFromErrno(errno);
  fd = opened;
  host_path = std::move(path.path);
  return 0;
}

int WriteAll(int fd, const uint8_t* data, size_t size, int stalled_error, int timeout_ms) {
  size_t done = 0;
  while (done < size) {
    ssize_t wrote = Syscalls().write(fd, data + done, size - done);
    if (wrote > 0) {
      done += static_cast<size_t>(wrote);
      continue;
    }
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd waiting = {fd, POLLOUT, 0};
      int ready = poll(&waiting, 1, timeout_ms);
      if (ready == 0) return kDeviceTimeout;
      if (ready < 0 && errno != EINTR) return RunTimeErrorFromErrno(errno);
      continue;
    }
    if (wrote == 0) return stalled_error;
    return RunTimeErrorFromErrno(errno);
  }
  return 0;
}

namespace {

// True when `host_path` is an entry of the given type that has none of the
// permission bits `bits`, or that this process may not use as `access_mode`.
bool ModeDenies(const std::string& host_path, bool directory, mode_t bits, int access_mode) {
  struct stat info;
  if (stat(host_path.c_str(), &info) != 0) return false;
  if (directory ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode)) return false;
  return (info.st_mode & bits) == 0 || access(host_path.c_str(), access_mode) != 0;
}

}  // namespace

bool HostFileReadOnly(const std::string& host_path) {
  return ModeDenies(host_path, false, S_IWUSR | S_IWGRP | S_IWOTH, W_OK);
}

bool HostFileUnreadable(const std::string& host_path) {
  return ModeDenies(host_path, false, S_IRUSR | S_IRGRP | S_IROTH, R_OK);
}

bool HostDirectoryProtected(const std::string& host_path) {
  const size_t slash = host_path.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : host_path.substr(0, slash);
  return ModeDenies(directory, true, S_IWUSR | S_IWGRP | S_IWOTH, W_OK);
}

}  // namespace files_internal

namespace {

int CheckRecordLength(int record_length) {
  return (record_length < 1 || record_length > 32767) ? kIllegalFunctionCall : 0;
}

// Opens for reading and writing; a file that refuses writing is opened for
// reading only, as BASIC's OPEN FOR RANDOM falls back to.  When that fails
// too (a file that cannot be created in a protected directory is not there
// to read), the first refusal is the answer.
int OpenRecords(std::string_view dos_path, int record_length, bool create, RecordFile& file) {
  if (int error = CheckRecordLength(record_length)) return error;
  RecordFile opened;
  opened.record_length = record_length;
  int error = files_internal::OpenDosPath(dos_path, O_RDWR | (create ? O_CREAT : 0), opened.fd,
                                          opened.host_path);
  if (error == kPermissionDenied &&
      files_internal::OpenDosPath(dos_path, O_RDONLY, opened.fd, opened.host_path) == 0) {
    opened.read_only = true;
    error = 0;
  }
  if (error != 0) return error;
  file = std::move(opened);
  return 0;
}

// Checks a record access; 0 or the run-time error number.
int CheckRecordAccess(const RecordFile& file, int32_t number, size_t size) {
  if (file.fd < 0) return kBadFileNameOrNumber;
  if (number < 1) return kBadRecordNumber;
  if (size != static_cast<size_t>(file.record_length)) return kBadRecordLength;
  return 0;
}

off_t RecordOffset(const RecordFile& file, int32_t number) {
  return static_cast<off_t>(number - 1) * file.record_length;
}

void RaiseIfFailed(int error) {
  if (error != 0) RaiseRunTimeError(error);
}

// Reads up to bytes.size() bytes at `offset`; `done` tells how many came
// before the end of the file.  0 or the run-time error number.
int ReadAt(int fd, std::span<uint8_t> bytes, off_t offset, size_t& done) {
  done = 0;
  while (done < bytes.size()) {
    ssize_t got = Syscalls().pread(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return RunTimeErrorFromErrno(errno);
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return 0;
}

// Writes all of `bytes` at `offset`.  0 or the run-time error number.
int WriteAt(int fd, std::span<const uint8_t> bytes, off_t offset) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t wrote = Syscalls().pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return RunTimeErrorFromErrno(errno);
    if (wrote == 0) return kDiskFull;  // a disk that takes nothing more is full
    done += static_cast<size_t>(wrote);
  }
  return 0;
}

}  // namespace

int TryOpenRecordFile(std::string_view dos_path, int record_length, RecordFile& file) {
  return OpenRecords(dos_path, record_length, true, file);
}

int TryOpenExistingRecordFile(std::string_view dos_path, int record_length, RecordFile& file) {
  return OpenRecords(dos_path, record_length, false, file);
}

RecordFile OpenRecordFile(std::string_view dos_path, int record_length) {
  RecordFile file;
  RaiseIfFailed(TryOpenRecordFile(dos_path, record_length, file));
  return file;
}

int TryReadRecord(const RecordFile& file, int32_t number, std::span<uint8_t> record) {
  if (int error = CheckRecordAccess(file, number, record.size())) return error;
  size_t done = 0;
  if (int error = ReadAt(file.fd, record, RecordOffset(file, number), done)) return error;
  // Past the end of the file a record reads as zeros.
  std::fill(record.begin() + static_cast<ptrdiff_t>(done), record.end(), uint8_t{0});
  return 0;
}

void ReadRecord(const RecordFile& file, int32_t number, std::span<uint8_t> record) {
  RaiseIfFailed(TryReadRecord(file, number, record));
}

int TryWriteRecord(const RecordFile& file, int32_t number, std::span<const uint8_t> record) {
  if (int error = CheckRecordAccess(file, number, record.size())) return error;
  if (file.read_only) return kPermissionDenied;
  const off_t offset = RecordOffset(file, number);
  const off_t old_length = Syscalls().lseek(file.fd, 0, SEEK_END);
  if (old_length < 0) return RunTimeErrorFromErrno(errno);
  // The bytes the record's place holds now, to put back if the write fails.
  std::vector<uint8_t> old_bytes(
      offset < old_length ? std::min<size_t>(record.size(), static_cast<size_t>(old_length - offset)) : 0);
  size_t kept = 0;
  if (int error = ReadAt(file.fd, old_bytes, offset, kept)) return error;
  old_bytes.resize(kept);
  const int error = WriteAt(file.fd, record, offset);
  if (error != 0) {
    // Undo what part of the record reached the file; the write's own error
    // is the answer whatever the undo meets.
    const int saved_errno = errno;
    if (offset + static_cast<off_t>(record.size()) > old_length) Syscalls().ftruncate(file.fd, old_length);
    WriteAt(file.fd, old_bytes, offset);
    errno = saved_errno;
  }
  return error;
}

void WriteRecord(const RecordFile& file, int32_t number, std::span<const uint8_t> record) {
  RaiseIfFailed(TryWriteRecord(file, number, record));
}

int64_t FileLength(const RecordFile& file) {
  if (file.fd < 0) return 0;
  off_t end = Syscalls().lseek(file.fd, 0, SEEK_END);
  if (end < 0) RaiseRunTimeError(RunTimeErrorFromErrno(errno));
  return end;
}

int TryWriteBytesAt(const RecordFile& file, int64_t offset, std::span<const uint8_t> bytes) {
  if (file.fd < 0) return kBadFileNameOrNumber;
  if (file.read_only) return kPermissionDenied;
  ssize_t wrote = -1;
  do {
    wrote = Syscalls().pwrite(file.fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
  } while (wrote < 0 && errno == EINTR);
  if (wrote < 0) return RunTimeErrorFromErrno(errno);
  return static_cast<size_t>(wrote) == bytes.size() ? 0 : kDiskFull;
}

int64_t ReadBytesAt(const RecordFile& file, int64_t offset, std::span<uint8_t> bytes) {
  size_t done = 0;
  if (file.fd < 0 || ReadAt(file.fd, bytes, static_cast<off_t>(offset), done) != 0) return -1;
  return static_cast<int64_t>(done);
}

void CloseRecordFile(RecordFile& file) {
  if (file.fd >= 0) Syscalls().close(file.fd);
  file.fd = -1;
}

bool FileExistsOnHost(std::string_view dos_path) {
  HostPath path = ResolveDosPath(dos_path);
  return path.error == kDosOk && path.exists && !path.is_directory;
}

bool FileIsReadOnly(std::string_view dos_path) {
  HostPath path = ResolveDosPath(dos_path);
  return path.error == kDosOk && path.exists && !path.is_directory && files_internal::HostFileReadOnly(path.path);
}

int64_t DosFileLength(std::string_view dos_path) {
  HostPath path = ResolveDosPath(dos_path);
  if (path.error != kDosOk || !path.exists || path.is_directory) return -1;
  struct stat info;
  if (stat(path.path.c_str(), &info) != 0) return -1;
  return info.st_size;
}

}  // namespace machine
