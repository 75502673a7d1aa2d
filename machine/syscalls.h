// The one table of host file-system calls that the machine layer makes.  Every
// file and directory operation of the layer goes through it, so that a test
// can inject a full disk, an I/O error, a short write, a refused rename or an
// unreadable directory without root or a mount (tests/support/scoped_syscalls.h
// replaces entries for one test).  Only the machine layer and tests include
// this header.
#pragma once

#include <dirent.h>
#include <sys/statvfs.h>
#include <sys/types.h>

#include <cstddef>

namespace machine {

struct FileSyscalls {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*pread)(int fd, void* buffer, size_t count, off_t offset);
  ssize_t (*pwrite)(int fd, const void* buffer, size_t count, off_t offset);
  ssize_t (*write)(int fd, const void* buffer, size_t count);
  int (*close)(int fd);
  int (*fsync)(int fd);
  off_t (*lseek)(int fd, off_t offset, int whence);
  int (*ftruncate)(int fd, off_t length);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
  int (*mkdir)(const char* path, mode_t mode);
  DIR* (*opendir)(const char* path);
  int (*statvfs)(const char* path, struct statvfs* info);
};

// The table in use.
FileSyscalls& Syscalls();

}  // namespace machine
