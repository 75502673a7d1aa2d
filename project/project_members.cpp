// Filling the project members of the chain block from a project path.
#include "project/project_members.h"

#include <string>

#include "menu/chain_block.h"
#include "machine/text.h"

namespace project {

void SetProjectMembers(std::string_view path) {
  path = machine::TrimmedRight(path);
  menu::ChainBlock& chain = menu::Chain();
  chain.ProjectPath.set(path);
  chain.ProjectDrive.set(path.substr(0, 1));
  // p = 1-based position of the last "\"; 0 when there is none.
  // A path without a backslash ("D:PLANT") names its file right after the
  // drive: taking the whole path as the name would repeat the drive.
  const size_t slash = path.rfind('\\');
  const bool has_drive = path.size() >= 2 && path[1] == ':';
  const size_t p = slash != std::string_view::npos ? slash + 1 : (has_drive ? 2 : 0);
  std::string file_name(path.substr(0, 2));
  file_name += path.substr(p);
  chain.ProjectFileName.set(file_name);
  // The characters from position 3 for p - 2 characters.
  chain.ProjectDirectoryPart.set(p >= 3 ? path.substr(2, p - 2) : std::string_view());
  chain.ChangeProjectFlag = 1;
}

}  // namespace project
