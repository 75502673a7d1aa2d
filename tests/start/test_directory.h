// A temporary directory for one test, removed with everything in it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace start_test {

struct TestDirectory {
  std::filesystem::path path;
  TestDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestra-start-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
  }
  ~TestDirectory() {
    std::error_code ignored;
    if (!path.empty() && path.string().find("kestra-start-") != std::string::npos)
      std::filesystem::remove_all(path, ignored);
  }
  TestDirectory(const TestDirectory&) = delete;
  TestDirectory& operator=(const TestDirectory&) = delete;

  std::string Write(const std::string& name, const std::string& text) const {
    std::filesystem::path file = path / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};

}  // namespace start_test
