// Fuzz target: help files from outside.  The input is written as a help file
// and a topic is shown from a few first lines, paging to its end before Esc;
// the viewer must stay inside the file's lines and the screen.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/popups.h"
#include "machine/machine.h"

namespace {

const std::string& FuzzDirectory() {
  static const std::string directory = [] {
    char pattern[] = "/tmp/kestra-help-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    return std::string(pattern);
  }();
  return directory;
}

void QueueExtended(uint8_t scan) { machine::LocalQueueKey({0, scan, 0}); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  machine::ResetMemoryForTesting();
  machine::MapDrive('C', FuzzDirectory());
  machine::SetVideoMode(machine::kModeText);
  std::ofstream(FuzzDirectory() + "/FUZZ.HLP", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  for (int topic_line : {1, 2, 19, 1000}) {
    machine::LocalClearConsole();
    QueueExtended(81);  // PgDn
    QueueExtended(80);  // Down
    QueueExtended(81);
    QueueExtended(73);  // PgUp
    machine::LocalQueueKey({27, 1, 0});  // Esc
    try {
      common::ShowHelpTopic("C:\\FUZZ.HLP", topic_line);
    } catch (const machine::RunTimeFailure&) {
    } catch (const machine::ConsoleExhausted&) {
    }
  }
  return 0;
}
