// The project file picker and path checks: screen frame, path entry, file
// list and pick, project descriptions, and the small key helpers of the
// project programs.  Text output goes through the toolkit's PrintAtColour;
// keys come from the machine's keyboard; files through the machine's DOS file
// system and record files.
#include "project/file_picker.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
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

// A quotation mark is in neither list of the original entries but no DOS
// name can hold it, so both refuse it too.
constexpr std::string_view kRefusedInFileName = " <>,;[]%|()/.:*?'#!@$^&+={}`~\\\"";
constexpr std::string_view kRefusedInDirectory = " <>,;=[]%|()/'#!@$^&+{}`~?\"";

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
  for (int row = first; row <= last; ++row) PrintAt(common::kNormalColour, row, 2, std::string(78, ' '));
}

// Blanks the rows of a page of the list (also where the general data stands).
void ClearListRows() { ClearRows(kListFirstRow, kListFirstRow + kListRows - 1); }

// The general-data view of a template candidate: true when the user takes it.
bool ConfirmGeneralData(const std::string& file_path) {
  ClearListRows();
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
    PrintAt(common::kHighlightColour, row, kListFirstColumn, label);
    PrintAt(common::kNormalColour, row, kListFirstColumn + static_cast<int>(label.size()), value);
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
  PrintAt(common::kNormalColour, 3, 1, "\xCC");
  PrintAt(common::kNormalColour, 3, 80, "\xB9");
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
  PrintAt(common::kTitleColour, row, column, message);
  PrintAt(common::kHighlightColour, key_row != 0 ? key_row : row + 1, column, "PRESS ANY KEY TO CONTINUE:");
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

bool RefusedInEntry(CharacterRule rule, std::string_view text, char c) {
  if (RefusedCharacter(rule, c)) return true;
  if (rule == CharacterRule::kFileName) return false;
  // A colon only ends a drive letter at the start.
  if (c == ':') return text.size() != 1 || UpperCase(text[0]) < 'A' || UpperCase(text[0]) > 'Z';
  if (c != '.') return false;
  // One point per name; "." and ".." (the directory itself and its parent)
  // are names of points only.
  const size_t separator = text.find_last_of("\\:");
  const std::string_view name = separator == std::string_view::npos ? text : text.substr(separator + 1);
  if (name.find('.') == std::string_view::npos) return false;
  return name.find_first_not_of('.') != std::string_view::npos || name.size() >= 2;
}

LineEntry ReadLineEntry(int row, int column, int max_length, CharacterRule rule,
                        std::initializer_list<int> extra_keys) {
  LineEntry entry;
  std::string& text = entry.text;
  for (;;) {
    PrintAt(common::kNormalColour, row, column, text + std::string(static_cast<size_t>(max_length) + 1 - text.size(), ' '));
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
    if (RefusedInEntry(rule, text, c) || static_cast<int>(text.size()) >= max_length) {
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
  PrintAt(common::kTitleColour, row, column, kNotFound);
  if (key_row == 0) {
    PrintAt(common::kInfoColour, row + 1, column, DirectoryOf(path));
  } else {
    // After the message, cut where the row ends (before a frame's right side).
    const int at = column + static_cast<int>(kNotFound.size()) + 1;
    PrintAt(common::kInfoColour, row, at, DirectoryOf(path).substr(0, static_cast<size_t>(std::max(0, 80 - at))));
  }
  PrintAt(common::kHighlightColour, key_row != 0 ? key_row : row + 2, column, "PRESS ANY KEY TO CONTINUE:");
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
    for (std::string_view line : kPathHelp) PrintAt(common::kNormalColour, row++, 3, line);
    PrintAt(common::kHighlightColour, row + 1, 3, "PRESS ANY KEY TO CONTINUE: ");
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

namespace {

// One run of the file picker: the listed files, what is shown of them, and
// where the user stands in the list.
struct FileList {
  PickerOptions options;
  bool projects = false;                  // a ".KPJ" listing: names without extension, descriptions
  std::vector<std::string> files;         // the listed file names, sorted
  std::vector<std::string> names;         // the names as shown
  std::vector<std::string> descriptions;  // project descriptions, read a page at a time
  std::vector<bool> described;            // whether descriptions[i] has been read
  std::string directory;                  // the drive and directory of the pattern
  bool cut = false;                       // the listing was cut at kMaxListedFiles
  int count = 0;
  int highlight = 0;                      // index of the highlighted entry
  int shown_page = -1;                    // page on the screen, -1 = none (redraw)
  std::string typed;                      // digits of a list number being typed
};

FileList OpenFileList(std::string_view pattern, const PickerOptions& options) {
  FileList list;
  list.options = options;
  list.projects = IsProjectPattern(pattern);
  // Leftovers of a run ended while it replaced a project file of this
  // directory go before the directory is read.
  if (list.projects) RecoverInterruptedReplacements(DirectoryOf(pattern));
  FileListing listing = ListMatchingFiles(pattern);
  list.files = std::move(listing.names);
  list.cut = listing.cut;
  for (const std::string& file : list.files) list.names.push_back(list.projects ? WithoutExtension(file) : file);
  list.descriptions.resize(list.files.size());
  list.described.assign(list.files.size(), false);
  list.directory = DirectoryOf(pattern);
  list.count = static_cast<int>(list.names.size());
  return list;
}

// The prompt under the list: the empty list's or the paged list's when the
// caller gives one, else the plain prompt.
void ShowListPrompt(const FileList& list) {
  const PickerOptions& options = list.options;
  const bool paged = list.count > kListPageEntries;
  const std::string& text = list.count == 0 && !options.empty_prompt.empty() ? options.empty_prompt
                            : paged && !options.paged_prompt.empty()        ? options.paged_prompt
                                                                            : options.prompt;
  common::ClearScreenLine(options.prompt_row);
  if (!text.empty()) PrintAt(common::kInfoColour, options.prompt_row, options.prompt_column, text);
}

// The colour index of entry i: highlighted, the caller's current name, or plain.
int EntryColour(const FileList& list, int i) {
  if (i == list.highlight) return 1;
  return !list.options.current_name.empty() && list.names[i] == list.options.current_name ? 2 : 0;
}

// Entry i ("12. NAME") at its place on its page.
void ShowEntry(const FileList& list, int i) {
  const int on_page = i % kListPageEntries;
  PrintAt(EntryColour(list, i), kListFirstRow + on_page / kListColumns,
          kListFirstColumn + kListColumnStep * (on_page % kListColumns), std::to_string(i + 1) + ". " + list.names[i]);
}

// The highlighted entry's number, name and description on the selection row.
void ShowSelection(const FileList& list) {
  ClearRows(kSelectionRow, kSelectionRow);
  std::string line = std::to_string(list.highlight + 1) + ". " + list.names[list.highlight];
  if (list.projects) line += "  " + list.descriptions[list.highlight];
  PrintAt(common::kHighlightColour, kSelectionRow, 4, line.substr(0, 76));
}

// Reads the descriptions of entries first..last-1 not read before, with the
// waiting line up meanwhile.
void DescribeEntries(FileList& list, int first, int last) {
  PrintAt(common::kNoticeColour, 23, 3, std::string(kWaitingPrefix) + "LOADING *");
  for (int i = first; i < last; ++i) {
    if (list.described[i]) continue;
    list.descriptions[i] = ProjectDescription(list.directory + list.files[i]);
    list.described[i] = true;
  }
  common::ClearScreenLine(23);
}

// The page of the highlighted entry, with its descriptions read first.
void ShowPage(FileList& list) {
  const int page = list.highlight / kListPageEntries;
  const int first = page * kListPageEntries;
  const int last = std::min(list.count, first + kListPageEntries);
  ClearListRows();
  if (list.projects) DescribeEntries(list, first, last);
  for (int i = first; i < last; ++i) ShowEntry(list, i);
  list.shown_page = page;
  ShowListPrompt(list);
}

// What stands before the first key: the note of a cut list, and the
// message and prompt of an empty one.
void ShowListHeading(const FileList& list) {
  if (list.cut) {
    constexpr std::string_view kCut = "LIST CUT AT 999 FILES";
    PrintAt(common::kTitleColour, 4, 79 - static_cast<int>(kCut.size()), kCut);
  }
  if (list.count == 0) {
    ClearListRows();
    PrintAt(common::kTitleColour, kListFirstRow, kListFirstColumn, list.projects ? "NO PROJECTS FOUND" : "NO FILES FOUND");
    ShowListPrompt(list);
  }
}

// The action of a key that ends the list without a pick (Esc; F9 and F10
// when the caller takes them; on an empty list any key, or with the extra
// keys Enter), or nothing.
std::optional<PickAction> EndingAction(const FileList& list, int key) {
  const bool extra_keys = list.options.extra_keys;
  if (key == common::kKeyEsc) return PickAction::kAborted;
  if (extra_keys && key == kKeyF9) return PickAction::kChangeDrive;
  if (extra_keys && key == common::kKeyF10) return PickAction::kHelp;
  if (list.count == 0) {
    if (!extra_keys) return PickAction::kAborted;
    if (key == common::kKeyEnter) return PickAction::kChangeDrive;  // the empty list offers the change of drive
  }
  return std::nullopt;
}

// The entry an arrow or page key moves to (may lie outside the list); other
// keys give the highlighted entry.
int MoveTarget(const FileList& list, int key) {
  const int highlight = list.highlight;
  switch (key) {
    case common::kKeyRight: return highlight + 1;
    case common::kKeyLeft: return highlight - 1;
    case common::kKeyDown: return highlight + kListColumns;
    case common::kKeyUp: return highlight - kListColumns;
    case common::kKeyPageDown: {
      const int target = highlight + kListPageEntries;
      // Less than a page before the end: the last entry, on the last page.
      if (target >= list.count && (list.count - 1) / kListPageEntries > highlight / kListPageEntries) {
        return list.count - 1;
      }
      return target;
    }
    case common::kKeyPageUp: return highlight - kListPageEntries;
    default: return highlight;
  }
}

// A typed list number: digits accumulate while they still name an entry,
// else the last digit starts a new number; a digit that names none beeps.
// Backspace takes the last digit back.  Any other key ends the number.
// Returns the entry the number names, or `target` when it names none.
int TypeListNumber(FileList& list, int key, int target) {
  std::string& typed = list.typed;
  if (key >= '0' && key <= '9') {
    typed += static_cast<char>(key);
    int number = std::stoi(typed);
    if (number < 1 || number > list.count) {
      typed = std::string(1, static_cast<char>(key));
      number = key - '0';
    }
    if (number < 1 || number > list.count) {
      typed.clear();
      Beep();
      return target;
    }
    return number - 1;
  }
  if (key == common::kKeyBackspace) {
    if (!typed.empty()) typed.pop_back();
    return typed.empty() ? target : std::stoi(typed) - 1;
  }
  typed.clear();
  return target;
}

// Enter on the highlighted entry: true when it is taken (with the general
// data view, only once the user accepts its data).
bool TakeHighlighted(const FileList& list) {
  return !list.options.general_view || ConfirmGeneralData(list.directory + list.files[list.highlight]);
}

// Moves the highlight to `target` when that is an entry; on the page shown
// only the two entries are drawn again (another page is drawn whole).
void MoveHighlight(FileList& list, int target) {
  const int previous = list.highlight;
  if (target >= 0 && target < list.count) list.highlight = target;
  if (list.highlight != previous && list.highlight / kListPageEntries == list.shown_page) {
    ShowEntry(list, previous);
    ShowEntry(list, list.highlight);
  }
}

}  // namespace

PickResult PickFileFromList(std::string_view pattern, const PickerOptions& options) {
  FileList list = OpenFileList(pattern, options);
  PickResult result;
  result.directory = list.directory;
  ShowListHeading(list);
  for (;;) {
    if (list.count > 0) {
      if (list.highlight / kListPageEntries != list.shown_page) ShowPage(list);
      ShowSelection(list);
    }
    const int key = ReadKeyUpper();
    if (const std::optional<PickAction> action = EndingAction(list, key)) {
      result.action = *action;
      return result;
    }
    if (list.count == 0) {
      Beep();
      continue;
    }
    const int target = TypeListNumber(list, key, MoveTarget(list, key));
    if (key == common::kKeyEnter) {
      if (!TakeHighlighted(list)) {
        list.shown_page = -1;  // the general data stood where the list was
        continue;
      }
      result.action = PickAction::kPicked;
      result.index = list.highlight + 1;
      result.name = list.names[list.highlight];
      return result;
    }
    MoveHighlight(list, target);
  }
}

std::string LocateRequiredFile(std::string_view name, int mode) {
  return common::LocateMissingFile(name, mode);
}

}  // namespace project
