// Running the kestra command in a test: in a temporary working directory,
// with the user's configuration kept out, capturing output and exit status.
#pragma once

#include <string>
#include <vector>

#include "machine/render.h"
#include "test_directory.h"

namespace start_test {

struct RunResult {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Runs `environment` (assignments or an `env -u ...` prefix, may be empty)
// followed by kestra with `arguments`, in dir.
RunResult RunKestra(const TestDirectory& dir, const std::vector<std::string>& arguments,
                    const std::string& environment = "");

// Runs kestra headless with a script written into dir, snapshots in dir,
// and `-- probe MODE`.
RunResult RunProbe(const TestDirectory& dir, const std::string& mode, const std::string& script,
                   const std::vector<std::string>& extra_arguments = {});

// Shell-quotes one word.
std::string Quoted(const std::string& word);

// Reads an RGB PNG into a frame; false when it cannot.
bool ReadPng(const std::string& path, machine::Frame& frame);

}  // namespace start_test
