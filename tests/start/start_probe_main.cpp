// A small program for the console host's tests, started with
// "kestra ... -- PATH/start_probe MODE".  Modes:
//   keys     shows "READY", then after every wait one row "W<n>" followed by
//            each key taken (" K<character>/<scan>/<shift>") or, with no
//            key, the mouse (" M<buttons>,<x>,<y>"); Esc ends it with code 7,
//            "q" kills it.
//   keyonly  the same with waits for keys only (each row ends with the mouse
//            state) until the key "m" makes the waits read the mouse too.
//   pattern  draws a colour pattern and text in graphics mode, waits once.
//   text     fills the text screen with every character and attribute and a
//            visible cursor, waits once.
//   beep     makes two tones, shows "BEEPED", waits once.
//   block    shows what the start command filled in, waits once.
//   hostlibs shows "SDL LOADED" when the host has SDL mapped, else "NO SDL",
//            waits once.
#include <csignal>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <fmt/format.h>

#include "machine/machine.h"
#include "menu/chain_block.h"
#include "probe_screens.h"

namespace {

// Every wait takes one key (and the keys typed ahead after it), or, when
// the wait reads the mouse, reports mouse input.  A wait for keys only shows
// the mouse state its dropped input left.  The key "m" makes later waits read
// the mouse too.
int Keys(bool reads_mouse) {
  machine::Locate(1, 1);
  machine::Print("READY");
  for (int wait = 1;; ++wait) {
    const bool mouse_wait = reads_mouse;
    machine::KeyPress key;
    const bool got =
        machine::WaitForKey(key, mouse_wait ? machine::WaitFor::kKeysAndMouse : machine::WaitFor::kKeys);
    std::string line = fmt::format("W{}", wait);
    bool escape = false;
    if (got) {
      do {
        line += fmt::format(" K{}/{}/{}", key.character, key.scan, key.shift_flags);
        escape = escape || key.character == 27;
        if (key.character == 'q') raise(SIGKILL);
        reads_mouse = reads_mouse || key.character == 'm';
      } while (machine::PollKey(key));
    }
    if (!got || !mouse_wait) {
      machine::MouseStatus mouse = machine::QueryMouse();
      line += fmt::format(" M{},{},{}", mouse.buttons, mouse.x, mouse.y);
    }
    machine::Locate(2 + (wait - 1) % 23, 1);
    machine::Print(line);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    if (escape) return 7;
  }
}

int WaitOnce() {
  machine::WaitForKey();
  return 0;
}

// Whether the host (the probe's parent) has the window system's library
// mapped.
int HostLibraries() {
  std::ifstream maps("/proc/" + std::to_string(getppid()) + "/maps");
  const std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
  machine::Print(text.empty() ? "NO MAPS" : text.find("libSDL2") != std::string::npos ? "SDL LOADED" : "NO SDL");
  return WaitOnce();
}

int Beep() {
  machine::Sound(896, 60);
  machine::Sound(752, 60);
  machine::Print("BEEPED");
  return WaitOnce();
}

int Block() {
  const menu::ChainBlock& chain = menu::Chain();
  const machine::MachineMemory& memory = machine::Memory();
  const std::string lines[] = {
      fmt::format("MARKER {}|{}", chain.LaunchMarker.str(), chain.FirmLine5.str()),
      fmt::format("FILL {} MOUSE {} ESC {}", chain.FieldFillCode, chain.Toolkit.MousePresent,
                  chain.Toolkit.EscapeKeyCode),
      fmt::format("DATA {}:{} PROGRAM {}:{}", chain.DataDrive.str(), chain.DataDirectory.str(),
                  chain.ProgramDrive.str(), chain.ProgramDirectory.str()),
      fmt::format("HELP {} {} TITLE {}", chain.MainHelpFileName.str(), chain.HelpFileName.str(),
                  chain.ProgramTitle.str()),
      fmt::format("FORMS {} {}", chain.FormFileName.str(), chain.FormsFromFile),
      fmt::format("COLOURS {} {}", chain.ForegroundColours[0], chain.BackgroundColours[0]),
      fmt::format("PROJECT {}|{}|{}|{}|{}", chain.ProjectPath.str(), chain.ProjectDrive.str(),
                  chain.ProjectFileName.str(), chain.ProjectDirectoryPart.str(), chain.ChangeProjectFlag),
      fmt::format("HOST {} {} {} DRIVE {}", memory.host.host_attached, memory.host.mouse_present,
                  memory.host.headless, memory.dos.current_drive),
      fmt::format("CONFIG {}", memory.host.config_path),
  };
  int row = 1;
  for (const std::string& line : lines) {
    machine::Locate(row++, 1);
    machine::Print(line);
  }
  return WaitOnce();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "keys";
  if (mode == "pattern") {
    start_test::DrawGraphicsPattern();
    return WaitOnce();
  }
  if (mode == "text") {
    start_test::DrawTextPattern();
    return WaitOnce();
  }
  if (mode == "beep") return Beep();
  if (mode == "block") return Block();
  if (mode == "hostlibs") return HostLibraries();
  if (mode == "keyonly") return Keys(false);
  return Keys(true);
}
