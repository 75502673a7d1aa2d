// Temporary stand-in for the whole-file replacement of the machine layer
// (to be replaced by the shared helper when it lands).
#include <cstdio>

#include "machine/dosfs.h"
#include "machine/errors.h"
#include "machine/files.h"

namespace machine {

int ReplaceFileWhole(std::string_view dos_path,
                     const std::function<int(const std::string& temporary_path)>& write_temporary) {
  std::string temporary(dos_path);
  const size_t point = temporary.rfind('.');
  if (point != std::string::npos) temporary.resize(point);
  temporary += ".$TM";
  DeleteFile(temporary);
  int error = write_temporary(temporary);
  const HostPath target = ResolveDosPath(dos_path);
  const HostPath written = ResolveDosPath(temporary);
  if (error == 0 && std::rename(written.path.c_str(), target.path.c_str()) != 0) error = 57;
  if (error != 0) DeleteFile(temporary);
  return error;
}

}  // namespace machine
