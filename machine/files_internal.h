// Helpers shared by the file modules of the machine layer (record files,
// text files, channels): opening a DOS path on the host and writing through
// the system-call table.  Not part of the machine layer's contract.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace machine {
struct SerialSettings;
}

namespace machine::files_internal {

// Resolves `dos_path` and opens it with `flags`; on success stores the
// descriptor and host path and returns 0, else the run-time error number
// (53 missing, 76 path not found, 70 refused, 71 drive not ready, ...).
int OpenDosPath(std::string_view dos_path, int flags, int& fd, std::string& host_path);

// Writes every byte through Syscalls().write, resuming after short writes.
// A write that takes nothing gives `stalled_error` (61 for disk files).
// timeout_ms >= 0: the descriptor is non-blocking and each wait for room
// longer than that gives 24 (Device Timeout); -1 waits as long as it takes.
int WriteAll(int fd, const uint8_t* data, size_t size, int stalled_error, int timeout_ms);

// The host's permission bits bind every user, root included (who could
// otherwise read and write anything), as DOS's attributes bind every
// program.

// True for an existing host file that DOS would see as read-only: no write
// permission bits, or one this process may not write.
bool HostFileReadOnly(const std::string& host_path);
// True for an existing host file without any read permission bit, or one
// this process may not read.
bool HostFileUnreadable(const std::string& host_path);
// True when the directory that holds `host_path` takes no new names (no
// write permission bits, or none for this process): nothing is created,
// deleted or renamed there.
bool HostDirectoryProtected(const std::string& host_path);

}  // namespace machine::files_internal

namespace machine::files_internal {

// Opens a serial device for writing at the given settings: raw mode, RTS/CTS
// flow control when the CTS time-out is not 0, non-blocking so that writes
// can wait with a time-out.  A target that is not a terminal (a file, a
// null device) is opened for plain, still non-blocking, writing.  0 or the
// run-time error number.
int OpenSerialLine(const std::string& device, const SerialSettings& settings, int& fd);

}  // namespace machine::files_internal
