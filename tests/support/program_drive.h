// The program drive of a screen test: a directory holding the one program
// under test (a link to the built one), copies of the form and help files,
// and a stand-in master menu that ends the run, so that a key script ends
// where the program hands over.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace kestra_test {

// Fills `prog` (created when missing) from the built program directory
// `built`.
inline void MakeProgramDrive(const std::filesystem::path& prog, const std::filesystem::path& built,
                             const std::string& program) {
  namespace fs = std::filesystem;
  fs::create_directories(prog);
  // The DOS file system passes over symbolic links: the data files are copied.
  fs::create_symlink(built / program, prog / program);
  for (const char* name : {"KESTRA.FRM", "KESTRA.HLP", "KEYHELP.HLP"}) fs::copy_file(built / name, prog / name);
  std::ofstream(prog / "kestra1") << "#!/bin/sh\nexit 0\n";
  fs::permissions(prog / "kestra1", fs::perms::owner_all);
}

}  // namespace kestra_test
