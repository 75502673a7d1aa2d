// The capture program and the viewer, on the writer, the reader and the
// display module.
#include "picture/picture_programs.h"

#include <cstdio>
#include <string>

#include "machine/host_restart.h"
#include "machine/machine.h"
#include "picture/display.h"
#include "picture/pcx.h"

namespace picture {

int PcxCaptureMain(int argc, char** argv) {
  if (argc < 2) return 255;
  ResetDisplayState();
  SelectDisplayType(18, 0, 0);
  return static_cast<uint8_t>(WriteScreenPcx(argv[1]));
}

int PcxViewMain(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("\nERROR: TO RUN THE KESTRA PROGRAM YOU MUST TYPE THE FOLLOWING COMMAND:\n\n\tKESTRA <ENTER>\n",
                stdout);
    std::fflush(stdout);
    return 1;
  }
  if (machine::Memory().host.host_attached == 0) {
    const std::string arguments[] = {argv[1]};
    std::string host = machine::RestartUnderHost("kestrav", arguments);
    std::fprintf(stderr, "kestrav: cannot start the console host %s\n", host.c_str());
    return 1;
  }
  ResetDisplayState();
  SetDisplayMode(18, 0, 0);
  int16_t result = ShowPcxFile(argv[1]);
  if (result == 0) {
    try {
      machine::WaitForKey();
    } catch (const machine::ConsoleExhausted&) {
      // No console left to type on: nothing to wait for.
    }
  }
  SetDisplayMode(3, 0, 0);
  return static_cast<uint8_t>(result);
}

}  // namespace picture
