// The project file picker and path checks: screen frame, path entry, file
// list and pick, project descriptions, and the small key helpers of the
// project programs.  Text output goes through the toolkit's PrintAtColour;
// keys come from the machine's keyboard; files through the machine's DOS file
// system and record files.
#include "project/file_picker.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include "common/disk_services.h"
#include "common/keys.h"
#include "common/prompts.h"
#include "machine/machine.h"
#include "project/old_project.h"
#include "project/project_file.h"

namespace project {
namespace {

constexpr int kFrameLastRow = 24;
constexpr int kEntryRow = 6;
constexpr int kEntryColumn = 4;
constexpr int kKeyF9 = 323;

constexpr std::string_view kRefusedInFileName = " <>,;[]%|()/.:*?'#!@$^&+={}`~\\";
constexpr std::string_view kRefusedInDirectory = " <>,;=[]%|()/'#!@$^&+{}`~?";

const std::string_view kPathHelp[] = {
    "TYPE THE NAME OF A PROJECT, WITH ITS DRIVE AND DIRECTORY WHEN IT IS NOT IN",
    "THE CURRENT DIRECTORY, AND PRESS Enter.  A PROJECT THAT IS NOT FOUND CAN BE",
    "CREATED AS A NEW PROJECT.  Enter ALONE LISTS THE PROJECTS OF THE CURRENT",
    "DIRECTORY; A NAME ENDING IN \\ LISTS THE PROJECTS OF THAT DIRECTORY.  F9",
    "LISTS THE FILES OF A FILE REFERENCE (EG. D:\\ORVEL\\*.*).  Esc LEAVES.",
};

void Beep() { common::Beep(); }

char UpperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperText(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperCase(c);
  return result;
}

// A fixed text with trailing blanks and zero bytes removed.
template <size_t Width>
std::string TrimmedField(const char (&field)[Width]) {
  size_t length = Width;
  while (length > 0 && (field[length - 1] == ' ' || field[length - 1] == '\0')) --length;
  return std::string(field, length);
}

std::string JoinDescription(std::initializer_list<std::string> parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += " - ";
    joined += part;
  }
  return joined.empty() ? "NO GENERAL PROJECT DATA SPECIFIED" : joined;
}

bool IsProjectPattern(std::string_view pattern) {
  return pattern.size() >= kProjectExtension.size() &&
         UpperText(pattern.substr(pattern.size() - kProjectExtension.size())) == kProjectExtension;
}

std::string WithoutExtension(const std::string& name) {
  const size_t point = name.rfind('.');
  return point == std::string::npos ? name : name.substr(0, point);
}

constexpr std::string_view kNotAProject = "NOT A VALID PROJECT FILE";
constexpr std::string_view kUnreadableFile = "PROJECT FILE CANNOT BE READ";

// Record 1 of a file in records of its length; 0 or the run-time error number.
template <size_t Length>
int TryReadFirstRecord(std::string_view file_path, std::array<uint8_t, Length>& bytes) {
  machine::RecordFile file;
  int error = machine::TryOpenExistingRecordFile(file_path, static_cast<int>(Length), file);
  if (error != 0) return error;
  error = machine::TryReadRecord(file, 1, bytes);
  machine::CloseRecordFile(file);
  return error;
}

void ClearRows(int first, int last) {
  for (int row = first; row <= last; ++row) PrintAt(0, row, 2, std::string(78, ' '));
}

// The general-data view of a template candidate: true when the user takes it.
bool ConfirmGeneralData(const std::string& file_path) {
  ClearRows(kListFirstRow, kListFirstRow + kListRows - 1);
  const ProjectLayout layout = ExamineProjectFile(file_path);
  std::array<uint8_t, kProjectRecordLength> bytes{};
  const bool readable = layout != ProjectLayout::kUnreadable && TryReadFirstRecord(file_path, bytes) == 0;
  if (layout != ProjectLayout::kCurrent || !readable) {
    Beep();
    ShowMessageAndWait(kListFirstRow + 1, kListFirstColumn, readable ? kNotAProject : kUnreadableFile);
    return false;
  }
  const GeneralProjectRecord general = DecodeGeneralProjectRecord(bytes);
  const std::pair<std::string_view, std::string> fields[] = {
      {"PROJECT NAME:     ", TrimmedField(general.ProjectName)},
      {"PROJECT LOCATION: ", TrimmedField(general.ProjectLocation)},
      {"PROJECT DESIGNER: ", TrimmedField(general.ProjectDesigner)},
      {"PROJECT DATE:     ", TrimmedField(general.ProjectDate)},
      {"CLIENT NAME:      ", TrimmedField(general.ClientName)},
      {"CLIENT ADDRESS:   ", TrimmedField(general.ClientAddress)},
      {"CLIENT CITY:      ", TrimmedField(general.ClientCity)},
      {"CLIENT PHONE:     ", TrimmedField(general.ClientPhone)},
      {"COMMENT:          ", TrimmedField(general.ProjectComment)},
      {"CURVE DATABASE:   ", TrimmedField(general.DefaultCurveDatabase)},
  };
  int row = kListFirstRow;
  for (const auto& [label, value] : fields) {
    PrintAt(1, row, kListFirstColumn, label);
    PrintAt(0, row, kListFirstColumn + static_cast<int>(label.size()), value);
    ++row;
  }
  return PromptKey(4, row + 1, kListFirstColumn, "USE THE DATA OF THIS FILE? (Y OR N) ") == 'Y';
}

}  // namespace

