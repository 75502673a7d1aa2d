// Whole-file replacement through a temporary file in the target's directory.
#include "project/file_replace.h"

#include "machine/machine.h"

namespace project {
namespace {

// The path without the extension of its last component.
std::string WithoutExtension(std::string_view dos_path) {
  const size_t slash = dos_path.find_last_of("\\:");
  const size_t point = dos_path.rfind('.');
  if (point != std::string_view::npos && (slash == std::string_view::npos || point > slash)) {
    dos_path = dos_path.substr(0, point);
  }
  return std::string(dos_path);
}

}  // namespace

std::string TemporaryNameFor(std::string_view dos_path) { return WithoutExtension(dos_path) + ".$TM"; }
std::string SetAsideNameFor(std::string_view dos_path) { return WithoutExtension(dos_path) + ".$BK"; }

int ReplaceFileSafely(std::string_view dos_path,
                      const std::function<int(const std::string& temporary_path)>& write_temporary) {
  const std::string temporary = TemporaryNameFor(dos_path);
  const std::string set_aside = SetAsideNameFor(dos_path);
  machine::DeleteFile(temporary);  // a leftover of an earlier failure
  const int written = write_temporary(temporary);
  if (written != 0) {
    machine::DeleteFile(temporary);
    return written;
  }
  const bool target_exists = machine::FileExistsOnHost(dos_path);
  if (target_exists) {
    machine::DeleteFile(set_aside);
    if (machine::RenameFile(dos_path, set_aside) != machine::kDosOk) {
      machine::DeleteFile(temporary);
      return machine::kPathFileAccessError;
    }
  }
  if (machine::RenameFile(temporary, dos_path) != machine::kDosOk) {
    if (target_exists) machine::RenameFile(set_aside, dos_path);
    machine::DeleteFile(temporary);
    return machine::kPathFileAccessError;
  }
  if (target_exists) machine::DeleteFile(set_aside);
  return 0;
}

}  // namespace project
