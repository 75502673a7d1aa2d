// Record files, text input and output channels on a temporary drive, with
// host failures injected through the system-call table.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "temp_drive.h"
#include "tests/support/run_time_failure.h"
#include "tests/support/scoped_syscalls.h"

namespace {

using kestra_test::ReadText;
using kestra_test::TempDrive;

using InjectedSyscalls = kestra_test::ScopedSyscalls;

// The span only views the text's bytes and copies nothing, so the string behind it must outlive
// the call that uses the span.
std::span<const uint8_t> Bytes(std::string_view text) {
  return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

using Files = TempDrive;

// Record numbers start at 1, so with 4-byte records record 2 begins at offset (2 - 1) * 4 = 4.
// Writing it first makes the file 8 bytes long and leaves record 1 as a gap that reads as zeros.
TEST_F(Files, RecordFileIsCreatedAndReadsZerosPastItsEnd) {
  machine::RecordFile file = machine::OpenRecordFile("C:\\DATA.KPJ", 4);
  EXPECT_TRUE(std::filesystem::exists(root.path / "DATA.KPJ"));
  EXPECT_EQ(machine::FileLength(file), 0);
  const uint8_t second[4] = {1, 2, 3, 4};
  machine::WriteRecord(file, 2, second);
  EXPECT_EQ(machine::FileLength(file), 8);
  // The nines make sure that the zeros compared below were stored by ReadRecord and were not in
  // the buffer already.
  uint8_t record[4] = {9, 9, 9, 9};
  machine::ReadRecord(file, 1, record);
  EXPECT_EQ(std::vector<uint8_t>(record, record + 4), (std::vector<uint8_t>{0, 0, 0, 0}));
  machine::ReadRecord(file, 2, record);
  EXPECT_EQ(std::vector<uint8_t>(record, record + 4), (std::vector<uint8_t>{1, 2, 3, 4}));
  // Record 7 would cover offsets 24 to 27, wholly past the 8 bytes of the file. The read succeeds
  // with zeros and must not lengthen the file.
  machine::ReadRecord(file, 7, record);
  EXPECT_EQ(std::vector<uint8_t>(record, record + 4), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(machine::FileLength(file), 8);
  // A length that is not a whole number of records: the last record is
  // partly zeros.
  MakeFile("ODD.DAT", "abcdef");
  // Of the six bytes, record 2 gets the two from offset 4 on, "ef", and two zeros. The comparison
  // gives the length 4 explicitly because a plain literal would end at its first zero byte.
  machine::RecordFile odd = machine::OpenRecordFile("ODD.DAT", 4);
  machine::ReadRecord(odd, 2, record);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record), 4), std::string("ef\0\0", 4));
  machine::CloseRecordFile(odd);
  machine::CloseRecordFile(file);
  EXPECT_EQ(machine::DosFileLength("C:\\DATA.KPJ"), 8);
  // A missing file gives -1, which keeps it apart from an empty file of length 0.
  EXPECT_EQ(machine::DosFileLength("C:\\NONE.KPJ"), -1);
  EXPECT_TRUE(machine::FileExistsOnHost("data.kpj"));
}

// The Try functions return the error number and 0 for success, while OpenRecordFile raises it as a
// run-time error, which RunTimeNumberOf turns back into a number for the comparison.
TEST_F(Files, RecordErrorsGiveBasicNumbers) {
  machine::RecordFile file;
  // This open never creates, so a missing file is an error here, whereas TryOpenRecordFile makes
  // the file and fails only when the directory is missing.
  EXPECT_EQ(machine::TryOpenExistingRecordFile("C:\\MISSING.KPJ", 10, file), machine::kFileNotFound);
  EXPECT_EQ(machine::TryOpenRecordFile("C:\\NODIR\\X.KPJ", 10, file), machine::kPathNotFound);
  EXPECT_EQ(machine::TryOpenRecordFile("Q:\\X.KPJ", 10, file), machine::kDiskNotReady);
  EXPECT_EQ(machine::TryOpenRecordFile("C:\\", 10, file), machine::kPathFileAccessError);
  // A record length of 0 is refused at the open, before any offset is computed from it.
  EXPECT_EQ(machine::TryOpenRecordFile("C:\\X.KPJ", 0, file), 5);
  EXPECT_EQ(kestra_test::RunTimeNumberOf([] { machine::OpenRecordFile("C:\\NODIR\\X.KPJ", 10); }), machine::kPathNotFound);
  ASSERT_EQ(machine::TryOpenRecordFile("C:\\X.KPJ", 10, file), 0);
  uint8_t record[10] = {};
  uint8_t wrong_size[9] = {};
  EXPECT_EQ(machine::TryReadRecord(file, 0, record), machine::kBadRecordNumber);
  EXPECT_EQ(machine::TryWriteRecord(file, -5, record), machine::kBadRecordNumber);
  // The buffer must be exactly as long as the record length given at the open; 9 bytes for a
  // 10-byte record are refused rather than partly filled.
  EXPECT_EQ(machine::TryReadRecord(file, 1, wrong_size), 59);
  machine::CloseRecordFile(file);
  // Closing makes the RecordFile unusable, so a late read gets an error instead of reaching
  // whatever the host has open by then.
  EXPECT_EQ(machine::TryReadRecord(file, 1, record), machine::kBadFileNameOrNumber);
}

