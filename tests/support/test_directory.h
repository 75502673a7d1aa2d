// A temporary directory for one test: made with mkdtemp under the system's
// temporary directory as STEM-XXXXXX, removed with everything in it when the
// struct goes.  Removal is guarded: only a non-empty path that lies directly
// in the temporary directory and carries the stem is ever removed.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/test_files.h"

namespace kestra_test {

struct TestDirectory {
  std::string stem;
  std::filesystem::path path;

  // Creates the directory; aborts the test program when it cannot, since no
  // test of it could run.
  explicit TestDirectory(const std::string& stem_name) : stem(stem_name) {
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror(pattern.c_str());
      std::abort();
    }
    path = pattern;
  }
  ~TestDirectory() {
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error || path.empty() || path != temp / path.filename()) return;
    if (path.filename().string().rfind(stem + "-", 0) != 0) return;
    std::filesystem::remove_all(path, error);
  }
  TestDirectory(const TestDirectory&) = delete;
  TestDirectory& operator=(const TestDirectory&) = delete;

  // Writes `text` to the file `name` (relative, directories made as needed);
  // returns the file's host path.
  std::string Write(const std::string& name, const std::string& text) const {
    std::filesystem::path file = path / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }
  // The file `name` whole; "" when it cannot be read.
  std::string Read(const std::string& name) const { return ReadText(path / name); }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};

}  // namespace kestra_test
