// A small program for the console host's tests, started with
// "kestra ... -- PATH/start_probe MODE".  Modes:
//   keys     shows "READY", then after every wait one row "W<n>" followed by
//            each key taken (" K<character>/<scan>/<shift>") or, with no
//            key, the mouse (" M<buttons>,<x>,<y>"); Esc ends it with code 7.
//   pattern  draws a colour pattern and text in graphics mode, waits once.
//   text     fills the text screen with every character and attribute and a
//            visible cursor, waits once.
//   beep     makes two tones, shows "BEEPED", waits once.
//   block    shows what the start command filled in, waits once.
#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "machine/machine.h"
#include "menu/chain_block.h"
#include "probe_screens.h"

namespace {

int Keys() {
  machine::Locate(1, 1);
  machine::Print("READY");
  for (int wait = 1;; ++wait) {
    machine::WaitForInput();
    std::string line = fmt::format("W{}", wait);
    machine::KeyPress key;
    bool any = false;
    bool escape = false;
    while (machine::PollKey(key)) {
      any = true;
      line += fmt::format(" K{}/{}/{}", key.character, key.scan, key.shift_flags);
      escape = escape || key.character == 27;
    }
    if (!any) {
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
  machine::WaitForInput();
  return 0;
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
  return Keys();
}