// A file without write permission bits is read-only for root too, as the
// read-only attribute is on DOS: it opens for reading, and is neither
// written, deleted nor replaced.
TEST_F(Files, ReadOnlyFileOpensForReadingAndRefusesWrites) {
  MakeFile("LOCKED.CRV", "0123456789");
  std::filesystem::permissions(root.path / "LOCKED.CRV", std::filesystem::perms::owner_read);
  EXPECT_TRUE(machine::FileIsReadOnly("C:\\LOCKED.CRV"));
  machine::RecordFile file;
  // The open itself succeeds and records the restriction in read_only, so a caller that needs to
  // write must look at that flag or expect the write to fail.
  ASSERT_EQ(machine::TryOpenRecordFile("C:\\LOCKED.CRV", 5, file), 0);
  EXPECT_TRUE(file.read_only);
  uint8_t record[5];
  EXPECT_EQ(machine::TryReadRecord(file, 2, record), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record), 5), "56789");
  // The refusal comes at the write, not at the open. The record in the buffer was read from the
  // file, so its size is right and only the permission can be the cause.
  EXPECT_EQ(machine::TryWriteRecord(file, 1, record), machine::kPermissionDenied);
  machine::CloseRecordFile(file);
  // DeleteFile answers with DOS error codes, not with the run-time error numbers that the Try
  // functions return, so the two sets of constants must not be mixed.
  EXPECT_EQ(machine::DeleteFile("C:\\LOCKED.CRV"), machine::kDosAccessDenied);
  // The callback reports success without writing anything, so the 70 can only come from
  // ReplaceFileWhole itself.
  EXPECT_EQ(machine::ReplaceFileWhole("C:\\LOCKED.CRV", [](const std::string&) { return 0; }), 70);
  machine::Channel channel;
  // kCreate would empty an existing file, so the refusal has to come before any truncation; the
  // content check below would show it otherwise.
  EXPECT_EQ(machine::TryOpenChannel("C:\\LOCKED.CRV", machine::ChannelMode::kCreate, channel), machine::kPermissionDenied);
  EXPECT_EQ(root.Read("LOCKED.CRV"), "0123456789");
  EXPECT_FALSE(machine::FileIsReadOnly("C:\\MISSING.CRV"));
}

// A directory that refuses a new file: the refusal (70) is the answer, not
// the 53 of the read-only retry that finds no file to read.
TEST_F(Files, CreatingInAProtectedDirectoryIsPermissionDenied) {
  InjectedSyscalls injected;
  machine::Syscalls().open = [](const char* path, int flags, mode_t mode) -> int {
    // Only a creating open is refused. A plain open goes to the host and fails there because the
    // file does not exist, so both errors occur and the test shows which one is returned.
    if ((flags & O_CREAT) != 0) {
      errno = EACCES;
      return -1;
    }
    return ::open(path, flags, mode);
  };
  machine::RecordFile file;
  EXPECT_EQ(machine::TryOpenRecordFile("C:\\NEW.KPJ", 8, file), machine::kPermissionDenied);
  EXPECT_FALSE(std::filesystem::exists(root.path / "NEW.KPJ"));
}

