// Screen tests of the project file utility: the real program under the
// headless console host, with its real hand-overs to project selection and
// to the master menu, and the files it leaves.
#include <gtest/gtest.h>

#include "tests/project_selection/screen_run.h"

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

TEST_F(UtilityScreens, ChangingDriveAndLeavingToTheMasterMenu) {
  WriteBytes(D("JOBS/PLANT.KPJ"), screen_support::ProjectBytes("PLANT", ""));
  WriteBytes(D("SPARE.KPJ"), screen_support::ProjectBytes("", "", 1, ""));
  ASSERT_EQ(RunSuite("change_drive.keys", {"--project", "D:\\JOBS\\PLANT", "--", "kestraf"}), 0) << log_;
}

}  // namespace
