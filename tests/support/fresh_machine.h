// A fresh machine for the tests that run a program's routines in the test
// process: the shared memory reset, the local stand-in console emptied, the
// drives mapped, and the chain block members that the start command fills
// (the launch marker, the Esc key code) set as it sets them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "machine/machine.h"
#include "menu/chain_block.h"

namespace kestra_test {

struct DriveMapping {
  char letter;
  std::filesystem::path directory;  // made when missing
};

// Resets the machine with `drives` mapped and `current` ('C', 'D', ...) as
// the current drive.
inline void ResetFreshMachine(const std::vector<DriveMapping>& drives, char current) {
  machine::ResetMemoryForTesting();
  machine::LocalClearConsole();
  for (const DriveMapping& drive : drives) {
    std::filesystem::create_directories(drive.directory);
    machine::MapDrive(drive.letter, drive.directory.string());
  }
  machine::SetCurrentDrive(current - 'A');
  menu::ChainBlock& chain = menu::Chain();
  chain.LaunchMarker.set("TEST FIRM");
  chain.Toolkit.EscapeKeyCode = 27;
}

}  // namespace kestra_test