void PrintAt(int colour_index, int row, int column, std::string_view text) {
  common::PrintAtColour(colour_index, row, column, text);
}

void ResetTextColours() { common::ResetScreenColours(); }

void DrawScreenFrame(int rows) {
  ResetTextColours();
  const int bottom = std::clamp(rows + 3, 4, kFrameLastRow);
  common::DrawDoubleBox(1, 1, 3, 80);
  common::DrawDoubleBox(3, 1, bottom, 80);
  PrintAt(0, 3, 1, "\xCC");
  PrintAt(0, 3, 80, "\xB9");
}

void ClearPromptRows() {
  ClearRows(4, 10);
  common::ClearScreenLine(13);
}

int ReadKeyUpper() {
  const machine::KeyPress key = machine::WaitForKey();
  if (key.character == 0) return 256 + key.scan;
  return static_cast<uint8_t>(UpperCase(static_cast<char>(key.character)));
}

char PromptKey(int colour_index, int row, int column, std::string_view question, bool letters_only) {
  PrintAt(colour_index, row, column, question);
  for (;;) {
    const int key = ReadKeyUpper();
    char answer = 0;
    if (key == 'Y' || (!letters_only && key == common::kKeyEnter)) answer = 'Y';
    if (key == 'N' || (!letters_only && key == common::kKeyEsc)) answer = 'N';
    if (answer != 0) {
      PrintAt(colour_index, row, column + static_cast<int>(question.size()), std::string(1, answer));
      return answer;
    }
    Beep();
  }
}

void ShowMessageAndWait(int row, int column, std::string_view message, int key_row) {
  PrintAt(2, row, column, message);
  PrintAt(1, key_row != 0 ? key_row : row + 1, column, "PRESS ANY KEY TO CONTINUE:");
  ReadKeyUpper();
}

bool RefusedCharacter(CharacterRule rule, char c) {
  const auto code = static_cast<unsigned char>(c);
  if (code < 32 || code > 126) return true;
  switch (rule) {
    case CharacterRule::kFileName: return kRefusedInFileName.find(c) != std::string_view::npos;
    case CharacterRule::kFileReference:
      if (c == '?') return false;
      break;
    case CharacterRule::kProjectName:
      if (c == '*') return true;
      break;
    case CharacterRule::kDriveDirectory: break;
  }
  return kRefusedInDirectory.find(c) != std::string_view::npos;
}

