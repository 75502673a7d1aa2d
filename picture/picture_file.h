// Files of the picture programs: the writer's output file and the reader's
// input file, on the machine's DOS file system.  Every read and write goes
// through the machine's file system call table, so tests can make a disk full
// or a read fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "machine/files.h"

namespace picture {

struct PictureFile {
  machine::RecordFile file;
  std::string dos_path;
  int64_t write_offset = 0;  // where the next write goes
};

// Creates the file, or truncates an existing one.  0, or -1 when it cannot be
// created (missing directory, drive not ready, a directory of that name, no
// permission).
int CreatePictureFile(std::string_view dos_path, PictureFile& picture);

// Opens an existing file for reading.  0, or the DOS error code: 2 file not
// found, 3 path not found, 5 access denied, or the drive's code.
int OpenPictureFile(std::string_view dos_path, PictureFile& picture);

int64_t PictureFileLength(const PictureFile& picture);

// Appends `count` bytes with one write.  0 when all were stored; -4 when the
// write stored fewer (a full disk shows so, as DOS reports it); else the DOS
// error code of the failed write.
int WritePictureBytes(PictureFile& picture, const uint8_t* bytes, size_t count);

// Reads up to `count` bytes at `offset`; the number read, or -1 on failure.
int64_t ReadPictureBytes(const PictureFile& picture, int64_t offset, uint8_t* bytes, size_t count);

void ClosePictureFile(PictureFile& picture);
// Closes the file and deletes it (a picture that could not be finished).
void RemovePictureFile(PictureFile& picture);

}  // namespace picture
