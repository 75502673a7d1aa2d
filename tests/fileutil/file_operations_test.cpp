// The file utility's operations, in-process on the local console: byte-exact
// copies that replace a destination only when complete, the refusals of
// copy and rename, the free-space check before a copy, deleting, and the
// current project's recognition and new name.  Each run queues the keys up
// to a wait and reads the screen there (the local console ends the run when
// its keys are used up).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "fileutil/file_utility.h"
#include "project/old_project.h"
#include "project/project_file.h"
#include "project/project_members.h"
#include "tests/project/fixture.h"
#include "tests/support/scoped_syscalls.h"

namespace {

using namespace testing_support;
using project::kProjectRecordLength;

std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 13 + seed);
  return bytes;
}

class FileOperations : public MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    project::SetProjectMembers("D:\\JOBS\\PLANT");
    WriteHostFile("JOBS/PLANT.KPJ", Pattern(5 * kProjectRecordLength, 1));
    WriteHostFile("JOBS/OTHER.KPJ", Pattern(6 * kProjectRecordLength, 2));
  }
  // Runs an operation until it waits for a key that was not queued; returns
  // the message rows 20-22 at that wait.
  static std::string UntilWait(const std::function<void()>& operation) {
    try {
      operation();
    } catch (const machine::ConsoleExhausted&) {
      return ScreenRow(20) + "\n" + ScreenRow(21) + "\n" + ScreenRow(22);
    }
    ADD_FAILURE() << "the operation ended without waiting";
    return "";
  }
  static void Has(const std::string& screen, std::string_view text) {
    EXPECT_NE(screen.find(text), std::string::npos) << "missing: " << text << "\n" << screen;
  }
};

void CopyOther() { fileutil::CopyProjectFile("D:\\JOBS\\", "OTHER"); }

TEST_F(FileOperations, CopiesAreExactAndReplaceALongerDestinationWhole) {
  const std::vector<uint8_t> old = Pattern(project::kOldProjectLength, 3);
  WriteHostFile("JOBS/OLD.KPJ", old);
  WriteHostFile("BACKUP.KPJ", Pattern(9 * kProjectRecordLength, 4));
  EXPECT_EQ(fileutil::CopyFileContents("D:\\JOBS\\OLD.KPJ", "D:\\BACKUP.KPJ"), 0);
  EXPECT_EQ(ReadHostFile("BACKUP.KPJ"), old);
  EXPECT_EQ(fileutil::CopyFileContents("D:\\JOBS\\OTHER.KPJ", "D:\\NEW.KPJ"), 0);
  EXPECT_EQ(ReadHostFile("NEW.KPJ"), Pattern(6 * kProjectRecordLength, 2));
  EXPECT_EQ(HostNames(""), (std::vector<std::string>{"BACKUP.KPJ", "JOBS", "NEW.KPJ"}));
}

ssize_t FullDisk(int, const void*, size_t, off_t) {
  errno = ENOSPC;
  return -1;
}

TEST_F(FileOperations, AFailedCopyLeavesTheDestinationAsItWas) {
  const std::vector<uint8_t> before = Pattern(2 * kProjectRecordLength, 9);
  WriteHostFile("BACKUP.KPJ", before);
  int error = 0;
  {
    const kestra_test::ScopedSyscalls injected;
    injected.table().pwrite = FullDisk;
    error = fileutil::CopyFileContents("D:\\JOBS\\OTHER.KPJ", "D:\\BACKUP.KPJ");
  }
  EXPECT_EQ(error, machine::kDiskFull);
  EXPECT_EQ(ReadHostFile("BACKUP.KPJ"), before);
  EXPECT_EQ(HostNames(""), (std::vector<std::string>{"BACKUP.KPJ", "JOBS"}));
}

// What the host sees at each rename of a copy over an existing project.
int renames = 0;
bool target_there_at_rename = false;
bool temporary_flushed = false;

// A copy over an existing project is one rename of a flushed temporary file
// over it: at no moment is the project missing, and a run killed before the
// rename leaves only a temporary file, which the next listing clears.
TEST_F(FileOperations, ACopyOverAProjectIsOneRenameOverItAndLeftoversAreCleared) {
  WriteHostFile("BACKUP.KPJ", Pattern(2 * kProjectRecordLength, 9));
  renames = 0;
  target_there_at_rename = true;
  temporary_flushed = false;
  {
    const kestra_test::ScopedSyscalls injected;
    injected.table().fsync = [](int fd) -> int {
      temporary_flushed = true;
      return ::fsync(fd);
    };
    injected.table().rename = [](const char* from, const char* to) -> int {
      ++renames;
      target_there_at_rename = target_there_at_rename && std::filesystem::exists(to) && temporary_flushed;
      return ::rename(from, to);
    };
    EXPECT_EQ(fileutil::CopyFileContents("D:\\JOBS\\OTHER.KPJ", "D:\\BACKUP.KPJ"), 0);
  }
  EXPECT_EQ(renames, 1);
  EXPECT_TRUE(target_there_at_rename);
  EXPECT_EQ(ReadHostFile("BACKUP.KPJ"), Pattern(6 * kProjectRecordLength, 2));

  // Leftovers of killed runs: a temporary file, and a project that an
  // earlier version had set aside before its run was ended.
  WriteHostFile("JOBS/OTHER.$TM", Pattern(100, 5));
  std::filesystem::rename(Host("JOBS/OTHER.KPJ"), Host("JOBS/OTHER.$BK"));
  project::RecoverInterruptedReplacements("D:\\JOBS\\");
  EXPECT_EQ(HostNames("JOBS"), (std::vector<std::string>{"OTHER.KPJ", "PLANT.KPJ"}));
  EXPECT_EQ(ReadHostFile("JOBS/OTHER.KPJ"), Pattern(6 * kProjectRecordLength, 2));
}