// Permission bits bind root too: a file without read bits is not read, and
// a directory without write bits takes no new file, delete or rename.
TEST_F(Files, PermissionBitsBindEveryUser) {
  namespace fs = std::filesystem;
  MakeFile("SECRET.KPJ", "0123456789");
  fs::permissions(root.path / "SECRET.KPJ", fs::perms::owner_write);
  machine::RecordFile file;
  EXPECT_EQ(machine::TryOpenRecordFile("C:\\SECRET.KPJ", 5, file), machine::kPermissionDenied);
  machine::TextInput text;
  EXPECT_EQ(machine::TryOpenTextInput("C:\\SECRET.KPJ", text), machine::kPermissionDenied);

  MakeFile("SAFE/KEEP.KPJ", "KEEP");
  // With read and search permission the entries of SAFE can still be found, so the refusals below
  // come from the missing write bit and not from a failed lookup.
  const fs::perms read_and_search = fs::perms::owner_read | fs::perms::owner_exec;
  fs::permissions(root.path / "SAFE", read_and_search);
  EXPECT_EQ(machine::TryOpenRecordFile("C:\\SAFE\\NEW.KPJ", 5, file), machine::kPermissionDenied);
  EXPECT_EQ(machine::DeleteFile("C:\\SAFE\\KEEP.KPJ"), machine::kDosAccessDenied);
  EXPECT_EQ(machine::RenameFile("C:\\SAFE\\KEEP.KPJ", "C:\\SAFE\\GONE.KPJ"), machine::kDosAccessDenied);
  // Here the source directory is writable and only the target directory is not: a rename needs
  // write permission on both sides.
  EXPECT_EQ(machine::RenameFile("C:\\SECRET.KPJ", "C:\\SAFE\\SECRET.KPJ"), machine::kDosAccessDenied);
  // An ordinary user cannot remove entries from a directory without its write bit, so the bits are
  // given back before the test ends.
  fs::permissions(root.path / "SAFE", fs::perms::owner_all);
  EXPECT_EQ(root.Read("SAFE/KEEP.KPJ"), "KEEP");
  EXPECT_FALSE(fs::exists(root.path / "SAFE" / "NEW.KPJ"));
}

// A stateful stand-in for pwrite: the first `pwrite_budget` bytes reach the
// file, then the disk fails once with `pwrite_errno` (the space that the undo
// frees, or a passing fault, lets later writes through).
size_t pwrite_budget = 0;
int pwrite_errno = ENOSPC;
// The state is kept in globals because the system-call table is given a plain function, which
// cannot carry any of its own.
ssize_t BudgetedWrite(int fd, const void* data, size_t size, off_t offset) {
  if (pwrite_budget == 0) {
    pwrite_budget = SIZE_MAX;
    errno = pwrite_errno;
    return -1;
  }
  // A write larger than the budget is cut short, as a filling disk does. With a budget of 5 and an
  // 8-byte record, the first call takes 5 bytes, and the call for the other 3 finds the budget at
  // 0 and fails.
  const size_t taken = std::min(size, pwrite_budget);
  pwrite_budget -= taken;
  return ::pwrite(fd, data, taken, offset);
}

TEST_F(Files, AFailedRecordWriteLeavesTheFileAsItWas) {
  const std::string old_bytes = "AAAAAAAABBBBBBBBCCCC";  // two records and a partial third
  struct Case {
    const char* what;
    int32_t number;
    size_t budget;
    int error;
    int expected;
  };
  // The file has 20 bytes and records of 8. Record 4 would start at offset 24 and record 7 at 48,
  // so a failure there must take back any growth. Record 2 covers offsets 8 to 15, of which six
  // are already overwritten when the error comes, so the old bytes must be put back. Record 3
  // starts at 16 and has only four old bytes, which must return without the file becoming longer.
  const Case cases[] = {
      {"an added record on a full disk", 4, 5, ENOSPC, machine::kDiskFull},
      {"an added record past a gap", 7, 3, ENOSPC, machine::kDiskFull},
      {"a rewritten record on an I/O error", 2, 6, EIO, machine::kDeviceIoError},
      {"the partial last record", 3, 4, ENOSPC, machine::kDiskFull},
      {"nothing taken", 4, 0, ENOSPC, machine::kDiskFull},
  };
  for (const Case& c : cases) {
    MakeFile("DATA.KPJ", old_bytes);
    machine::RecordFile file = machine::OpenRecordFile("C:\\DATA.KPJ", 8);
    {
      InjectedSyscalls injected;
      // BudgetedWrite uses up the budget and then lifts it, so both globals are set anew for each
      // case.
      pwrite_budget = c.budget;
      pwrite_errno = c.error;
      machine::Syscalls().pwrite = BudgetedWrite;
      // The error returned must be that of the failed write, although later calls made for the
      // undo succeed.
      EXPECT_EQ(machine::TryWriteRecord(file, c.number, Bytes("ZZZZZZZZ")), c.expected) << c.what;
    }
    machine::CloseRecordFile(file);
    EXPECT_EQ(root.Read("DATA.KPJ"), old_bytes) << c.what;
  }
}

// Counts of the injected calls, and a switch that makes one of them fail.
int rename_calls = 0;
// These switches are globals because a lambda that becomes a plain function pointer cannot capture
// local variables.
bool fail_fsync = false;
bool fail_rename = false;

