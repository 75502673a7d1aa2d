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

namespace {

// Why the viewer could not show `file_name` (a result of ShowPcxFile).
std::string ViewFailureReason(const char* file_name, int16_t result) {
  switch (result) {
    case machine::kDosFileNotFound: return "FILE NOT FOUND";
    case machine::kDosPathNotFound: return "PATH NOT FOUND";
    case machine::kDosAccessDenied: {
      const machine::HostPath host = machine::ResolveDosPath(file_name);
      return host.error == machine::kDosOk && host.exists && host.is_directory ? "IT IS A DIRECTORY"
                                                                                : "ACCESS DENIED";
    }
    case machine::kDosInvalidDrive: return "INVALID DRIVE";
    case machine::kDosDriveNotReady: return "DRIVE NOT READY";
    case kPcxNotAPicture: return "NOT A PCX PICTURE";
    case kPcxNoLineBuffer: return "NOT ENOUGH MEMORY";
    case kPcxReadFailed:
    case kPcxTrailerOutOfReach:
    case kPcxTrailerUnreadable: return "THE FILE CANNOT BE READ";
    default: return "DOS ERROR " + std::to_string(result);
  }
}

}  // namespace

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
  if (result != 0) {
    // One line on the text screen, and the same on the standard error, which
    // is what is left to read once the viewer's window has closed.
    const std::string line = std::string("CANNOT SHOW ") + argv[1] + ": " + ViewFailureReason(argv[1], result);
    machine::Locate(1, 1);
    machine::Print(line.substr(0, 80));
    machine::NewLine();
    std::fprintf(stderr, "kestrav: %s\n", line.c_str());
  }
  return static_cast<uint8_t>(result);
}

}  // namespace picture
