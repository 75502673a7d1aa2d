// Files of the picture programs, on the machine's record files (opened with a
// record length of 1: the position is ours) and their byte access.
#include "picture/picture_file.h"

#include "machine/machine.h"

namespace picture {

int CreatePictureFile(std::string_view dos_path, PictureFile& picture) {
  picture = PictureFile{};
  machine::HostPath host = machine::ResolveDosPath(dos_path);
  if (host.error != machine::kDosOk || host.is_directory) return -1;
  // The record file keeps an existing file's bytes, so an old picture is
  // removed first: a shorter new one must not keep the old one's tail.
  if (host.exists && machine::DeleteFile(dos_path) != machine::kDosOk) return -1;
  if (machine::TryOpenRecordFile(dos_path, 1, picture.file) != 0) return -1;
  picture.dos_path = std::string(dos_path);
  return 0;
}

int OpenPictureFile(std::string_view dos_path, PictureFile& picture) {
  picture = PictureFile{};
  machine::HostPath host = machine::ResolveDosPath(dos_path);
  if (host.error != machine::kDosOk) return host.error;
  if (!host.exists) return machine::kDosFileNotFound;
  if (host.is_directory) return machine::kDosAccessDenied;
  int failure = machine::TryOpenExistingRecordFile(dos_path, 1, picture.file);
  if (failure == machine::kFileNotFound) return machine::kDosFileNotFound;
  if (failure == machine::kPathNotFound) return machine::kDosPathNotFound;
  if (failure != 0) return machine::kDosAccessDenied;
  picture.dos_path = std::string(dos_path);
  return 0;
}

int64_t PictureFileLength(const PictureFile& picture) { return machine::FileLength(picture.file); }

int WritePictureBytes(PictureFile& picture, const uint8_t* bytes, size_t count) {
  const int failure = machine::TryWriteBytesAt(picture.file, picture.write_offset, std::span(bytes, count));
  if (failure == machine::kDiskFull) return -4;
  if (failure != 0) return machine::kDosAccessDenied;
  picture.write_offset += static_cast<int64_t>(count);
  return 0;
}

int64_t ReadPictureBytes(const PictureFile& picture, int64_t offset, uint8_t* bytes, size_t count) {
  return machine::ReadBytesAt(picture.file, offset, std::span(bytes, count));
}

void ClosePictureFile(PictureFile& picture) {
  if (picture.file.fd >= 0) machine::CloseRecordFile(picture.file);
  picture.file.fd = -1;
}

void RemovePictureFile(PictureFile& picture) {
  ClosePictureFile(picture);
  if (!picture.dos_path.empty()) machine::DeleteFile(picture.dos_path);
}

}  // namespace picture