TEST_F(Files, ReplacingAFileIsOneRenameOfAFlushedTemporaryFile) {
  InjectedSyscalls injected;
  // Globals keep their values between tests, so the count and the switches are reset before use.
  rename_calls = 0;
  fail_fsync = false;
  fail_rename = false;
  machine::Syscalls().fsync = [](int fd) -> int {
    if (fail_fsync) {
      errno = EIO;
      return -1;
    }
    return ::fsync(fd);
  };
  machine::Syscalls().rename = [](const char* from, const char* to) -> int {
    ++rename_calls;
    if (fail_rename) {
      errno = EIO;
      return -1;
    }
    return ::rename(from, to);
  };
  // Builds the callback that ReplaceFileWhole runs to fill the temporary file. The text is written
  // as one record whose length is the text's size, and the chosen error is returned only after the
  // file has been written and closed, so a failing writer leaves a complete file to be cleaned up.
  auto writing = [](std::string text, int error = 0) {
    // The captures are copies because the returned lambda is run after this outer call has ended
    // and its parameters are gone.
    return [text, error](const std::string& temporary) {
      // The temporary file is in the target's own directory, which keeps the final step a rename
      // within one file system.
      EXPECT_EQ(temporary, "C:\\JOBS\\PLANT.$TM");
      machine::RecordFile file = machine::OpenRecordFile(temporary, static_cast<int>(text.size()));
      machine::WriteRecord(file, 1, Bytes(text));
      machine::CloseRecordFile(file);
      return error;
    };
  };
  // The host name is in lower case and the request in upper case. The new content must appear
  // under the existing name, not in a second file beside it.
  MakeFile("JOBS/plant.kpj", "OLD");
  // The leftover is longer than the new text. If it were reused without being emptied, writing the
  // three bytes of "NEW" over it would give "NEWTOVER".
  MakeFile("JOBS/PLANT.$TM", "LEFTOVER");
  EXPECT_EQ(machine::ReplaceFileWhole("C:\\JOBS\\PLANT.KPJ", writing("NEW")), 0);
  EXPECT_EQ(root.Read("JOBS/plant.kpj"), "NEW");
  EXPECT_EQ(rename_calls, 1);
  struct Case {
    const char* what;
    int write_error;
    bool fsync_fails;
    bool rename_fails;
    int expected;
  };
  // The writer's own number is passed on unchanged, while a failed flush or rename is translated
  // from the host's EIO.
  const Case failures[] = {
      {"the writer fails", machine::kDiskFull, false, false, machine::kDiskFull},
      {"the flush fails", 0, true, false, machine::kDeviceIoError},
      {"the rename fails", 0, false, true, machine::kDeviceIoError},
  };
  for (const Case& c : failures) {
    fail_fsync = c.fsync_fails;
    fail_rename = c.rename_fails;
    EXPECT_EQ(machine::ReplaceFileWhole("C:\\JOBS\\PLANT.KPJ", writing("BAD", c.write_error)), c.expected)
        << c.what;
    EXPECT_EQ(root.Read("JOBS/plant.kpj"), "NEW") << c.what;
    // The single entry left must be the target itself, so this counts any other file that a failed
    // replace might leave behind, whatever its name.
    const auto entries = std::distance(std::filesystem::directory_iterator(root.path / "JOBS"), {});
    EXPECT_EQ(entries, 1) << c.what << ": no temporary file is left";
  }
  // Later replaces must reach the real host calls again.
  fail_fsync = fail_rename = false;
  // A new file, and the DOS path of a directory.
  EXPECT_EQ(machine::ReplaceFileWhole("C:\\JOBS\\PLANT.OPT", [](const std::string& temporary) {
              machine::RecordFile file = machine::OpenRecordFile(temporary, 1);
              machine::WriteRecord(file, 1, Bytes("1"));
              machine::CloseRecordFile(file);
              return 0;
            }),
            0);
  EXPECT_EQ(root.Read("JOBS/PLANT.OPT"), "1");
  // The target is an existing directory, which a file cannot replace.
  EXPECT_EQ(machine::ReplaceFileWhole("C:\\JOBS", writing("X")), machine::kPathFileAccessError);
}

TEST_F(Files, LeftoversOfAnEndedReplaceAreCleanedUpOrPutBack) {
  MakeFile("PLANT.$TM", "HALF");
  MakeFile("PLANT.$BK", "SET ASIDE");
  // With the target missing, the set-aside copy is the last whole version and is moved back into
  // place. The half-written temporary file is dropped and never promoted.
  machine::RecoverReplacedFile("C:\\PLANT.KPJ");
  EXPECT_EQ(root.Read("PLANT.KPJ"), "SET ASIDE");
  EXPECT_FALSE(std::filesystem::exists(root.path / "PLANT.$TM"));
  EXPECT_FALSE(std::filesystem::exists(root.path / "PLANT.$BK"));
  // With the target there, the set-aside copy is the stale one.
  MakeFile("PLANT.$BK", "STALE");
  // Now the target exists, so the copy is deleted and the target keeps its content. Restoring it
  // here would overwrite the good file with "STALE".
  machine::RecoverReplacedFile("C:\\PLANT.KPJ");
  EXPECT_EQ(root.Read("PLANT.KPJ"), "SET ASIDE");
  EXPECT_FALSE(std::filesystem::exists(root.path / "PLANT.$BK"));
}

