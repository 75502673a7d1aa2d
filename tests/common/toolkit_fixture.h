// A fresh machine for each toolkit test: private machine memory, the local
// console, a text screen, a temporary directory mapped as drive C (current)
// and the chain block members the start command would fill.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "machine/machine.h"
#include "menu/chain_block.h"
#include "tests/support/test_directory.h"
#include "tests/support/fresh_machine.h"

namespace toolkit_test {

inline machine::KeyPress Char(char c, uint8_t shift = 0) {
  return {static_cast<uint8_t>(c), 0, shift};
}
inline machine::KeyPress Scan(uint8_t scan, uint8_t shift = 0) { return {0, scan, shift}; }

inline void Type(const std::string& text) {
  for (char c : text) machine::LocalQueueKey(Char(c));
}
// A key by its KeyCode (extended keys as 256 + scan code).
inline void Press(int code) {
  machine::LocalQueueKey(code >= 256 ? Scan(static_cast<uint8_t>(code - 256))
                                     : Char(static_cast<char>(code)));
}

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root_.path / "PROG");
    std::filesystem::create_directories(root_.path / "DATA");
    kestra_test::ResetFreshMachine({{'C', root_.path}}, 'C');
    machine::SetVideoMode(machine::kModeText);
    menu::ChainBlock& chain = menu::Chain();
    for (int i = 0; i < 10; ++i) {
      chain.ForegroundColours[i] = static_cast<int16_t>(7 + i);
      chain.BackgroundColours[i] = static_cast<int16_t>(i % 8);
    }
    chain.Toolkit.ScreenMode = 0;
    chain.Toolkit.EscapeKeyCode = 27;
    chain.Toolkit.MouseMoveThresholdX = 32;
    chain.Toolkit.MouseMoveThresholdY = 8;
    chain.FieldFillCode = '_';
    chain.ProgramDrive.set("C");
    chain.ProgramDirectory.set("\\PROG\\");
    chain.DataDrive.set("C");
    chain.DataDirectory.set("\\DATA\\");
    chain.ProgramTitle.set("KESTRA");
    chain.HelpFileName.set("KESTRA.HLP");
  }
  void TearDown() override { machine::LocalClearConsole(); }

  void WriteHostFile(const std::string& relative, const std::string& bytes) { root_.Write(relative, bytes); }
  kestra_test::TestDirectory root_{"kestra-toolkit"};
};

// Row `row` (1-based) of the screen as text, trailing blanks kept.
inline std::string ScreenRow(int row) {
  char lines[machine::kGraphicsTextRows][81];
  machine::ScreenTextLines(lines, machine::ScreenRows());
  return std::string(lines[row - 1], 80);
}
inline std::string ScreenText() {
  std::string all;
  for (int r = 1; r <= machine::ScreenRows(); ++r) all += ScreenRow(r) + "\n";
  return all;
}

}  // namespace toolkit_test
