// Filling the project members of the chain block from a project path.
#include <gtest/gtest.h>

#include "machine/memory.h"
#include "menu/chain_block.h"
#include "project/project_members.h"

namespace {

TEST(ProjectMembers, FilledFromThePath) {
  struct Case {
    const char* path;
    const char* drive;
    const char* file_name;
    const char* directory_part;
  };
  const Case cases[] = {
      {"D:\\JOBS\\PLANT", "D", "D:PLANT", "\\JOBS\\"},
      {"C:\\PLANT", "C", "C:PLANT", "\\"},
      {"D:\\JOBS\\SUB\\PLANT  ", "D", "D:PLANT", "\\JOBS\\SUB\\"},
      {"D:PLANT", "D", "D:PLANT", ""},  // no backslash: the drive is not repeated
  };
  for (const Case& c : cases) {
    machine::ResetMemoryForTesting();
    project::SetProjectMembers(c.path);
    const menu::ChainBlock& chain = menu::Chain();
    EXPECT_EQ(chain.ProjectDrive.str(), c.drive) << c.path;
    EXPECT_EQ(chain.ProjectFileName.str(), c.file_name) << c.path;
    EXPECT_EQ(chain.ProjectDirectoryPart.str(), c.directory_part) << c.path;
    EXPECT_EQ(chain.ChangeProjectFlag, 1) << c.path;
  }
}

}  // namespace
