// The chain block in the shared machine memory, and the start check.
#include "menu/chain_block.h"

#include <cstdio>
#include <string>

#include "common/prompts.h"
#include "machine/machine.h"

namespace menu {

// Gives typed access to the shared chain block, fills its special key characters and ends a
// program whose launch marker is empty. Chain() views the raw bytes in place, so a write through
// it is seen by later callers.
const std::string_view kLaunchMessage[4] = {
    "",
    "ERROR: TO RUN THE 'KESTRA' PROGRAM YOU MUST TYPE THE FOLLOWING COMMAND:",
    "",
    "       KESTRA <ENTER>",
};

ChainBlock& Chain() {
  return *reinterpret_cast<ChainBlock*>(machine::Memory().chain_block);
}

void SetKeyCodes() {
  ChainBlock& chain = Chain();
  for (int i = 0; i < 12; ++i) chain.KeyCodes[i].set(std::string(1, static_cast<char>(kSpecialKeyCodes[i])));
}

void CheckLaunched() {
  if (!Chain().LaunchMarker.empty()) return;
  common::Beep();
  const bool host = machine::Memory().host.host_attached != 0;
  for (std::string_view line : kLaunchMessage) {
    machine::Print(line);
    machine::NewLine();
    if (!host) std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
  }
  // Empties the stdio buffer before the program ends.
  std::fflush(stdout);
  machine::EndProgram(1);
}

}  // namespace menu
