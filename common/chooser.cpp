// The curve-database chooser.  It searches the program, data, project and
// current directories through the machine layer's DOS find-first/next, lists
// what it finds in "FILES.TMP", turns that list into a help file with one
// pick entry per file (characters 176 and 240 bracket the base name) and
// lets the user pick one in the help viewer.  Both files are written whole
// or not at all: a failure (disk full) is reported and nothing is chosen.
#include "common/chooser.h"

#include <algorithm>

#include "common/disk_services.h"
#include "common/field_editor.h"
#include "common/keys.h"
#include "common/popups.h"
#include "common/prompts.h"
#include "common/utility.h"
#include "machine/machine.h"
#include "machine/text.h"
#include "menu/chain_block.h"

namespace common {
namespace {

inline constexpr const char* kTemporaryListName = "FILES.TMP";

// "X:" + directory with a closing backslash, or "" when the drive is blank.
std::string DirectoryPath(std::string_view drive, std::string_view directory) {
  if (drive.empty() || drive[0] == ' ') return "";
  std::string path = std::string(1, drive[0]) + ":" + std::string(directory);
  if (!directory.empty() && path.back() != '\\') path += '\\';
  return machine::UpperText(path);
}

// A file beside the project (the project drive's current directory), or in
// the current directory when no project is open.
std::string OnProjectDrive(std::string_view name) {
  const std::string_view drive = menu::Chain().ProjectDrive.view();
  if (drive.empty() || drive[0] == ' ') return std::string(name);
  return std::string(1, drive[0]) + ":" + std::string(name);
}

// The message for a list file that could not be written; "" for the caller
// to return.
std::string ListFileFailure(std::string_view name, int error) {
  ShowInputError("'" + std::string(name) + "' COULD NOT BE WRITTEN: " + machine::UpperText(machine::RunTimeErrorText(error)));
  return "";
}

}  // namespace

int ReplaceTextFile(std::string_view dos_path, const std::vector<std::string>& lines) {
  return machine::ReplaceFileWhole(dos_path, [&](const std::string& temporary) {
    machine::Channel channel;
    int error = machine::TryOpenChannel(temporary, machine::ChannelMode::kCreate, channel);
    if (error != 0) return error;
    for (size_t i = 0; error == 0 && i < lines.size(); ++i) {
      const std::string line = lines[i] + "\r\n";
      error = machine::TryWriteChannel(channel, std::span(reinterpret_cast<const uint8_t*>(line.data()), line.size()));
    }
    const int closed = machine::TryCloseChannel(channel);
    return error != 0 ? error : closed;
  });
}

std::vector<std::string> ChooserDirectories() {
  const menu::ChainBlock& chain = menu::Chain();
  std::string current;
  const int drive = GetCurrentDrive();
  if (GetCurrentDirectory(current, drive + 1) == 0) {
    current = std::string(1, static_cast<char>('A' + drive)) + ":\\" + current;
    if (current.back() != '\\') current += '\\';
  } else {
    current.clear();
  }
  const std::string candidates[4] = {
      DirectoryPath(chain.ProgramDrive.view(), chain.ProgramDirectory.view()),
      DirectoryPath(chain.DataDrive.view(), chain.DataDirectory.view()),
      DirectoryPath(chain.ProjectDrive.view(), chain.ProjectDirectoryPart.view()),
      machine::UpperText(current),
  };
  std::vector<std::string> directories;
  for (const std::string& d : candidates) {
    if (!d.empty() && std::find(directories.begin(), directories.end(), d) == directories.end()) {
      directories.push_back(d);
    }
  }
  return directories;
}

std::string ChooseCurveDatabaseFile(std::string_view caption, std::string_view extension,
                                    std::string_view list_file) {
  ToolkitState& t = menu::Chain().Toolkit;
  t.KeyCode = 1;
  // Every base name once, in name order; FILES.TMP holds one "NAME.EXT" line each.
  std::vector<std::string> names;
  for (const std::string& directory : ChooserDirectories()) {
    std::string entry;
    int result = FindFirstFile(directory + "*." + std::string(extension), entry, 0);
    while (result == 0) {
      const std::string found = FileNameFromDirEntry(entry);
      const size_t point = found.find('.');
      const std::string base = found.substr(0, point);
      if (std::find(names.begin(), names.end(), base) == names.end()) names.push_back(base);
      result = FindNextFile(entry);
    }
  }
  SortStringArray(names);
  if (names.empty()) {
    ShowInputError("NO '*." + machine::UpperText(std::string(extension)) + "' FILES WERE FOUND");
    return "";
  }
  const std::string temporary = OnProjectDrive(kTemporaryListName);
  std::vector<std::string> listed;
  for (const std::string& name : names) listed.push_back(name + "." + machine::UpperText(std::string(extension)));
  if (int error = ReplaceTextFile(temporary, listed)) return ListFileFailure(kTemporaryListName, error);

  // The help file: a title, a blank line, one pick entry per file, the end marker.
  std::vector<std::string> help = {PadToWidth("  " + std::string(caption), kHelpLineWidth),
                                   std::string(kHelpLineWidth, ' ')};
  machine::TextInput input;
  if (machine::TryOpenTextInput(temporary, input) == 0) {
    std::string line;
    while (machine::ReadLine(input, line)) {
      const std::string base = line.substr(0, line.find('.'));
      help.push_back(PadToWidth("    \xB0" + PadToWidth(base, 8) + "\xF0  " + line, kHelpLineWidth));
    }
    machine::CloseTextInput(input);
  }
  help.push_back(std::string(69, ' ') + "QXT   1");
  const std::string help_path = OnProjectDrive(list_file);
  if (int error = ReplaceTextFile(help_path, help)) {
    DeleteDiskFile(temporary);
    return ListFileFailure(list_file, error);
  }
  const std::string pick = ShowHelpTopic(help_path, 1);
  DeleteDiskFile(temporary);
  if (!pick.empty()) t.KeyCode = 0;
  return pick;
}

std::string ChooseFileForField(std::string_view extension) {
  return ChooseCurveDatabaseFile("CURVE DATABASE:", extension, "VANTOMNF.HLP");
}

}  // namespace common
