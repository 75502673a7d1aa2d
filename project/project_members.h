// The project members of the chain block, filled from a project's path as
// project selection fills them when it opens or creates a project.  The
// start command uses the same routine for its --project option.
#pragma once

#include <string_view>

namespace project {

// From a path "D:\JOBS\PLANT" (drive, directory and name, no extension;
// trailing blanks are removed first): ProjectPath = the path, ProjectDrive =
// its first character, ProjectFileName = its first two characters and the
// part after the last "\" ("D:PLANT"), ProjectDirectoryPart = the
// characters from the third up to and including the last "\" ("\JOBS\"),
// and ChangeProjectFlag = 1.  Texts longer than their members are cut.
void SetProjectMembers(std::string_view path);

}  // namespace project
