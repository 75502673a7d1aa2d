// Shared fixture of the project programs' in-process tests: a fresh machine
// with drive D: mapped to a temporary directory (removed afterwards), keys
// queued on the local console, and helpers to write and read DOS files and
// the text screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "machine/machine.h"
#include "menu/chain_block.h"
#include "tests/support/test_directory.h"
#include "tests/support/fresh_machine.h"

namespace testing_support {

// Scan codes to pass to QueueExtended, for keys that produce no character.
constexpr uint8_t kScanF9 = 67;
constexpr uint8_t kScanF10 = 68;
constexpr uint8_t kScanUp = 72;
constexpr uint8_t kScanLeft = 75;
constexpr uint8_t kScanRight = 77;
constexpr uint8_t kScanDown = 80;
constexpr uint8_t kScanPageDown = 81;

inline void QueueCharacter(char c) { machine::LocalQueueKey({static_cast<uint8_t>(c), 0, 0}); }
inline void QueueText(std::string_view text) {
  for (char c : text) QueueCharacter(c);
}
// The first value is the character and the second the scan code. A zero character marks an
// extended key, so Up is {0, 72, 0}, while QueueCharacter leaves the scan code zero.
inline void QueueExtended(uint8_t scan) { machine::LocalQueueKey({0, scan, 0}); }
inline void QueueEnter() { QueueCharacter('\r'); }
inline void QueueEsc() { QueueCharacter('\x1B'); }

// GoogleTest builds a new fixture object for each test, so each one gets its own root_ directory
// and a freshly reset machine.
class MachineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // JOBS has to exist even in tests that put nothing there, because HostNames iterates the
    // directory and throws when it is missing.
    std::filesystem::create_directories(root_.path / "JOBS");
    kestra_test::ResetFreshMachine({{'D', root_.path}}, 'D');
    menu::Chain().ProgramTitle.set("KESTRA");
  }
  void TearDown() override { machine::LocalClearConsole(); }

  std::filesystem::path Host(std::string_view relative) const { return root_.path / std::string(relative); }

  void WriteHostFile(std::string_view relative, const std::vector<uint8_t>& bytes) const {
    // Opening for output truncates, so an existing file is replaced whole. Binary mode keeps the
    // bytes unchanged.
    std::ofstream out(Host(relative), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<uint8_t> ReadHostFile(std::string_view relative) const {
    // A missing file reads as an empty vector, which is why callers assert the size before they
    // decode records.
    std::ifstream in(Host(relative), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Names in a host directory of the drive, sorted.
  std::vector<std::string> HostNames(std::string_view relative) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Host(relative)))
      names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order; sorting lets tests compare against a literal list.
    std::sort(names.begin(), names.end());
    return names;
  }

  static std::string ScreenText() {
    char lines[machine::kTextRows][81];
    machine::ScreenTextLines(lines, machine::kTextRows);
    std::string text;
    // Each row adds 81 characters, 80 cells and a newline, so row 2, counted from 0, starts at
    // position 162.
    for (auto& line : lines) {
      text += std::string(line, 80);
      text += '\n';
    }
    return text;
  }
  // Rows count from 1 here: row 1 is lines[0], and the valid range is 1 to kTextRows.
  static std::string ScreenRow(int row) {
    char lines[machine::kTextRows][81];
    machine::ScreenTextLines(lines, machine::kTextRows);
    return std::string(lines[row - 1], 80);
  }

  kestra_test::TestDirectory root_{"kestra-projsel"};
};

}  // namespace testing_support