TEST_F(FileOperations, TheCurrentProjectIsRecognisedWhateverTheCase) {
  EXPECT_TRUE(fileutil::IsCurrentProject("D:\\JOBS\\", "PLANT"));
  EXPECT_TRUE(fileutil::IsCurrentProject("d:\\jobs\\", "plant"));
  EXPECT_FALSE(fileutil::IsCurrentProject("D:\\JOBS\\", "OTHER"));
  EXPECT_FALSE(fileutil::IsCurrentProject("D:\\", "PLANT"));
}

TEST_F(FileOperations, CopyRefusesItselfBeforeAnyQuestionAndAnEmptyEntry) {
  QueueText("D:\\JOBS\\");
  QueueEnter();
  std::string screen = UntilWait(CopyOther);
  Has(screen, "CANNOT COPY OVER ITSELF.  PRESS ANY KEY:");
  EXPECT_EQ(screen.find("(Y/N)"), std::string::npos);

  QueueText("d:\\jobs\\other.kpj");
  QueueEnter();
  Has(UntilWait(CopyOther), "CANNOT COPY OVER ITSELF");
  QueueEnter();
  Has(UntilWait(CopyOther), "MUST ENTER A FILE NAME");
  EXPECT_EQ(HostNames("JOBS"), (std::vector<std::string>{"OTHER.KPJ", "PLANT.KPJ"}));
}

TEST_F(FileOperations, CopyAsksBeforeWritingOverAFile) {
  QueueText("D:\\JOBS\\PLANT");
  QueueEnter();
  Has(UntilWait(CopyOther), "DO YOU REALLY WANT TO COPY OVER THE CURRENT PROJECT FILE (Y/N)? ");
  QueueText("D:\\JOBS\\PLANT");
  QueueEnter();
  QueueCharacter('n');
  Has(UntilWait(CopyOther), "COPY OPERATION ABORTED");
  EXPECT_EQ(ReadHostFile("JOBS/PLANT.KPJ"), Pattern(5 * kProjectRecordLength, 1));

  WriteHostFile("SPARE.KPJ", {1, 2, 3});
  QueueText("d:\\spare.xyz");
  QueueEnter();
  std::string screen = UntilWait(CopyOther);
  Has(screen, "FILE ALREADY EXISTS: D:\\SPARE.KPJ");
  Has(screen, "DO YOU WANT TO WRITE OVER IT (Y/N)? ");
  // Enter and Esc are no answer here; Y copies.
  QueueText("d:\\spare.xyz");
  QueueEnter();
  QueueEnter();
  QueueEsc();
  QueueCharacter('Y');
  const int beeps = machine::LocalSoundCount();
  Has(UntilWait(CopyOther), "COPY OPERATION COMPLETED");
  EXPECT_EQ(machine::LocalSoundCount() - beeps, 2 * 2);
  EXPECT_EQ(ReadHostFile("SPARE.KPJ"), Pattern(6 * kProjectRecordLength, 2));

  // To a directory: the copy keeps the source's name.
  std::filesystem::create_directories(Host("ARCHIVE"));
  QueueText("D:\\ARCHIVE\\");
  QueueEnter();
  Has(UntilWait(CopyOther), "COPY OPERATION COMPLETED");
  EXPECT_EQ(ReadHostFile("ARCHIVE/OTHER.KPJ"), Pattern(6 * kProjectRecordLength, 2));
}

TEST_F(FileOperations, CopyToAMissingDirectoryOrUnmappedDriveIsAskedAgain) {
  QueueText("D:\\NOPE\\");
  QueueEnter();
  Has(UntilWait(CopyOther), "COULD NOT FIND DIRECTORY:");
  QueueText("Q:");
  QueueEnter();
  Has(UntilWait(CopyOther), "INPUT OF 'Q:' IS NOT A VALID DRIVE");
  QueueText("D:\\NOPE\\");
  QueueEnter();
  QueueCharacter(' ');
  Has(UntilWait(CopyOther), "ENTER DRIVE, DIRECTORY AND FILE NAME:");
  EXPECT_EQ(HostNames(""), (std::vector<std::string>{"JOBS"}));
  EXPECT_EQ(HostNames("JOBS"), (std::vector<std::string>{"OTHER.KPJ", "PLANT.KPJ"}));
}

