// Screen tests of the project file utility: the real program under the
// headless console host, with its real hand-overs to project selection and
// to the master menu, and the files it leaves.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/project/screen_run.h"

namespace {

using screen_support::ReadBytes;
using screen_support::SuiteRun;
using screen_support::WriteBytes;

class UtilityScreens : public SuiteRun {};

TEST_F(UtilityScreens, ListCopyRenameAndDeleteTheCurrentProject) {
  const std::vector<uint8_t> alpha = screen_support::ProjectBytes("", "", 1, "");
  const std::vector<uint8_t> old = screen_support::OldProjectBytes();
  WriteBytes(D("JOBS/ALPHA.KPJ"), alpha);
  WriteBytes(D("JOBS/OLD.KPJ"), old);
  WriteBytes(D("JOBS/PLANT.KPJ"), screen_support::ProjectBytes("PLANT", ""));
  ASSERT_EQ(RunSuite("file_utility.keys", {"--project", "D:\\JOBS\\PLANT", "--", "kestraf"}), 0) << log_;
  EXPECT_EQ(ReadBytes(D("OLD.KPJ")), old);
  EXPECT_EQ(ReadBytes(D("JOBS/OLD.KPJ")), old);
  EXPECT_EQ(ReadBytes(D("JOBS/ALPHA.KPJ")), alpha);
  EXPECT_FALSE(std::filesystem::exists(D("JOBS/PLANT.KPJ")));
}

TEST_F(UtilityScreens, AnUnreadableProjectIsListedAsSuch) {
  WriteBytes(D("JOBS/ALPHA.KPJ"), screen_support::ProjectBytes("ALPHA", ""));
  WriteBytes(D("JOBS/PLANT.KPJ"), screen_support::ProjectBytes("PLANT", ""));
  std::filesystem::permissions(D("JOBS/ALPHA.KPJ"), std::filesystem::perms::none);
  ASSERT_EQ(RunSuite("unreadable_file.keys", {"--project", "D:\\JOBS\\PLANT", "--", "kestraf"}), 0)
      << log_;
}

// A read-only project file (no write permission, which binds root too) is
// neither deleted nor copied over, and a directory that takes no new file
// refuses the copy: each is reported, and every file keeps its bytes and
// mode.
TEST_F(UtilityScreens, ProtectedFilesAndDirectoriesAreRefusedAndSaySo) {
  namespace fs = std::filesystem;
  const std::vector<uint8_t> locked = screen_support::ProjectBytes("LOCKED", "");
  WriteBytes(D("JOBS/LOCKED.KPJ"), locked);
  WriteBytes(D("JOBS/PLANT.KPJ"), screen_support::ProjectBytes("PLANT", ""));
  fs::permissions(D("JOBS/LOCKED.KPJ"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_directories(D("SAFE"));
  fs::permissions(D("SAFE"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  ASSERT_EQ(RunSuite("protected_files.keys", {"--project", "D:\\JOBS\\PLANT", "--", "kestraf"}), 0)
      << log_;
  EXPECT_EQ(ReadBytes(D("JOBS/LOCKED.KPJ")), locked);
  EXPECT_EQ(fs::status(D("JOBS/LOCKED.KPJ")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_TRUE(fs::is_empty(D("SAFE")));
}

// A project another suite has open (its lock on the file) is neither
// deleted, renamed nor copied over, and keeps its bytes.
TEST_F(UtilityScreens, AProjectOpenInAnotherSuiteIsLeftAlone) {
  const std::vector<uint8_t> other = screen_support::ProjectBytes("OTHER", "");
  WriteBytes(D("JOBS/OTHER.KPJ"), other);
  WriteBytes(D("JOBS/PLANT.KPJ"), screen_support::ProjectBytes("PLANT", ""));
  const int other_suite = open(D("JOBS/OTHER.KPJ").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(other_suite, LOCK_EX | LOCK_NB), 0);
  const int status = RunSuite("other_suite_project.keys", {"--project", "D:\\JOBS\\PLANT", "--", "kestraf"});
  close(other_suite);
  ASSERT_EQ(status, 0) << log_;
  EXPECT_EQ(ReadBytes(D("JOBS/OTHER.KPJ")), other);
}

// A directory in the place of the copy's destination is reported; the
// directory and the source stay as they are.
TEST_F(UtilityScreens, ACopyOntoADirectoryIsRefusedAndSaysSo) {
  const std::vector<uint8_t> plant = screen_support::ProjectBytes("PLANT", "");
  WriteBytes(D("JOBS/PLANT.KPJ"), plant);
  std::filesystem::create_directories(D("JOBS/SUB.KPJ"));
  ASSERT_EQ(RunSuite("directory_in_the_way.keys", {"--project", "D:\\JOBS\\PLANT", "--", "kestraf"}), 0)
      << log_;
  EXPECT_EQ(ReadBytes(D("JOBS/PLANT.KPJ")), plant);
  EXPECT_TRUE(std::filesystem::is_directory(D("JOBS/SUB.KPJ")));
  EXPECT_TRUE(std::filesystem::is_empty(D("JOBS/SUB.KPJ")));
  EXPECT_FALSE(std::filesystem::exists(D("JOBS/SUB.$TM")));
}

TEST_F(UtilityScreens, ChangingDriveAndLeavingToTheMasterMenu) {
  WriteBytes(D("JOBS/PLANT.KPJ"), screen_support::ProjectBytes("PLANT", ""));
  WriteBytes(D("SPARE.KPJ"), screen_support::ProjectBytes("", "", 1, ""));
  ASSERT_EQ(RunSuite("change_drive.keys", {"--project", "D:\\JOBS\\PLANT", "--", "kestraf"}), 0) << log_;
}

// The text rows of a snapshot.
std::vector<std::string> Rows(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}

// A snapshot's frame around the message row: row 20's sides and row 21's
// bottom border are whole.
void ExpectFrameWhole(const std::filesystem::path& snapshot) {
  std::string bottom = "\u255A";
  for (int i = 0; i < 78; ++i) bottom += "\u2550";
  bottom += "\u255D";
  const std::string side = "\u2551";
  const std::vector<std::string> rows = Rows(screen_support::ReadText(snapshot));
  ASSERT_GE(rows.size(), 22u) << snapshot;
  const std::string& row20 = rows[19];
  EXPECT_EQ(row20.rfind(side, 0), 0u) << snapshot << ": " << row20;
  EXPECT_TRUE(row20.size() >= side.size() && row20.compare(row20.size() - side.size(), side.size(), side) == 0)
      << snapshot << ": " << row20;
  EXPECT_EQ(rows[20], bottom) << snapshot;
}

TEST_F(UtilityScreens, EveryPromptKeepsTheFrame) {
  WriteBytes(D("JOBS/ALPHA.KPJ"), screen_support::ProjectBytes("ALPHA", ""));
  WriteBytes(D("JOBS/OLD.KPJ"), screen_support::ProjectBytes("OLD", ""));
  WriteBytes(D("JOBS/PLANT.KPJ"), screen_support::ProjectBytes("PLANT", ""));
  ASSERT_EQ(RunSuite("prompts_keep_frame.keys", {"--project", "D:\\JOBS\\PLANT", "--", "kestraf"}), 0) << log_;
  for (const char* snap : {"action", "destination", "no_directory", "exists", "outcome", "new_name", "delete"})
    ExpectFrameWhole(dir_.path / (std::string(snap) + ".txt"));
}

TEST_F(UtilityScreens, ALongRefusalIsReadWholeAndKeepsTheFrame) {
  WriteBytes(D("JOBS/ALPHA.KPJ"), screen_support::ProjectBytes("ALPHA", ""));
  WriteBytes(D("JOBS/PLANT.KPJ"), screen_support::ProjectBytes("PLANT", ""));
  ASSERT_EQ(RunSuite("long_name_outcome.keys", {"--project", "D:\\JOBS\\PLANT", "--", "kestraf"}), 0) << log_;
  ExpectFrameWhole(dir_.path / "outcome.txt");
}

TEST_F(UtilityScreens, EmptyListOffersTheDriveChangeAndOtherLengthsAreDescribed) {
  std::filesystem::create_directories(D("EMPTY"));
  std::vector<uint8_t> odd = screen_support::ProjectBytes("ODDLOT", "ACME");
  odd.resize(odd.size() + 100, 0);
  WriteBytes(D("JOBS/ODD.KPJ"), odd);
  WriteBytes(D("JOBS/TINY.KPJ"), std::vector<uint8_t>(100, ' '));
  WriteBytes(D("JOBS/PLANT.KPJ"), screen_support::ProjectBytes("PLANT", ""));
  ASSERT_EQ(RunSuite("empty_list_and_descriptions.keys", {"--project", "D:\\JOBS\\PLANT", "--", "kestraf"}), 0) << log_;
}

TEST_F(UtilityScreens, PageDownReachesTheLastPage) {
  for (int n = 1; n <= 70; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "JOBS/P%03d.KPJ", n);
    WriteBytes(D(name), {});
  }
  WriteBytes(D("JOBS/PLANT.KPJ"), screen_support::ProjectBytes("PLANT", ""));
  ASSERT_EQ(RunSuite("paging.keys", {"--project", "D:\\JOBS\\PLANT", "--", "kestraf"}), 0) << log_;
}

}  // namespace
