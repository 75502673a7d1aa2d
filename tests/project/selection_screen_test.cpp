// Screen tests of project selection: the real programs under the headless
// console host, with their real hand-over to the master menu, and the files
// they leave.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "screen_run.h"

namespace {

using namespace project;
using screen_support::ReadBytes;
using screen_support::SuiteRun;
using screen_support::WriteBytes;

// Record numbers count from 1, so record 5 starts at 4 * kProjectRecordLength. The span borrows
// the image's memory and is built without a bounds check, so the tests assert the image's size
// before they call this.
std::span<const uint8_t, kProjectRecordLength> RecordOf(const std::vector<uint8_t>& image, int number) {
  return std::span<const uint8_t, kProjectRecordLength>(image.data() + (number - 1) * kProjectRecordLength,
                                                        kProjectRecordLength);
}

// Adds nothing to SuiteRun but a name for the test group. googletest builds a new fixture object
// for each test, so SetUp lays out the drives again every time.
class SelectionScreens : public SuiteRun {};

TEST_F(SelectionScreens, ANewProjectIsCreatedWithItsFiveRecords) {
  ASSERT_EQ(RunSuite("new_project.keys"), 0) << log_;
  const std::vector<uint8_t> image = ReadBytes(D("JOBS/PLANT.KPJ"));
  // One general record, three cover page records and one drawing make the five.
  ASSERT_EQ(image.size(), 5u * kProjectRecordLength);
  const GeneralProjectRecord general = DecodeGeneralProjectRecord(RecordOf(image, 1));
  EXPECT_EQ(general.FormatMarker, kFormatMarkerNew);
  EXPECT_EQ(machine::FixedTextTrimmed(general.ProjectDirectory), "D:\\JOBS\\");
  // The first drawing follows the general record and the three cover pages, so it is record 5.
  EXPECT_EQ(DecodeDrawingRecord(RecordOf(image, 5)).GridLineStyle, 3);
  EXPECT_FALSE(std::filesystem::exists(D("JOBS/PLANT.$$$")));
}

TEST_F(SelectionScreens, ANewProjectFromATemplateKeepsItsDataWithOneDefaultDrawing) {
  // The program drive holds the template.
  std::filesystem::create_directories(dir_.path / "prog");
  // The template has three drawings, so it is seven records long; a result of five records shows
  // that its drawing list was not taken over.
  const std::vector<uint8_t> model = screen_support::ProjectBytes("MODEL DESIGN", "MODEL CLIENT", 3);
  WriteBytes(dir_.path / "prog" / "MODEL.KPJ", model);
  ASSERT_EQ(RunSuite("template_project.keys", {"--drive", "K=" + (dir_.path / "prog").string()}), 0) << log_;
  const std::vector<uint8_t> image = ReadBytes(D("JOBS/PLANT.KPJ"));
  ASSERT_EQ(image.size(), 5u * kProjectRecordLength);
  // The general record and the cover pages must match byte for byte. This form of std::equal does
  // not check the length of its second range, so it relies on the size assertion above.
  EXPECT_TRUE(std::equal(model.begin(), model.begin() + 4 * kProjectRecordLength, image.begin()));
  std::array<uint8_t, kProjectRecordLength> fresh{};
  EncodeDrawingRecord(NewDrawingRecord(1), fresh);
  EXPECT_TRUE(std::equal(fresh.begin(), fresh.end(), RecordOf(image, 5).begin()));
  // The template itself must come through the run unchanged.
  EXPECT_EQ(ReadBytes(dir_.path / "prog" / "MODEL.KPJ"), model);
}

// A project file that cannot be read (no read permission) is listed with a
// description saying so, in the project list and in the template list, and
// the user takes another one.
TEST_F(SelectionScreens, AnUnreadableProjectIsListedAsSuchAndAnotherIsTaken) {
  namespace fs = std::filesystem;
  WriteBytes(D("JOBS/ALPHA.KPJ"), screen_support::ProjectBytes("ALPHA", ""));
  WriteBytes(D("JOBS/PLANT.KPJ"), screen_support::ProjectBytes("PLANT", ""));
  // The permissions are taken away after the write, because WriteBytes has to open the file
  // itself.
  fs::permissions(D("JOBS/ALPHA.KPJ"), fs::perms::none);
  // EXPECT instead of ASSERT lets the template half below run even when this half fails.
  EXPECT_EQ(RunSuite("unreadable_file.keys"), 0) << log_;

  // Without this removal, the size check at the end would be met by the PLANT.KPJ written above
  // and would prove nothing about the second run.
  fs::remove(D("JOBS/PLANT.KPJ"));
  fs::create_directories(dir_.path / "prog");
  WriteBytes(dir_.path / "prog" / "MODEL.KPJ", screen_support::ProjectBytes("MODEL DESIGN", "MODEL CLIENT"));
  WriteBytes(dir_.path / "prog" / "LOCKED.KPJ", screen_support::ProjectBytes("LOCKED", ""));
  fs::permissions(dir_.path / "prog" / "LOCKED.KPJ", fs::perms::none);
  EXPECT_EQ(RunSuite("unreadable_template.keys", {"--drive", "K=" + (dir_.path / "prog").string()}), 0)
      << log_;
  EXPECT_EQ(fs::file_size(D("JOBS/PLANT.KPJ")), 5u * kProjectRecordLength);
}

TEST_F(SelectionScreens, AListOfMoreThan999FilesSaysItIsCut) {
  std::filesystem::create_directories(D("MANY"));
  // Both ends are included, so this makes 1001 files, two more than 999.
  for (int n = 0; n <= 1000; ++n) {
    // "MANY/F0000.KPJ" is 14 characters and a terminating zero, which fits in 16. Four digits are
    // enough for n up to 1000.
    char name[16];
    std::snprintf(name, sizeof name, "MANY/F%04d.KPJ", n);
    WriteBytes(D(name), {});
  }
  ASSERT_EQ(RunSuite("long_list.keys"), 0) << log_;
}

// Names are refused where they are typed; a create in a directory that
// takes no new file (no write permission, which binds root too) reports the
// permission error, not a lack of space, and creates nothing.
TEST_F(SelectionScreens, DosNamesAreRefusedWhereTypedAndAFailedCreateSaysWhy) {
  namespace fs = std::filesystem;
  fs::create_directories(D("SAFE"));
  // Read and execute permission let the directory be entered and listed, while the missing write
  // permission stops new entries. The is_empty check below needs the read permission too.
  fs::permissions(D("SAFE"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(RunSuite("dos_names.keys"), 0) << log_;
  EXPECT_TRUE(fs::is_empty(D("SAFE")));
}

TEST_F(SelectionScreens, EscAtTheStartAsksTheExitQuestion) {
  ASSERT_EQ(RunSuite("exit_question.keys"), 0) << log_;
  // SetUp creates JOBS empty, so any file found here would come from the run.
  EXPECT_TRUE(std::filesystem::is_empty(D("JOBS")));
}

TEST_F(SelectionScreens, EscWhileChangingProjectReturnsToThePreviousProject) {
  const std::vector<uint8_t> plant = screen_support::ProjectBytes("PLANT", "");
  WriteBytes(D("JOBS/PLANT.KPJ"), plant);
  ASSERT_EQ(RunSuite("change_project_escape.keys", {"--project", "D:\\JOBS\\PLANT", "--", "kestrap"}), 0) << log_;
  // Comparing the bytes, not just the existence of the file, also catches a project that was
  // rewritten on the way back.
  EXPECT_EQ(ReadBytes(D("JOBS/PLANT.KPJ")), plant);
}

TEST_F(SelectionScreens, EscWithThePreviousProjectGoneReachesTheExitQuestion) {
  // No file is written for GONE, so the run starts with a project path that leads nowhere.
  ASSERT_EQ(RunSuite("change_project_gone.keys", {"--project", "D:\\JOBS\\GONE", "--", "kestrap"}), 0) << log_;
  EXPECT_TRUE(std::filesystem::is_empty(D("JOBS")));
}

TEST_F(SelectionScreens, APathEndingInAnArrowOpensWithNoPrompt) {
  // The file on disk is plain PLANT.KPJ; the arrow is part of the path given to the run and not of
  // the file's name.
  WriteBytes(D("JOBS/PLANT.KPJ"), screen_support::ProjectBytes("PLANT", ""));
  ASSERT_EQ(RunSuite("arrow_path.keys", {"--project", "D:\\JOBS\\PLANT>", "--", "kestrap"}), 0) << log_;
}

TEST_F(SelectionScreens, TooLittleFreeSpaceCreatesNoProjectFile) {
  const std::filesystem::path small = dir_.path / "small";
  std::filesystem::create_directories(small);
  // Mounting needs privileges the test user may lack, so a failed mount skips the test instead of
  // failing it. The quotes keep a path with blanks in one piece.
  if (std::system(("mount -t tmpfs -o size=100k tmpfs '" + small.string() + "' 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "needs root to mount a small tmpfs";
  }
  const int status = RunSuite("insufficient_space.keys", {"--drive", "S=" + small.string()});
  // This must be read before the unmount: afterwards the path shows the directory beneath the
  // mount, which is empty whatever the run did. The unmount in turn comes before the checks and
  // before the fixture goes away.
  const bool empty = std::filesystem::is_empty(small);
  std::system(("umount '" + small.string() + "'").c_str());
  EXPECT_EQ(status, 0) << log_;
  EXPECT_TRUE(empty);
}

TEST_F(SelectionScreens, BadInputIsRefusedOrReportedAndChangesNoFile) {
  // Ten bytes beyond four records, so the length fits neither four records nor a longer run of
  // whole ones.
  const std::vector<uint8_t> odd(4 * kProjectRecordLength + 10, 'x');
  // This file has the length of an old project but holds zero bytes instead of its fields, so
  // length alone must not be enough to convert it.
  const std::vector<uint8_t> not_old(kOldProjectLength, 0);
  WriteBytes(D("JOBS/ODD.KPJ"), odd);
  WriteBytes(D("JOBS/NOTOLD.KPJ"), not_old);
  WriteBytes(D("JOBS/OLD.KPJ"), screen_support::OldProjectBytes());
  ASSERT_EQ(RunSuite("bad_input.keys"), 0) << log_;
  EXPECT_EQ(ReadBytes(D("JOBS/ODD.KPJ")), odd);
  EXPECT_EQ(ReadBytes(D("JOBS/NOTOLD.KPJ")), not_old);
  // The old project was converted on opening.
  const std::vector<uint8_t> converted = ReadBytes(D("JOBS/OLD.KPJ"));
  // The old project has no drawings, so the result stops after the general record and the three
  // cover pages.
  ASSERT_EQ(converted.size(), 4u * kProjectRecordLength);
  const GeneralProjectRecord general = DecodeGeneralProjectRecord(RecordOf(converted, 1));
  EXPECT_EQ(general.FormatMarker, kFormatMarkerConverted);
  EXPECT_EQ(machine::FixedTextTrimmed(general.ProjectName), "OLD MILL");
  // Three files went in and three must remain, so the conversion may leave no extra file in the
  // directory.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(D("JOBS")), std::filesystem::directory_iterator()), 3);
}

// An old project without write permission is not converted: opening it is
// refused with a message (no run-time error ending project selection) and it
// keeps its bytes and mode.
TEST_F(SelectionScreens, AReadOnlyOldProjectIsReportedAndLeftAlone) {
  namespace fs = std::filesystem;
  const std::vector<uint8_t> plant = screen_support::OldProjectBytes();
  WriteBytes(D("JOBS/PLANT.KPJ"), plant);
  WriteBytes(D("JOBS/OTHER.KPJ"), screen_support::ProjectBytes("OTHER", ""));
  const fs::perms read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  // The mode is set after the write, which needs write permission for an ordinary user.
  fs::permissions(D("JOBS/PLANT.KPJ"), read_only);
  ASSERT_EQ(RunSuite("old_project_read_only.keys"), 0) << log_;
  EXPECT_EQ(ReadBytes(D("JOBS/PLANT.KPJ")), plant);
  // The mask drops everything but the mode bits, so the comparison is exact: a write bit added by
  // the run would fail it.
  EXPECT_EQ(fs::status(D("JOBS/PLANT.KPJ")).permissions() & fs::perms::all, read_only);
  EXPECT_FALSE(fs::exists(D("JOBS/PLANT.$TM")));
}

TEST_F(SelectionScreens, AProjectOpenInAnotherSuiteIsRefusedAndLeftAlone) {
  // An old project, which opening would convert: another suite holds it.
  const std::vector<uint8_t> plant = screen_support::OldProjectBytes();
  WriteBytes(D("JOBS/PLANT.KPJ"), plant);
  WriteBytes(D("JOBS/OTHER.KPJ"), screen_support::ProjectBytes("OTHER", ""));
  // A flock lock belongs to the open file description, so this descriptor conflicts with a lock
  // taken through another open of the file. O_CLOEXEC keeps programs started by the run from
  // inheriting the descriptor and with it the lock.
  const int other_suite = open(D("JOBS/PLANT.KPJ").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(other_suite, LOCK_EX | LOCK_NB), 0);
  const int status = RunSuite("project_in_use.keys");
  // Closing releases the lock. It comes before the assertion, which would otherwise return early
  // and leave the descriptor open.
  close(other_suite);
  ASSERT_EQ(status, 0) << log_;
  EXPECT_EQ(ReadBytes(D("JOBS/PLANT.KPJ")), plant);
}

}  // namespace
