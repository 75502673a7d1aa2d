// Filling the shared machine memory before the first program starts: the
// DOS state (drive map, current drive C at its root), the port map, what the
// programs learn about their host, the video mode, and the chain-block
// members that arrive filled from the start command.
#pragma once

#include <string>

#include "start/config.h"

namespace start {

struct HostSettings {
  std::string program_directory;  // host directory of the executables
  std::string config_path;        // where installation options are written
  bool headless = false;
  std::string project_path;       // --project: a DOS path, "" when not given
};

// The DOS path of the form file: the program drive and directory + "KESTRA.FRM".
std::string FormFileDosPath(const InstallOptions& install);

// Fills Memory() (which must be the new shared block).  Returns "" or what is
// wrong (a host path too long for the block).
std::string FillMachineMemory(const Configuration& config, const HostSettings& host);

}  // namespace start
