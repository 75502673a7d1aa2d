// The toolkit's disk, directory, printer, mouse and string services with
// their result codes.
#include "common/disk_services.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "tests/machine/temp_drive.h"

namespace {

using kestra_test::TempDrive;
using DiskServices = TempDrive;

// The services number drives differently: the current drive C is 2, counted from A as 0, while the
// free-space call takes 3 for C.
TEST_F(DiskServices, DrivesAndFreeSpace) {
  EXPECT_EQ(common::GetCurrentDrive(), 2);
  EXPECT_EQ(common::TestDriveReady(0), 0);
  EXPECT_EQ(common::TestDriveReady(1), -1);
  EXPECT_GT(common::GetDiskFreeBytes(3), 0);
  EXPECT_EQ(common::GetDiskFreeBytes(1), -1);
  EXPECT_EQ(common::GetDiskFreeBytes(40), -1);
  // A drive that does not exist is refused and the current drive stays.
  EXPECT_EQ(common::DriveExists('A'), 0);
  EXPECT_EQ(common::GetCurrentDrive(), 2);
  // D is mapped to the same host directory as the test's root. The answer turns from 0 to -1 for a
  // drive that exists, and asking must not change the current drive.
  machine::MapDrive('D', root.path.string());
  EXPECT_EQ(common::DriveExists('D'), -1);
  EXPECT_EQ(common::GetCurrentDrive(), 2);
  EXPECT_EQ(common::DriveExists(0), 0);
}

TEST_F(DiskServices, SearchFillsTheTwelveByteNameField) {
  MakeFile("PLANT.KPJ");
  MakeFile("ABCDEFGH.IJK");
  std::string buffer = "untouched";
  // PLANT.KPJ was made first but must come second, so the search does not follow the order of
  // creation.
  EXPECT_EQ(common::FindFirstFile("C:\\*.*", buffer, 0), 0);
  EXPECT_EQ(buffer, std::string("ABCDEFGH.IJK", 12));
  EXPECT_EQ(common::FindNextFile(buffer), 0);
  // The explicit length keeps the trailing zeros, which a plain literal would lose at the first
  // one.
  EXPECT_EQ(buffer, std::string("PLANT.KPJ\0\0\0", 12));
  // 18 is the DOS code for no more files; the buffer keeps the last name found.
  EXPECT_EQ(common::FindNextFile(buffer), 18);
  EXPECT_EQ(buffer, std::string("PLANT.KPJ\0\0\0", 12));
  // A first search without a match gives 2 (file not found), a missing directory 3 (path not
  // found).
  EXPECT_EQ(common::FindFirstFile("C:\\*.XYZ", buffer, 0), 2);
  EXPECT_EQ(common::FindFirstFile("C:\\NOWHERE\\*.*", buffer, 0), 3);
}

TEST_F(DiskServices, DeleteAndDirectoriesReturnDosCodes) {
  MakeFile("JOBS/KESTRA.OPT");
  // The deletions below name the file without a path, so they depend on this change of directory.
  EXPECT_EQ(common::ChangeDirectory("JOBS"), 0);
  std::string directory;
  EXPECT_EQ(common::GetCurrentDirectory(directory, 0), 0);
  EXPECT_EQ(directory, "JOBS");
  // The name may come with its terminating zero byte.
  EXPECT_EQ(common::DeleteDiskFile(std::string("KESTRA.OPT\0", 11)), 0);
  // The second deletion finds nothing, which shows that the first one removed the file.
  EXPECT_EQ(common::DeleteDiskFile("KESTRA.OPT"), 2);
  EXPECT_EQ(common::ChangeDirectory("C:\\NOWHERE"), 3);
  EXPECT_EQ(common::GetCurrentDirectory(directory, 9), machine::kDosInvalidDrive);
}

TEST_F(DiskServices, CriticalErrorHookKeepsTheCodeOfAnUnreadyDrive) {
  common::HookCriticalError();
  EXPECT_EQ(common::CriticalErrorCode(), 0);
  // The caller gets the DOS error 21 (drive not ready), while the hook keeps the critical-error
  // number, which counts from 19: 21 - 19 = 2.
  EXPECT_EQ(common::DeleteDiskFile("B:\\X.DAT"), 21);
  EXPECT_EQ(common::CriticalErrorCode(), 2);
  common::UnhookCriticalError();
  // Hooking again clears the code kept from the earlier failure.
  common::HookCriticalError();
  EXPECT_EQ(common::CriticalErrorCode(), 0);
  common::UnhookCriticalError();
  // Without the hook the deletion still fails with 21, but no code is kept.
  EXPECT_EQ(common::DeleteDiskFile("B:\\X.DAT"), 21);
  EXPECT_EQ(common::CriticalErrorCode(), 0);
}

TEST_F(DiskServices, PrinterNotReadyAnswersFromThePortMap) {
  EXPECT_EQ(common::PrinterNotReady(1), 1);
  // Printer 1 is entry 0 of the port map; giving it a file target makes it ready. Number 0 names
  // no printer and stays not ready.
  machine::PortTarget& lpt = machine::Memory().ports.lpt[0];
  lpt.kind = machine::PortKind::kFile;
  std::string target = (root.path / "printer.out").string();
  std::memcpy(lpt.target, target.data(), target.size());
  EXPECT_EQ(common::PrinterNotReady(1), 0);
  EXPECT_EQ(common::PrinterNotReady(0), 1);
}

TEST_F(DiskServices, MouseCallAndShiftState) {
  int16_t function = 0, bx = 0, cx = 0, dx = 0;
  common::MouseCall(function, bx, cx, dx);
  EXPECT_EQ(function, 0);  // no mouse
  // Queued mouse input makes the mouse present: the reset call then answers -1 with 2 buttons in
  // bx.
  machine::LocalQueueMouse({1, 400, 120});
  function = 0;
  common::MouseCall(function, bx, cx, dx);
  EXPECT_EQ(function, -1);
  EXPECT_EQ(bx, 2);
  // The call overwrites `function` with its result, so it is set again before the next request.
  function = 3;
  common::MouseCall(function, bx, cx, dx);
  EXPECT_EQ(bx, 1);
  EXPECT_EQ(cx, 400);
  EXPECT_EQ(dx, 120);
  // Function 4 moves the pointer, and function 3 must read the new position back.
  function = 4;
  cx = 320;
  dx = 96;
  common::MouseCall(function, bx, cx, dx);
  function = 3;
  common::MouseCall(function, bx, cx, dx);
  EXPECT_EQ(cx, 320);
  EXPECT_EQ(dx, 96);
  machine::Memory().bios.shift_flags = 0x23;
  EXPECT_EQ(common::GetShiftState(), 0x23);
}

TEST_F(DiskServices, TextScreenCopiesAreCharacterLowAttributeHigh) {
  machine::PutCell(0, 0, 'K', 0x1F);
  // The last cell of the 25 x 80 screen: 24 * 80 + 79 = 1999, the last entry of the saved copy.
  machine::PutCell(24, 79, 0xDB, 0x4E);
  int16_t saved[2000];
  common::SaveTextScreen(saved);
  EXPECT_EQ(saved[0], 0x1F4B);
  EXPECT_EQ(static_cast<uint16_t>(saved[1999]), 0x4EDB);
  // Changes the cell so that the restore has something to undo.
  machine::PutCell(0, 0, 'X', 0x07);
  common::RestoreTextScreen(saved);
  EXPECT_EQ(machine::CellCharacter(0, 0), 'K');
  EXPECT_EQ(machine::CellAttribute(0, 0), 0x1F);
}

TEST(StringServices, ParseInteger) {
  // Characters other than digits are skipped, and a minus counts only before the first digit: "-
  // 7" is -7 but "4-2" is 42. 32768 wraps to -32768 in 16 bits.
  const std::pair<const char*, int16_t> cases[] = {
      {"123", 123}, {"  -45", -45}, {"1,234", 1234}, {"12a3", 123}, {"", 0},
      {"   ", 0},   {"- 7", -7},    {"4-2", 42},     {"32767", 32767}, {"32768", -32768},
  };
  for (const auto& [text, expected] : cases) {
    // Starts at 99 so that a 0 for empty or blank text must have been stored by the call.
    int16_t value = 99;
    common::ParseInteger(text, value);
    EXPECT_EQ(value, expected) << text;
  }
}

// Positions count from 1 and 0 means not found. "BC" stands at 2 and 5, so a search from 3 gives
// 5; a start of 0 acts like 1.
TEST(StringServices, FindSubstring) {
  EXPECT_EQ(common::FindSubstring(1, "ABCABC", "BC"), 2);
  EXPECT_EQ(common::FindSubstring(3, "ABCABC", "BC"), 5);
  EXPECT_EQ(common::FindSubstring(6, "ABCABC", "BC"), 0);
  EXPECT_EQ(common::FindSubstring(0, "ABCABC", "A"), 1);
  EXPECT_EQ(common::FindSubstring(9, "ABC", "A"), 0);
  EXPECT_EQ(common::FindSubstring(1, "ABC", "XYZW"), 0);
}

// The destination keeps its length: what the copied characters do not fill becomes blanks.
TEST(StringServices, CopyPadded) {
  std::string destination = "........";
  common::CopyLeftPadded(destination, "ABCDEF", 3);
  EXPECT_EQ(destination, "ABC     ");
  common::CopyTailPadded(destination, "ABCDEF", 3);
  EXPECT_EQ(destination, "DEF     ");
  // A count larger than the destination copies only what it holds.
  std::string small = "....";
  common::CopyLeftPadded(small, "ABCDEFGH", 20);
  EXPECT_EQ(small, "ABCD");
  // The tail is taken by the count first and cut to fit afterwards: the last 6 are CDEFGH, of
  // which the first 4 fit.
  common::CopyTailPadded(small, "ABCDEFGH", 6);
  EXPECT_EQ(small, "CDEF");
  common::CopyLeftPadded(small, "AB", 5);
  EXPECT_EQ(small, "AB  ");
  // A negative count copies nothing, so the whole destination is blanked.
  common::CopyLeftPadded(small, "AB", -1);
  EXPECT_EQ(small, "    ");
}

}  // namespace