LineEntry ReadLineEntry(int row, int column, int max_length, CharacterRule rule,
                        std::initializer_list<int> extra_keys) {
  LineEntry entry;
  std::string& text = entry.text;
  for (;;) {
    PrintAt(0, row, column, text + std::string(static_cast<size_t>(max_length) + 1 - text.size(), ' '));
    machine::Locate(row, column + static_cast<int>(text.size()));
    const int key = ReadKeyUpper();
    if (key == common::kKeyEnter || key == common::kKeyEsc ||
        std::find(extra_keys.begin(), extra_keys.end(), key) != extra_keys.end()) {
      entry.key = key;
      return entry;
    }
    if (key == common::kKeyBackspace) {
      if (!text.empty()) text.pop_back();
      continue;
    }
    if (key < 32 || key > 255) continue;
    const char c = static_cast<char>(key);
    if (RefusedCharacter(rule, c) || static_cast<int>(text.size()) >= max_length) {
      Beep();
      continue;
    }
    text += c;
  }
}

std::string CompletePath(std::string_view typed) {
  std::string text = UpperText(typed);
  char drive;
  if (text.size() >= 2 && text[1] == ':') {
    drive = text[0];
    text.erase(0, 2);
  } else {
    drive = static_cast<char>('A' + machine::CurrentDrive());
  }
  if (text.empty() || text[0] != '\\') {
    std::string directory;
    if (drive < 'A' || drive > 'Z' || machine::GetCurrentDirectory(drive - 'A' + 1, directory) != 0) {
      directory.clear();
    }
    text = "\\" + UpperText(directory) + (directory.empty() ? "" : "\\") + text;
  }
  return std::string(1, drive) + ":" + text;
}

int CheckPathDirectory(std::string_view path) {
  if (path.size() < 2 || path[1] != ':' || path[0] < 'A' || path[0] > 'Z' ||
      common::DriveExists(path[0]) == 0) {
    return 1;
  }
  const machine::HostPath directory = machine::ResolveDosPath(DirectoryOf(path));
  if (directory.error == machine::kDosDriveNotReady || directory.error == machine::kDosInvalidDrive) return 1;
  if (directory.error != machine::kDosOk || !directory.exists || !directory.is_directory) return 2;
  return 0;
}

bool PathCheckPassed(std::string_view path, int row, int column, int key_row) {
  const int check = CheckPathDirectory(path);
  if (check == 0) return true;
  Beep();
  if (check == 1) {
    ShowMessageAndWait(row, column, "INPUT OF '" + std::string(path.substr(0, 2)) + "' IS NOT A VALID DRIVE",
                       key_row);
    return false;
  }
  constexpr std::string_view kNotFound = "COULD NOT FIND DIRECTORY:";
  PrintAt(2, row, column, kNotFound);
  if (key_row == 0) {
    PrintAt(3, row + 1, column, DirectoryOf(path));
  } else {
    // After the message, cut where the row ends (before a frame's right side).
    const int at = column + static_cast<int>(kNotFound.size()) + 1;
    PrintAt(3, row, at, DirectoryOf(path).substr(0, static_cast<size_t>(std::max(0, 80 - at))));
  }
  PrintAt(1, key_row != 0 ? key_row : row + 2, column, "PRESS ANY KEY TO CONTINUE:");
  ReadKeyUpper();
  return false;
}

std::string ValidateProjectPath(PathEntryMode mode) {
  const bool name_mode = mode == PathEntryMode::kProjectName;
  const LineEntry entry =
      name_mode ? ReadLineEntry(kEntryRow, kEntryColumn, kMaxPathLength, CharacterRule::kProjectName,
                                {kKeyF9, common::kKeyF10})
                : ReadLineEntry(kEntryRow, kEntryColumn, kMaxPathLength, CharacterRule::kFileReference);
  if (entry.key == common::kKeyEsc) return std::string(kEntryEscape);
  if (entry.key == kKeyF9) return std::string(kEntryDirectoryKey);
  if (entry.key == common::kKeyF10) {
    ClearPromptRows();
    int row = 4;
    for (std::string_view line : kPathHelp) PrintAt(0, row++, 3, line);
    PrintAt(1, row + 1, 3, "PRESS ANY KEY TO CONTINUE: ");
    ReadKeyUpper();
    return std::string(kEntryRestart);
  }
  if (entry.text.empty() && !name_mode) return std::string(kEntryRestart);
  const std::string path = CompletePath(entry.text);
  if (!PathCheckPassed(path, 7, kEntryColumn)) return std::string(kEntryRestart);
  return path;
}