int short_write_calls = 0;

TEST_F(Files, InjectedHostFailuresBecomeRunTimeErrors) {
  machine::RecordFile file = machine::OpenRecordFile("C:\\DATA.KPJ", 8);
  const uint8_t record[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  struct Case {
    const char* what;
    // The member is a plain function pointer, so the lambdas below may not capture anything; this
    // is why the call counter is a global.
    ssize_t (*pwrite)(int, const void*, size_t, off_t);
    int expected;
  };
  const Case cases[] = {
      {"disk full", [](int, const void*, size_t, off_t) -> ssize_t { errno = ENOSPC; return -1; }, machine::kDiskFull},
      {"I/O error", [](int, const void*, size_t, off_t) -> ssize_t { errno = EIO; return -1; }, machine::kDeviceIoError},
      {"nothing taken", [](int, const void*, size_t, off_t) -> ssize_t { return 0; }, machine::kDiskFull},
      // A short write is resumed until the record is whole.
      {"short writes",
       [](int fd, const void* data, size_t size, off_t offset) -> ssize_t {
         ++short_write_calls;
         // At most 3 bytes are taken per call, so the 8-byte record goes out as 3 + 3 + 2, which
         // is the count of 3 checked after the loop.
         return ::pwrite(fd, data, size < 3 ? size : 3, offset);
       },
       0},
  };
  // All cases write record 1 of the same file. The one that succeeds comes last, so the bytes read
  // back afterwards are its work, put together from the short writes.
  for (const Case& c : cases) {
    InjectedSyscalls injected;
    machine::Syscalls().pwrite = c.pwrite;
    EXPECT_EQ(machine::TryWriteRecord(file, 1, record), c.expected) << c.what;
  }
  EXPECT_EQ(short_write_calls, 3);
  uint8_t back[8];
  machine::ReadRecord(file, 1, back);
  EXPECT_EQ(std::memcmp(back, record, 8), 0);
  {
    InjectedSyscalls injected;
    machine::Syscalls().pread = [](int, void*, size_t, off_t) -> ssize_t { errno = EIO; return -1; };
    EXPECT_EQ(kestra_test::RunTimeNumberOf([&] { machine::ReadRecord(file, 1, back); }), machine::kDeviceIoError);
    // The host's limit on open files has its own run-time number and must not be reported as a
    // missing file or a refused access.
    machine::Syscalls().open = [](const char*, int, mode_t) -> int { errno = EMFILE; return -1; };
    machine::RecordFile other;
    EXPECT_EQ(machine::TryOpenRecordFile("C:\\OTHER.KPJ", 8, other), machine::kTooManyFiles);
  }
  machine::CloseRecordFile(file);
}

// The directory services reach the host only through the table: a refused
// directory, an unreadable one and the free-space probe can be injected.
TEST_F(Files, DirectoryServicesAndTheFreeSpaceProbeGoThroughTheTable) {
  MakeFile("PLANT.KPJ");
  InjectedSyscalls injected;
  injected.table().statvfs = [](const char*, struct statvfs* info) -> int {
    *info = {};
    // 2^40 blocks of 4096 bytes are 2^52 bytes, far more than a signed 32-bit count can hold. The
    // result must stop at 2^31 - 1 and not wrap to a small or negative number.
    info->f_bavail = 1ULL << 40;
    info->f_frsize = 4096;
    return 0;
  };
  EXPECT_EQ(machine::FreeBytes(3), 2147483647) << "clamped to what a 32-bit count holds";
  injected.table().statvfs = [](const char*, struct statvfs*) -> int { errno = EIO; return -1; };
  // A failed probe gives -1, so a caller can tell it from a full disk with 0 bytes free.
  EXPECT_EQ(machine::FreeBytes(3), -1);
  injected.table().mkdir = [](const char*, mode_t) -> int { errno = EACCES; return -1; };
  EXPECT_EQ(machine::MakeDirectory("C:\\JOBS"), machine::kDosAccessDenied);
  injected.table().opendir = [](const char*) -> DIR* { errno = EIO; return nullptr; };
  std::string name;
  // PLANT.KPJ would match this pattern, so finding nothing is due to the failed opendir and not to
  // an empty directory.
  EXPECT_NE(machine::FindFirst("C:\\*.KPJ", 0, name), machine::kDosOk) << "an unreadable directory lists nothing";
}

TEST_F(Files, TextInputLineEnds) {
  // CR LF, a lone LF and a lone CR each end one line, and CR LF counts once, so the only empty
  // line is the one between "four" and "six". The byte 0x1A ends the text: "six" is still returned
  // without a line end, and what follows is never seen.
  MakeFile("LINES.TXT", std::string("one\r\ntwo\nthree\rfour\r\n\r\nsix\x1Ahidden\n"));
  machine::TextInput input = machine::OpenTextInput("C:\\LINES.TXT");
  std::vector<std::string> lines;
  std::string line;
  while (machine::ReadLine(input, line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four", "", "six"}));
  // The end is reported although bytes remain in the file after the 0x1A.
  EXPECT_TRUE(machine::AtEndOfFile(input));
  machine::CloseTextInput(input);
  MakeFile("EMPTY.TXT", "");
  input = machine::OpenTextInput("EMPTY.TXT");
  // An empty file is at its end right after the open, before any read is tried.
  EXPECT_TRUE(machine::AtEndOfFile(input));
  EXPECT_FALSE(machine::ReadLine(input, line));
  machine::CloseTextInput(input);
  EXPECT_EQ(kestra_test::RunTimeNumberOf([] { machine::OpenTextInput("C:\\MISSING.TXT"); }), machine::kFileNotFound);
  InjectedSyscalls injected;
  machine::Syscalls().pread = [](int, void*, size_t, off_t) -> ssize_t { errno = EIO; return -1; };
  machine::TextInput failed;
  // The read error already comes out of the open, so a TextInput that opened without error has had
  // its first read succeed.
  EXPECT_EQ(machine::TryOpenTextInput("C:\\LINES.TXT", failed), machine::kDeviceIoError);
}

TEST_F(Files, FileChannelsCreateAndAppend) {
  machine::Channel channel = machine::OpenChannel("C:\\report.rpt");
  machine::WriteChannel(channel, "PAGE 1\r\n");
  machine::CloseChannel(channel);
  // Append mode finds the file made as report.rpt and adds to it, so the form feed follows the
  // first page.
  channel = machine::OpenChannel("C:\\REPORT.RPT", machine::ChannelMode::kAppend);
  machine::WriteChannel(channel, "\f");
  machine::CloseChannel(channel);
  EXPECT_EQ(root.Read("REPORT.RPT"), "PAGE 1\r\n\f");
  // The default mode empties an existing file at the open: closing without a write still leaves it
  // with no content.
  channel = machine::OpenChannel("C:\\REPORT.RPT");
  machine::CloseChannel(channel);
  EXPECT_EQ(root.Read("REPORT.RPT"), "");
  EXPECT_EQ(machine::TryOpenChannel("C:\\NODIR\\R.RPT", machine::ChannelMode::kCreate, channel), machine::kPathNotFound);
  InjectedSyscalls injected;
  // The file is opened before the failing write is put in the table, so the errors below belong to
  // the write alone.
  channel = machine::OpenChannel("C:\\FULL.RPT");
  machine::Syscalls().write = [](int, const void*, size_t) -> ssize_t { errno = ENOSPC; return -1; };
  EXPECT_EQ(kestra_test::RunTimeNumberOf([&] { machine::WriteChannel(channel, "x"); }), machine::kDiskFull);
  // A write that takes nothing and sets no error counts as a full disk; trying again without end
  // would hang the program.
  machine::Syscalls().write = [](int, const void*, size_t) -> ssize_t { return 0; };
  EXPECT_EQ(machine::TryWriteChannel(channel, Bytes("x")), machine::kDiskFull);
  machine::CloseChannel(channel);
}

// Points a port at a new target. The whole field is zeroed first, so a shorter target leaves no
// tail of the one before. The target must be shorter than the field, so that a zero byte remains
// to end it.
void MapPort(machine::PortTarget& port, machine::PortKind kind, const std::string& target) {
  port.kind = kind;
  std::memset(port.target, 0, sizeof port.target);
  std::memcpy(port.target, target.data(), target.size());
}

TEST_F(Files, PrinterPortsGoWhereThePortMapSends) {
  machine::PortMap& ports = machine::Memory().ports;
  const std::string printed = (root.path / "lpt1.out").string();
  // The array counts from 0 and the ports from 1, so lpt[0] is LPT1.
  MapPort(ports.lpt[0], machine::PortKind::kFile, printed);
  const std::string piped = (root.path / "lpt2.out").string();
  // The quotes keep the path one word for the shell that runs the command.
  MapPort(ports.lpt[1], machine::PortKind::kCommand, "cat > '" + piped + "'");
  MapPort(ports.lpt[2], machine::PortKind::kNone, "");

  EXPECT_TRUE(machine::PrinterPortReady(1));
  EXPECT_TRUE(machine::PrinterPortReady(2));
  EXPECT_FALSE(machine::PrinterPortReady(3));
  EXPECT_FALSE(machine::PrinterPortReady(4));

  // A file target collects every job; names with and without ":BIN".
  const std::string job("\x1B" "E raw\0bytes", 12);
  // Each pass opens, writes and closes, as separate print jobs do. Unlike an ordinary file, a port
  // mapped to a file is not emptied by the open, so both jobs are found in it.
  for (const char* name : {"LPT1:BIN", "lpt1"}) {
    machine::Channel channel = machine::OpenChannel(name);
    // The job holds a zero byte and an escape, so it arrives whole only if its length is passed
    // along and no text conversion is made.
    machine::WriteChannel(channel, job);
    machine::CloseChannel(channel);
  }
  EXPECT_EQ(ReadText(printed), job + job);

  machine::Channel channel = machine::OpenChannel("LPT2:BIN");
  // This is more than a pipe usually holds at once, so the write must go on while the command
  // drains it.
  const std::string big(200000, 'P');
  machine::WriteChannel(channel, big);
  machine::CloseChannel(channel);
  // The output is read straight after the close, so the close has to wait until the command has
  // finished.
  EXPECT_EQ(ReadText(piped), big);

  EXPECT_EQ(machine::TryOpenChannel("LPT3:BIN", machine::ChannelMode::kCreate, channel), machine::kDeviceUnavailable);
  EXPECT_EQ(machine::TryOpenChannel("LPT4:BIN", machine::ChannelMode::kCreate, channel), machine::kDeviceUnavailable);

  // A command that fails, or ends before taking the output, is an error,
  // not a job reported as printed.
  MapPort(ports.lpt[1], machine::PortKind::kCommand, "exit 3");
  // Starting the command succeeds; its failure can only show later.
  ASSERT_EQ(machine::TryOpenChannel("LPT2:BIN", machine::ChannelMode::kCreate, channel), 0);
  int write_error = machine::TryWriteChannel(channel, Bytes(big));
  int close_error = machine::TryCloseChannel(channel);
  // Whether the command ends before or after the write is a matter of timing, so the error may
  // come from the write or from the close. The first one that is not 0 counts.
  EXPECT_EQ(write_error != 0 ? write_error : close_error, machine::kDeviceIoError);
  MapPort(ports.lpt[1], machine::PortKind::kCommand, "no-such-printer-program -o raw");
  // A command port is ready only if its program can be found, so the answer is known without
  // starting a job.
  EXPECT_FALSE(machine::PrinterPortReady(2));
  MapPort(ports.lpt[1], machine::PortKind::kDevice, "/nonexistent/lp0");
  EXPECT_FALSE(machine::PrinterPortReady(2));
  EXPECT_EQ(machine::TryOpenChannel("LPT2", machine::ChannelMode::kCreate, channel), machine::kDeviceUnavailable);
  MapPort(ports.lpt[1], machine::PortKind::kDevice, "/dev/null");
  EXPECT_TRUE(machine::PrinterPortReady(2));
  ASSERT_EQ(machine::TryOpenChannel("LPT2:", machine::ChannelMode::kCreate, channel), 0);
  machine::WriteChannel(channel, "to the device");
  machine::CloseChannel(channel);
  // A file whose name only begins like a port is a file.
  channel = machine::OpenChannel("LPT12.TXT");
  machine::CloseChannel(channel);
  EXPECT_TRUE(std::filesystem::exists(root.path / "LPT12.TXT"));
}

// No port hangs: a target that takes nothing ends the write (or the open, or
// the close) with Device Timeout after the port time-out, and a command
// target is ended with it.
TEST_F(Files, APortThatMakesNoProgressTimesOut) {
  machine::PortMap& ports = machine::Memory().ports;
  ports.timeout_seconds = 1;
  // One mebibyte is more than a pipe or FIFO normally buffers, so a write to a target that reads
  // nothing must stall. The 10 bytes of the second case fit, so there the wait moves to the close.
  const std::string big(1 << 20, 'P');
  const std::string fifo = (root.path / "printer.fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* what;
    machine::PortKind kind;
    std::string target;
    bool reader;         // the FIFO is held open by a reader that never reads
    size_t bytes;        // written after the open
    // The numbers expected from the open, the write and the close. If the open is to fail, the
    // other two are not used.
    int open_error, write_error, close_error;
  };
  // When the write has timed out, the close gives 0: the failure is reported once, and the close
  // does not wait for a second time-out.
  const Case cases[] = {
      {"command that never reads", machine::PortKind::kCommand, "sleep 1000", false, big.size(), 0, 24, 0},
      {"command that never ends", machine::PortKind::kCommand, "sleep 1000", false, 10, 0, 0, machine::kDeviceTimeout},
      {"device that never reads", machine::PortKind::kDevice, fifo, true, big.size(), 0, 24, 0},
      {"file nobody opens", machine::PortKind::kFile, fifo, false, 0, 24, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapPort(ports.lpt[0], c.kind, c.target);
    // Without O_NONBLOCK, opening the read end would itself wait for a writer and the test would
    // stop here.
    const int reader = c.reader ? open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    const auto start = std::chrono::steady_clock::now();
    machine::Channel channel;
    ASSERT_EQ(machine::TryOpenChannel("LPT1:BIN", machine::ChannelMode::kCreate, channel), c.open_error);
    if (c.open_error == 0) {
      // The process number is taken before the close, which is what ends the command.
      const int command = channel.child_pid;
      EXPECT_EQ(machine::TryWriteChannel(channel, Bytes(std::string_view(big).substr(0, c.bytes))), c.write_error);
      EXPECT_EQ(machine::TryCloseChannel(channel), c.close_error);
      if (command > 0) {
        // Signal 0 only asks whether the process exists. An ended child that nobody has waited for
        // still counts as existing, so the close must both end the command and collect it.
        EXPECT_NE(kill(command, 0), 0) << "the command still runs";
      }
    }
    // One time-out, not a hang (the limit is generous for a loaded machine).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    if (reader >= 0) close(reader);
  }
}

// The suite's project lock: held on one file at a time, kept for the same
// file under another name, refused while another holder has it.
TEST_F(Files, TheSuiteLockIsHeldOnOneProjectFileAtATime) {
  MakeFile("PLANT.KPJ");
  MakeFile("OTHER.KPJ");
  // A flock lock belongs to the open that took it, so this second descriptor conflicts with the
  // suite's lock even within one process. If the lock was free, the probe gets it, and the close
  // gives it back.
  const auto locked_elsewhere = [this](const char* name) {
    const int fd = open((root.path / name).c_str(), O_RDONLY | O_CLOEXEC);
    const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return locked;
  };
  EXPECT_EQ(machine::LockSuiteFile("C:\\PLANT.KPJ"), machine::SuiteLock::kHeld);
  EXPECT_TRUE(locked_elsewhere("PLANT.KPJ"));
  // The same file in other letter case must be recognised; a fresh lock attempt through a new
  // descriptor would be refused by the suite's own lock.
  EXPECT_EQ(machine::LockSuiteFile("c:\\plant.kpj"), machine::SuiteLock::kHeld);
  EXPECT_EQ(machine::LockSuiteFile("C:\\OTHER.KPJ"), machine::SuiteLock::kHeld);
  EXPECT_FALSE(locked_elsewhere("PLANT.KPJ"));
  EXPECT_TRUE(locked_elsewhere("OTHER.KPJ"));
  // Another holder: refused, and the lock held stays.
  const int other = open((root.path / "PLANT.KPJ").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  // The refusal must leave the lock on OTHER.KPJ alone, so a failed change of project does not
  // leave the current one unlocked.
  EXPECT_EQ(machine::LockSuiteFile("C:\\PLANT.KPJ"), machine::SuiteLock::kInUse);
  EXPECT_TRUE(locked_elsewhere("OTHER.KPJ"));
  // In use: only another holder's lock counts, never the suite's own.
  EXPECT_TRUE(machine::SuiteFileInUse("C:\\PLANT.KPJ"));
  // The suite itself holds this file, yet the answer is no, so a caller may ask about its own
  // project.
  EXPECT_FALSE(machine::SuiteFileInUse("C:\\OTHER.KPJ"));
  close(other);
  EXPECT_FALSE(machine::SuiteFileInUse("C:\\PLANT.KPJ"));
  // Asking whether a file is in use must not leave a lock on it.
  EXPECT_FALSE(locked_elsewhere("PLANT.KPJ"));
  // A file that cannot be opened: no lock, the earlier one released.
  EXPECT_EQ(machine::LockSuiteFile("C:\\NONE.KPJ"), machine::SuiteLock::kNotLocked);
  EXPECT_FALSE(locked_elsewhere("OTHER.KPJ"));
}

}  // namespace
