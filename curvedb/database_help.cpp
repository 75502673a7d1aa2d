// The database help file (NAME.HLP beside NAME.CRV): every device of the
// database, one pick entry each, for the help viewer; written when a database
// is opened without one and rewritten when devices changed.  Also the search
// directories used when a project names no database.  Rests on the manager
// state, the file layer and the machine's files and directory search.
#include <algorithm>
#include <cstdio>

#include "common/chooser.h"
#include "common/disk_services.h"
#include "common/popups.h"
#include "common/prompts.h"
#include "curvedb/manager.h"
#include "machine/machine.h"
#include "machine/text.h"

namespace curvedb {
namespace {

std::string HelpFilePath(std::string_view database_path) {
  std::string path(database_path);
  const size_t point = path.rfind('.');
  if (point != std::string::npos && path.find('\\', point) == std::string::npos) path.resize(point);
  return path + ".HLP";
}

// The program, data and project directories, then the current directory.
std::vector<std::string> SearchDirectories() {
  std::vector<std::string> directories = common::ChooserDirectories();
  if (directories.size() > 4) directories.resize(4);
  return directories;
}

std::string Fixed(const char* text, size_t width) { return std::string(text, width); }

}  // namespace

std::vector<std::string> DatabaseHelpLines(const CurveDatabase& database) {
  std::vector<std::string> lines = {
      "                               Device Model",
      "    This field contains the  model number of the device currently on screen.",
      "To view another device,  you may enter its  model number into this field and",
      "the device corresponding  to that model number will be viewed on the screen.",
      "",
      "",
      "  NUM.  DEVICE MODEL     MANUFACTURER      DEVICE TYPE     VOLTAGE   RATING ",
      " -----  --------------   ----------------  --------------  -------   ------ ",
  };
  for (int p = 1; p <= database.index.count; ++p) {
    const DeviceRecord record = ReadDevice(database, database.index.entry[p]);
    char number[16];
    std::snprintf(number, sizeof number, "%4d.", p % 10000);
    const double rating = ListRating(record);
    lines.push_back(std::string(" ") + number + " \xB0" + Fixed(record.Model, sizeof record.Model) + "\xF0  " +
                    Fixed(record.Manufacturer, sizeof record.Manufacturer) + "  " +
                    common::PadToWidth(DeviceTypeName(record.DeviceType), 14) + "  " +
                    CommaNumber(record.Voltage, 7) + "  " +
                    (rating == 0 ? std::string("     N/A") : CommaNumber(rating, 7) + " "));
  }
  lines.push_back(std::string(69, ' ') + "QXT   1");
  for (std::string& line : lines) line = common::PadToWidth(line, common::kHelpLineWidth);
  return lines;
}

// The new file is written beside the old one and renamed over it, so a
// failure (disk full) leaves no cut file; the old one, which no longer
// matches the database, is then deleted, so that the next start writes it.
void WriteDatabaseHelpFile() {
  ManagerState& m = Manager();
  if (!m.HelpFileStale || !m.database_open) return;
  const std::string name = m.CurrentDatabaseName + ".HLP";
  common::PrintCentred(common::kNoticeColour, kMessageRow, "PLEASE WAIT WHILE HELP FILE '" + name + "' IS UPDATED.");
  const std::string path = HelpFilePath(m.database_path);
  const int error = common::ReplaceTextFile(path, DatabaseHelpLines(m.database));
  m.HelpFileStale = false;
  common::ClearScreenLine(kMessageRow);
  if (error == 0) return;
  common::DeleteDiskFile(path);
  ShowMessageAndWait(common::kTitleColour, "HELP FILE '" + name + "' NOT WRITTEN: " + FailureText(error) + ".  PRESS ANY KEY: ");
}

std::string FindFilesInSearchDirectories(std::string_view extension, std::array<std::string, 4>& directories) {
  const std::vector<std::string> searched = SearchDirectories();
  directories = {};
  for (size_t i = 0; i < searched.size(); ++i) directories[i] = searched[i];
  for (const std::string& directory : searched) {
    std::string entry;
    if (common::FindFirstFile(directory + "*." + std::string(extension), entry, 0) == 0) {
      const std::string found = common::FileNameFromDirEntry(entry);
      return found.substr(0, found.find('.'));
    }
  }
  return "";
}

std::string LocateDatabaseFile(std::string_view name) {
  for (const std::string& directory : SearchDirectories()) {
    const std::string path = directory + std::string(name) + ".CRV";
    if (common::FileExists(path)) return path;
  }
  return "";
}

bool DatabaseHelpFileNeeded(std::string_view database_path) {
  machine::TextInput input;
  if (machine::TryOpenTextInput(HelpFilePath(database_path), input) != 0) return true;
  std::string line, last;
  while (machine::ReadLine(input, line)) {
    if (!machine::Trimmed(line).empty()) last = line;
  }
  machine::CloseTextInput(input);
  return machine::Trimmed(last).substr(0, 3) != "QXT";
}

}  // namespace curvedb