std::string DirectoryOf(std::string_view path) {
  const size_t slash = path.rfind('\\');
  if (slash != std::string_view::npos) return std::string(path.substr(0, slash + 1));
  if (path.size() >= 2 && path[1] == ':') return std::string(path.substr(0, 2));
  return "";
}

FileListing ListMatchingFiles(std::string_view pattern) {
  // Every name is read and sorted before the list is cut, so that the names
  // listed are the first ones in order, whatever order the directory keeps.
  FileListing listing;
  std::vector<std::string>& names = listing.names;
  std::string entry;
  int result = common::FindFirstFile(pattern, entry, 0);
  while (result == 0) {
    names.push_back(common::FileNameFromDirEntry(entry));
    result = common::FindNextFile(entry);
  }
  std::sort(names.begin(), names.end());
  if (static_cast<int>(names.size()) > kMaxListedFiles) {
    names.resize(kMaxListedFiles);
    listing.cut = true;
  }
  return listing;
}

std::string ProjectDescription(std::string_view file_path) {
  auto from_record_1 = [&] {
    std::array<uint8_t, kProjectRecordLength> bytes{};
    if (TryReadFirstRecord(file_path, bytes) != 0) return std::string(kUnreadableFile);
    const GeneralProjectRecord general = DecodeGeneralProjectRecord(bytes);
    return JoinDescription(
        {TrimmedField(general.ProjectName), TrimmedField(general.ClientName), TrimmedField(general.ProjectDate)});
  };
  switch (ExamineProjectFile(file_path)) {
    case ProjectLayout::kCurrent: return from_record_1();
    case ProjectLayout::kWrongLength:
      // Any other length is described from record 1 when the file holds it whole.
      if (machine::DosFileLength(file_path) >= kProjectRecordLength) return from_record_1();
      break;
    case ProjectLayout::kOld: {
      std::array<uint8_t, kOldRecordLength> bytes{};
      if (TryReadFirstRecord(file_path, bytes) != 0) return std::string(kUnreadableFile);
      const OldGeneralRecord old = DecodeOldGeneralRecord(bytes);
      return JoinDescription(
          {TrimmedField(old.ProjectName), TrimmedField(old.ClientName), TrimmedField(old.ProjectDate)});
    }
    case ProjectLayout::kMissing:
    case ProjectLayout::kUnreadable: return std::string(kUnreadableFile);
    case ProjectLayout::kNotOld: break;
  }
  return std::string(kNotAProject);
}

