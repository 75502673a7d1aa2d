// Sequential text input, as BASIC's OPEN FOR INPUT and LINE INPUT read it:
// lines end at CR LF, LF or CR, and a Ctrl+Z ends the file.
//
// Rests on the shared open helper and the system-call table (files_internal.h).
// The file is read whole when it is opened (help, form and list files are
// small), so a read error shows at the open, not in the middle of a screen.
#include <fcntl.h>

#include <cerrno>

#include "machine/errors.h"
#include "machine/files.h"
#include "machine/files_internal.h"
#include "machine/syscalls.h"

namespace machine {

int TryOpenTextInput(std::string_view dos_path, TextInput& file) {
  TextInput opened;
  std::string host_path;
  if (int error = files_internal::OpenDosPath(dos_path, O_RDONLY, opened.fd, host_path)) return error;
  char chunk[65536];
  off_t offset = 0;
  for (;;) {
    ssize_t got = Syscalls().pread(opened.fd, chunk, sizeof chunk, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      int error = RunTimeErrorFromErrno(errno);
      Syscalls().close(opened.fd);
      return error;
    }
    if (got == 0) break;
    opened.buffer.append(chunk, static_cast<size_t>(got));
    offset += got;
  }
  size_t end_mark = opened.buffer.find('\x1A');
  if (end_mark != std::string::npos) opened.buffer.resize(end_mark);
  opened.at_end = opened.buffer.empty();
  file = std::move(opened);
  return 0;
}

TextInput OpenTextInput(std::string_view dos_path) {
  TextInput file;
  if (int error = TryOpenTextInput(dos_path, file)) RaiseRunTimeError(error);
  return file;
}

bool ReadLine(TextInput& file, std::string& line) {
  line.clear();
  if (file.position >= file.buffer.size()) {
    file.at_end = true;
    return false;
  }
  size_t end = file.buffer.find_first_of("\r\n", file.position);
  if (end == std::string::npos) end = file.buffer.size();
  line.assign(file.buffer, file.position, end - file.position);
  size_t next = end;
  if (next < file.buffer.size()) {
    if (file.buffer[next] == '\r' && next + 1 < file.buffer.size() && file.buffer[next + 1] == '\n') ++next;
    ++next;
  }
  file.position = next;
  file.at_end = file.position >= file.buffer.size();
  return true;
}

bool AtEndOfFile(const TextInput& file) { return file.position >= file.buffer.size(); }

void CloseTextInput(TextInput& file) {
  if (file.fd >= 0) Syscalls().close(file.fd);
  file.fd = -1;
  file.buffer.clear();
  file.position = 0;
  file.at_end = true;
}

}  // namespace machine