TEST_F(FileOperations, CopyIsRefusedWhenTheDestinationDriveHasNoRoomForIt) {
  const std::string small = Host("SMALL").string();
  std::filesystem::create_directories(small);
  if (std::system(("mount -t tmpfs -o size=100k tmpfs '" + small + "' 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "needs root to mount a small tmpfs";
  }
  machine::MapDrive('S', small);
  WriteHostFile("JOBS/BIG.KPJ", Pattern(80 * kProjectRecordLength, 5));
  QueueText("S:\\");
  QueueEnter();
  const std::string screen = UntilWait([] { fileutil::CopyProjectFile("D:\\JOBS\\", "BIG"); });
  const std::vector<std::string> left = HostNames("SMALL");
  std::system(("umount '" + small + "'").c_str());
  Has(screen, "THERE IS INSUFFICIENT DISK SPACE ON DRIVE S FOR THE COPY.  PRESS ANY KEY:");
  EXPECT_TRUE(left.empty());
}

TEST_F(FileOperations, RenameRefusesExistingAndBadNamesAndRenamesTheCurrentProject) {
  auto rename_plant = [] { fileutil::RenameProjectFile("D:\\JOBS\\", "PLANT"); };
  Has(UntilWait(rename_plant), "DO YOU REALLY WANT TO RENAME THE CURRENT PROJECT FILE (Y/N)? ");
  QueueCharacter('N');
  Has(UntilWait(rename_plant), "RENAME OPERATION ABORTED");
  QueueCharacter('Y');
  QueueText("other");
  QueueEnter();
  Has(UntilWait(rename_plant), "CANNOT USE AN EXISTING FILE NAME");
  EXPECT_EQ(HostNames("JOBS"), (std::vector<std::string>{"OTHER.KPJ", "PLANT.KPJ"}));

  // Refused characters and a ninth character are not taken.
  QueueCharacter('Y');
  QueueText("M.I:L*L?12345678");
  QueueEnter();
  Has(UntilWait(rename_plant), "RENAME OPERATION COMPLETED");
  EXPECT_EQ(HostNames("JOBS"), (std::vector<std::string>{"MILL1234.KPJ", "OTHER.KPJ"}));
  EXPECT_EQ(menu::Chain().ProjectPath.str(), "D:\\JOBS\\MILL1234");
  EXPECT_EQ(menu::Chain().ProjectFileName.str(), "D:MILL1234");
}

TEST_F(FileOperations, DeleteAsksItsQuestionAndDeletesOnY) {
  auto delete_other = [] { fileutil::DeleteProjectFile("D:\\JOBS\\", "OTHER"); };
  auto delete_plant = [] { fileutil::DeleteProjectFile("D:\\JOBS\\", "PLANT"); };
  Has(UntilWait(delete_other), "ARE YOU SURE YOU WANT TO DELETE THE OTHER PROJECT FILE? (Y/N) ");
  Has(UntilWait(delete_plant), "DO YOU REALLY WANT TO DELETE THE CURRENT PROJECT FILE (Y/N)? ");
  QueueCharacter('n');
  Has(UntilWait(delete_other), "DELETE OPERATION ABORTED");
  QueueCharacter('y');
  Has(UntilWait(delete_plant), "DELETE OPERATION COMPLETED");
  EXPECT_EQ(HostNames("JOBS"), (std::vector<std::string>{"OTHER.KPJ"}));
}

}  // namespace

namespace {

// A delete or rename that the file system refuses is reported, never shown
// as completed.
TEST_F(FileOperations, RefusedDeletesAndRenamesAreReportedAsSuch) {
  const std::string locked = Host("LOCKED").string();
  std::filesystem::create_directories(locked);
  if (std::system(("mount -t tmpfs -o size=100k tmpfs '" + locked + "' 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "needs root to mount a tmpfs";
  }
  WriteHostFile("LOCKED/KEEP.KPJ", Pattern(5 * kProjectRecordLength, 6));
  std::system(("mount -o remount,ro '" + locked + "'").c_str());
  // The file is read-only: refused before the question.
  const std::string deleted = UntilWait([] { fileutil::DeleteProjectFile("D:\\LOCKED\\", "KEEP"); });
  QueueText("NEWNAME");
  QueueEnter();
  const std::string renamed = UntilWait([] { fileutil::RenameProjectFile("D:\\LOCKED\\", "KEEP"); });
  const std::vector<std::string> left = HostNames("LOCKED");
  std::system(("umount '" + locked + "'").c_str());
  // A file on a read-only drive is a read-only file.
  Has(deleted, "THE FILE IS READ-ONLY - DELETE OPERATION ABORTED");
  Has(renamed, "COULD NOT RENAME THE FILE - RENAME OPERATION ABORTED");
  EXPECT_EQ(deleted.find("COMPLETED"), std::string::npos);
  EXPECT_EQ(left, (std::vector<std::string>{"KEEP.KPJ"}));
}

}  // namespace
