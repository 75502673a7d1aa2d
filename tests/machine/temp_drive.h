// Test fixture: a fresh private machine memory with drive C: mapped to a new
// temporary directory, removed again at the end of the test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "machine/machine.h"

namespace kestra_test {

class TempDrive : public ::testing::Test {
 protected:
  void SetUp() override {
    machine::ResetMemoryForTesting();
    machine::LocalClearConsole();
    char pattern[] = "/tmp/kestra-machine-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    machine::MapDrive('C', root.string());
    ASSERT_TRUE(machine::SetCurrentDrive(2));
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  // Creates a host file (and its directories) under the drive root.
  void MakeFile(const std::string& relative, const std::string& contents = "x") {
    std::filesystem::path path = root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
  }
  static std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path root;
};

}  // namespace kestra_test
