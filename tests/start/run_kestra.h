// Running the kestra command in a test: in a temporary working directory,
// with the user's configuration kept out, capturing output and exit status.
#pragma once

#include <string>
#include <vector>

#include "machine/render.h"
#include "test_directory.h"
#include "tests/support/host_run.h"

namespace start_test {

using RunResult = kestra_test::HostRun;

// Runs `environment` (assignments or an `env -u ...` prefix, may be empty)
// followed by kestra with `arguments`, in dir.
RunResult RunKestra(const TestDirectory& dir, const std::vector<std::string>& arguments,
                    const std::string& environment = "");

// Runs kestra headless with a script written into dir, snapshots in dir,
// and `-- probe MODE`.
RunResult RunProbe(const TestDirectory& dir, const std::string& mode, const std::string& script,
                   const std::vector<std::string>& extra_arguments = {});

using kestra_test::ShellQuoted;

// Reads an RGB PNG into a frame; false when it cannot.
bool ReadPng(const std::string& path, machine::Frame& frame);

}  // namespace start_test