PickResult PickFileFromList(std::string_view pattern, const PickerOptions& options) {
  const bool projects = IsProjectPattern(pattern);
  const FileListing listing = ListMatchingFiles(pattern);
  const std::vector<std::string>& files = listing.names;
  std::vector<std::string> names;
  for (const std::string& file : files) names.push_back(projects ? WithoutExtension(file) : file);
  std::vector<std::string> descriptions(files.size());
  std::vector<bool> described(files.size(), false);

  PickResult result;
  result.directory = DirectoryOf(pattern);
  const int count = static_cast<int>(names.size());
  const bool paged = count > kListPageEntries;
  int highlight = 0;
  int shown_page = -1;
  std::string typed;

  auto show_prompt = [&] {
    const std::string& text = count == 0 && !options.empty_prompt.empty() ? options.empty_prompt
                              : paged && !options.paged_prompt.empty()   ? options.paged_prompt
                                                                         : options.prompt;
    common::ClearScreenLine(options.prompt_row);
    if (!text.empty()) PrintAt(3, options.prompt_row, options.prompt_column, text);
  };
  auto entry_colour = [&](int i) {
    if (i == highlight) return 1;
    return !options.current_name.empty() && names[i] == options.current_name ? 2 : 0;
  };
  auto show_entry = [&](int i) {
    const int on_page = i % kListPageEntries;
    PrintAt(entry_colour(i), kListFirstRow + on_page / kListColumns,
            kListFirstColumn + kListColumnStep * (on_page % kListColumns),
            std::to_string(i + 1) + ". " + names[i]);
  };
  auto show_selection = [&] {
    ClearRows(kSelectionRow, kSelectionRow);
    std::string line = std::to_string(highlight + 1) + ". " + names[highlight];
    if (projects) line += "  " + descriptions[highlight];
    PrintAt(1, kSelectionRow, 4, line.substr(0, 76));
  };
  auto show_page = [&] {
    const int page = highlight / kListPageEntries;
    const int first = page * kListPageEntries;
    const int last = std::min(count, first + kListPageEntries);
    ClearRows(kListFirstRow, kListFirstRow + kListRows - 1);
    if (projects) {
      PrintAt(4, 23, 3, std::string(kWaitingPrefix) + "LOADING *");
      for (int i = first; i < last; ++i) {
        if (described[i]) continue;
        descriptions[i] = ProjectDescription(result.directory + files[i]);
        described[i] = true;
      }
      common::ClearScreenLine(23);
    }
    for (int i = first; i < last; ++i) show_entry(i);
    shown_page = page;
    show_prompt();
  };

  if (listing.cut) {
    constexpr std::string_view kCut = "LIST CUT AT 999 FILES";
    PrintAt(2, 4, 79 - static_cast<int>(kCut.size()), kCut);
  }
  if (count == 0) {
    ClearRows(kListFirstRow, kListFirstRow + kListRows - 1);
    PrintAt(2, kListFirstRow, kListFirstColumn, projects ? "NO PROJECTS FOUND" : "NO FILES FOUND");
    show_prompt();
  }
  for (;;) {
    if (count > 0) {
      if (highlight / kListPageEntries != shown_page) show_page();
      show_selection();
    }
    const int previous = highlight;
    const int key = ReadKeyUpper();
    if (key == common::kKeyEsc) return result;
    if (options.extra_keys && key == kKeyF9) {
      result.action = PickAction::kChangeDrive;
      return result;
    }
    if (options.extra_keys && key == common::kKeyF10) {
      result.action = PickAction::kHelp;
      return result;
    }
    if (count == 0) {
      if (!options.extra_keys) return result;
      if (key == common::kKeyEnter) {  // the empty list offers the change of drive
        result.action = PickAction::kChangeDrive;
        return result;
      }
      Beep();
      continue;
    }
    int target = highlight;
    switch (key) {
      case common::kKeyRight: target = highlight + 1; break;
      case common::kKeyLeft: target = highlight - 1; break;
      case common::kKeyDown: target = highlight + kListColumns; break;
      case common::kKeyUp: target = highlight - kListColumns; break;
      case common::kKeyPageDown:
        target = highlight + kListPageEntries;
        // Less than a page before the end: the last entry, on the last page.
        if (target >= count && (count - 1) / kListPageEntries > highlight / kListPageEntries) target = count - 1;
        break;
      case common::kKeyPageUp: target = highlight - kListPageEntries; break;
      default: break;
    }
    if (key >= '0' && key <= '9') {
      // A typed number: digits accumulate while they still name an entry.
      typed += static_cast<char>(key);
      int number = std::stoi(typed);
      if (number < 1 || number > count) {
        typed = std::string(1, static_cast<char>(key));
        number = key - '0';
      }
      if (number < 1 || number > count) {
        typed.clear();
        Beep();
      } else {
        target = number - 1;
      }
    } else if (key == common::kKeyBackspace) {
      if (!typed.empty()) typed.pop_back();
      if (!typed.empty()) target = std::stoi(typed) - 1;
    } else {
      typed.clear();
    }
    if (key == common::kKeyEnter) {
      const std::string file_path = result.directory + files[highlight];
      if (options.general_view && !ConfirmGeneralData(file_path)) {
        shown_page = -1;
        continue;
      }
      result.action = PickAction::kPicked;
      result.index = highlight + 1;
      result.name = names[highlight];
      return result;
    }
    if (target >= 0 && target < count) highlight = target;
    if (highlight != previous && highlight / kListPageEntries == shown_page) {
      show_entry(previous);
      show_entry(highlight);
    }
  }
}

std::string LocateRequiredFile(std::string_view name, int mode) {
  return common::LocateMissingFile(name, mode);
}

}  // namespace project
