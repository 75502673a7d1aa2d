// Test fixture: a fresh private machine memory with drive C: mapped to a new
// temporary directory, removed again at the end of the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "machine/machine.h"
#include "tests/support/test_directory.h"

namespace kestra_test {

class TempDrive : public ::testing::Test {
 protected:
  void SetUp() override {
    machine::ResetMemoryForTesting();
    machine::LocalClearConsole();
    machine::MapDrive('C', root.path.string());
    ASSERT_TRUE(machine::SetCurrentDrive(2));
  }
  // Creates a host file (and its directories) under the drive root.
  void MakeFile(const std::string& relative, const std::string& contents = "x") { root.Write(relative, contents); }
  TestDirectory root{"kestra-machine"};
};

}  // namespace kestra_test
