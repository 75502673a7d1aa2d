// Filling the shared machine memory for the first program (see
// machine_setup.h).  The built-in forms are packed from the form file of the
// program directory when it is there; without it FormData stays empty and
// the form loader's own missing-file handling applies.
#include "start/machine_setup.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "common/forms.h"
#include "machine/machine.h"
#include "menu/chain_block.h"
#include "project/project_members.h"

namespace start {
namespace {

// Copies text with its terminator into a fixed buffer; false when too long.
template <size_t N>
bool CopyText(char (&buffer)[N], const std::string& text) {
  if (text.size() >= N) return false;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

std::string FillPort(machine::PortTarget& port, const PortSetting& setting, const std::string& name) {
  static constexpr machine::PortKind kKinds[] = {machine::PortKind::kNone, machine::PortKind::kDevice,
                                                 machine::PortKind::kCommand, machine::PortKind::kFile};
  port.kind = kKinds[static_cast<int>(setting.kind)];
  if (!CopyText(port.target, setting.target)) return fmt::format("the target of {} is too long", name);
  return "";
}

void FillChainBlock(const Configuration& config) {
  menu::ChainBlock& chain = menu::Chain();
  const InstallOptions& install = config.install;
  const std::string program_drive(1, install.program_drive);
  chain.LaunchMarker.set(config.firm_lines[0]);
  chain.FirmLine2.set(config.firm_lines[1]);
  chain.FirmLine3.set(config.firm_lines[2]);
  chain.FirmLine4.set(config.firm_lines[3]);
  chain.FirmLine5.set(config.firm_lines[4]);
  chain.FieldFillCode = 250;  // the CP437 middle dot
  chain.DataDrive.set(program_drive);
  chain.DataDirectory.set("\\");
  chain.MainHelpFileName.set("KESTRA.HLP");
  chain.HelpFileName.set("KESTRA.HLP");
  chain.ProgramTitle.set("KESTRA");
  chain.FormFileName.set(FormFileDosPath(install));
  chain.FormsFromFile = 0;
  chain.ProgramDrive.set(program_drive);
  chain.ProgramDirectory.set(install.program_directory);
  for (int i = 0; i < 10; ++i) {
    chain.ForegroundColours[i] = static_cast<int16_t>(install.foreground[i]);
    chain.BackgroundColours[i] = static_cast<int16_t>(install.background[i]);
  }
  chain.Toolkit.MousePresent = 1;
  chain.Toolkit.EscapeKeyCode = 27;
  // Until a screen sets its own, mouse movement counts as an arrow key past
  // the thresholds the pop-up list uses.
  chain.Toolkit.MouseMoveThresholdX = 32;
  chain.Toolkit.MouseMoveThresholdY = 8;
}

void PackFormsFromFile(const std::string& dos_path) {
  machine::HostPath form_file = machine::ResolveDosPath(dos_path);
  if (form_file.error != machine::kDosOk || !form_file.exists) return;
  std::ifstream in(form_file.path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  common::PackBuiltInForms(text.str());
}

}  // namespace

std::string FormFileDosPath(const InstallOptions& install) {
  return std::string(1, install.program_drive) + ":" + install.program_directory + "KESTRA.FRM";
}

std::string FillMachineMemory(const Configuration& config, const HostSettings& host) {
  machine::MachineMemory& memory = machine::Memory();
  for (int drive = 0; drive < machine::kDriveCount; ++drive) {
    if (!CopyText(memory.dos.drive_root[drive], config.drives[drive]))
      return fmt::format("the directory of drive {}: is too long", static_cast<char>('A' + drive));
    memory.dos.current_directory[drive][0] = '\0';
  }
  memory.dos.current_drive = 2;  // C:
  for (int n = 0; n < 3; ++n)
    if (auto error = FillPort(memory.ports.lpt[n], config.lpt[n], fmt::format("LPT{}", n + 1)); !error.empty())
      return error;
  for (int n = 0; n < 4; ++n)
    if (auto error = FillPort(memory.ports.com[n], config.com[n], fmt::format("COM{}", n + 1)); !error.empty())
      return error;
  memory.ports.timeout_seconds = static_cast<uint16_t>(config.port_timeout_seconds);
  memory.host.host_attached = 1;
  memory.host.mouse_present = 1;
  memory.host.headless = host.headless ? 1 : 0;
  if (!CopyText(memory.host.program_directory, host.program_directory))
    return "the program directory's path is too long";
  if (!CopyText(memory.host.config_path, host.config_path)) return "the configuration file's path is too long";
  machine::SetVideoMode(machine::kModeText);
  FillChainBlock(config);
  PackFormsFromFile(FormFileDosPath(config.install));
  if (!host.project_path.empty()) project::SetProjectMembers(host.project_path);
  return "";
}

}  // namespace start
