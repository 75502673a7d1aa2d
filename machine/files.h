// Files of the machine: random-access files of fixed-length records, sequential
// text files and output channels (a file or a port), as BASIC opens them.
// Names are DOS paths (dosfs.h).  The raising forms end the program through a
// RunTimeFailure with BASIC's numbers; the Try forms return that number (0 =
// success) for callers that handle a failure themselves.
//
// Every host file operation goes through one table of function pointers
// (FileSyscalls, syscalls.h) so that tests can inject a full disk or an I/O
// error.
//
// A write never leaves a file torn: a record write that fails is undone (the
// file is cut back to its old length and the old bytes put back), and a file
// rewritten whole is written beside the target and renamed over it in one
// step (ReplaceFileWhole).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace machine {

// Random file: OPEN name FOR RANDOM AS #n LEN = record_length.  Opening
// creates a missing file (as BASIC does); records are numbered from 1.  A
// read-only file (FileIsReadOnly) opens for reading only; writes give 70.
struct RecordFile {
  int fd = -1;
  int record_length = 0;
  std::string host_path;
  bool read_only = false;  // opened for reading only (the file refused writing)
};
RecordFile OpenRecordFile(std::string_view dos_path, int record_length);
int TryOpenRecordFile(std::string_view dos_path, int record_length, RecordFile& file);
// Opens an existing file only (no creation); 53 when it is missing.
int TryOpenExistingRecordFile(std::string_view dos_path, int record_length, RecordFile& file);
// Reads record `number` whole into `record` (its size must be record_length);
// bytes past the end of the file read as zero.
void ReadRecord(const RecordFile& file, int32_t number, std::span<uint8_t> record);
int TryReadRecord(const RecordFile& file, int32_t number, std::span<uint8_t> record);
// Writes record `number` whole (extending the file as needed).  A write that
// fails (disk full, I/O error) leaves the file as it was: a record that
// extended the file is cut off again, a rewritten record gets its old bytes.
void WriteRecord(const RecordFile& file, int32_t number, std::span<const uint8_t> record);
int TryWriteRecord(const RecordFile& file, int32_t number, std::span<const uint8_t> record);
int64_t FileLength(const RecordFile& file);
void CloseRecordFile(RecordFile& file);
// Byte access to a record file (BINARY access, for streams such as a
// picture).  A write is one DOS write of `bytes` at `offset`: 0, or the
// run-time error number, 61 (Disk Full) also when the disk stored fewer
// bytes than asked, as DOS reports a full disk.  A read gets up to
// bytes.size() bytes: the count read (fewer at the end of the file), or -1
// on an error.
int TryWriteBytesAt(const RecordFile& file, int64_t offset, std::span<const uint8_t> bytes);
int64_t ReadBytesAt(const RecordFile& file, int64_t offset, std::span<uint8_t> bytes);

// Sequential text input: lines end at CR LF, LF or CR; a Ctrl+Z ends the file.
struct TextInput {
  int fd = -1;
  std::string buffer;
  size_t position = 0;
  bool at_end = false;
};
TextInput OpenTextInput(std::string_view dos_path);  // 53 when missing
int TryOpenTextInput(std::string_view dos_path, TextInput& file);
// Reads one line without its end; false at the end of the file.
bool ReadLine(TextInput& file, std::string& line);
bool AtEndOfFile(const TextInput& file);
void CloseTextInput(TextInput& file);

// Output channel: a file (created or appended) or a port ("LPT1:BIN",
// "LPT2", "COM1:9600,E,7,1,CS5000,...") as the port map of the
// configuration sends it.  A port that makes no progress for the port
// time-out (PortMap::timeout_seconds) fails with 24 (Device Timeout) at its
// open, write or close; a command target is then ended.
struct Channel {
  int fd = -1;
  int kind = 0;          // 0 file, 1 device, 2 command pipe, 3 serial line, 4 port's file
  int child_pid = -1;    // command targets
  int cts_timeout_ms = 0;
  std::string name;
};
enum class ChannelMode { kCreate, kAppend };
Channel OpenChannel(std::string_view name, ChannelMode mode = ChannelMode::kCreate);
int TryOpenChannel(std::string_view name, ChannelMode mode, Channel& channel);
void WriteChannel(Channel& channel, std::span<const uint8_t> bytes);
void WriteChannel(Channel& channel, std::string_view text);
int TryWriteChannel(Channel& channel, std::span<const uint8_t> bytes);
void CloseChannel(Channel& channel);
int TryCloseChannel(Channel& channel);

// Settings of a serial open string after "COMn:": baud, parity, data bits,
// stop bits, then options of which CS<ms> (clear-to-send time-out) counts;
// DS, CD, RS, LF, BIN and the like are accepted and have no effect here.
// Missing fields take BASIC's defaults (300, E, 7, 1, CS1000).
struct SerialSettings {
  int baud = 300;
  char parity = 'E';  // N, E, O, S (space) or M (mark)
  int data_bits = 7;
  int stop_bits = 1;
  int cts_timeout_ms = 1000;  // 0 = CTS not watched (no flow control)
};
// 0, or 64 (Bad File Name) for a field that is out of range.
int ParseSerialOptions(std::string_view options, SerialSettings& settings);

// Printer port 1-3: true when its mapped target can take output now.
bool PrinterPortReady(int port);

// The suite's lock on its open project file: an advisory lock held on a
// descriptor that every hand-over keeps, so that a second suite finds the
// file in use.  Taking the lock on another file releases the one held; the
// same file (also under another name) keeps it.  kNotLocked: the file could
// not be opened or its file system takes no locks (the suite goes on
// without one; the earlier lock is released).
enum class SuiteLock { kHeld, kInUse, kNotLocked };
SuiteLock LockSuiteFile(std::string_view dos_path);
// True when another suite holds its lock on the file (the lock this suite
// holds does not count): such a file is not deleted, renamed or written over.
bool SuiteFileInUse(std::string_view dos_path);

// Whole-file helpers.
bool FileExistsOnHost(std::string_view dos_path);
int64_t DosFileLength(std::string_view dos_path);  // -1 when missing

// The host's counterpart of DOS's read-only attribute: an existing file
// without write permission bits, or one this process may not write.  Such a
// file is not written, deleted or replaced (root included).
bool FileIsReadOnly(std::string_view dos_path);

// The temporary file beside a target that ReplaceFileWhole writes: same
// directory and base name, extension ".$TM" ("D:\JOBS\PLANT.KPJ" ->
// "D:\JOBS\PLANT.$TM").
std::string ReplacementName(std::string_view dos_path);

// Replaces the file `dos_path` (which need not exist) whole: write_temporary
// gets the DOS path of the temporary file (ReplacementName), writes the new
// contents there, closes it and returns 0 or a run-time error number; the
// temporary file is then flushed to disk and renamed over the target in one
// host step.  Returns 0, or the run-time error number with the target as it
// was and no temporary file left: 70 for a read-only target (nothing is
// written), 75 when the target is a directory.
int ReplaceFileWhole(std::string_view dos_path,
                     const std::function<int(const std::string& temporary_path)>& write_temporary);

// Clean-up after a run that was ended while it replaced `dos_path`: a
// leftover temporary file is deleted, and a copy set aside under the
// extension ".$BK" (by earlier versions, which renamed the target aside
// first) is put back when the target is missing, else deleted.
void RecoverReplacedFile(std::string_view dos_path);

}  // namespace machine
