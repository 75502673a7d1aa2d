// Project selection: the main loop, the open path, creation with the
// free-space probe and the template choice, the exit and the fatal-error
// exit.
#include "project/project_selection.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <vector>

#include "common/prompts.h"
#include "machine/machine.h"
#include "menu/chain_block.h"
#include "project/file_picker.h"
#include "project/old_project.h"
#include "project/project_file.h"
#include "project/project_members.h"

namespace project {
namespace {

std::string Waiting(std::string_view what) { return std::string(kWaitingPrefix) + std::string(what); }

void ShowVersionLine() {
  PrintAt(common::kHighlightColour, 2, 4, menu::Chain().ProductWord.view());
  PrintAt(common::kTitleColour, 2, 18, TitleLine() + "VERSION " + std::string(kVersionNumber));
}

// The pattern without its last six characters ("*" + ".KPJ" and one more:
// the directory shown above a listing).
std::string ShownDirectory(const std::string& pattern) {
  return pattern.size() > 6 ? pattern.substr(0, pattern.size() - 6) : std::string();
}

PickerOptions ListingOptions() {
  PickerOptions options;
  options.prompt_row = 23;
  options.prompt_column = 3;
  options.prompt = "PRESS Esc TO ABORT DIRECTORY LISTING";
  return options;
}

// Lists the projects of a directory ("D:\JOBS\") for picking.
PickResult ListProjectsOf(const std::string& directory) {
  const std::string pattern = directory + "*" + std::string(kProjectExtension);
  DrawScreenFrame(18);
  PrintAt(common::kHighlightColour, 4, 4, "DIRECTORY LISTING OF PROJECTS ON:");
  PrintAt(common::kInfoColour, 5, 4, ShownDirectory(pattern));
  ShowVersionLine();
  return PickFileFromList(pattern, ListingOptions());
}

// Lists the files of a file reference unchanged.
PickResult ListReference(const std::string& reference) {
  DrawScreenFrame(16);
  PrintAt(common::kHighlightColour, 4, 4, "DIRECTORY LISTING OF:");
  PrintAt(common::kInfoColour, 5, 4, reference);
  ShowVersionLine();
  return PickFileFromList(reference, ListingOptions());
}

[[noreturn]] void ExitProgram() {
  menu::ChainBlock& chain = menu::Chain();
  chain.ForegroundColours[0] = 7;
  chain.BackgroundColours[0] = 0;
  ResetTextColours();
  PrintAt(common::kNoticeColour, 1, 1, "EXIT " + TitleLine());
  machine::EndProgram(0);
}

[[noreturn]] void ReportInsufficientSpace(bool opened) {
  const std::string path = menu::Chain().ProjectPath.str();
  ClearPromptRows();
  PrintAt(common::kTitleColour, 5, 8, std::string("THERE IS INSUFFICIENT ") + (opened ? "DISK" : "DIRECTORY") +
                       " SPACE FOR THE FILE ON DRIVE " + path.substr(0, 1));
  PrintAt(common::kTitleColour, 6, 8, "ATTEMPT TO FREE UP MORE DISK SPACE AND TRY AGAIN.");
  PrintAt(common::kHighlightColour, 7, 8, "PRESS ANY KEY TO CONTINUE:");
  ReadKeyUpper();
  ExitProgram();
}

// Open path, steps 4 and 5: the hand-over to the master menu.
[[noreturn]] void HandOverToMasterMenu(bool returning) {
  menu::ChainBlock& chain = menu::Chain();
  chain.ChangeProjectFlag = 1;
  // The lock goes with the file as it now stands (a new or converted file
  // is a new file).
  machine::LockSuiteFile(chain.ProjectPath.str() + std::string(kProjectExtension));
  ResetTextColours();
  if (returning) common::PrintCentred(common::kNoticeColour, 9, "** RETURNING TO MASTER MENU **");
  PrintAt(common::kNoticeColour, 11, 24, Waiting("LOADING *"));
  const std::string target = LocateRequiredFile(std::string(kMasterMenuProgram) + ".EXE", 0);
  machine::HandOverTo(target);
}

// The project cannot be opened: why, the file, and a key to go on.
void ReportUnopenedProject(const char* what, const std::string& project_path) {
  ClearPromptRows();
  PrintAt(common::kTitleColour, 5, 4, what);
  PrintAt(common::kInfoColour, 6, 4, project_path + std::string(kProjectExtension));
  PrintAt(common::kHighlightColour, 7, 4, "PRESS ANY KEY TO CONTINUE:");
  ReadKeyUpper();
}

// The layout check of the open path failed: the project cannot be opened.
void ReportUnusableProject(ConversionResult result, const std::string& project_path) {
  ReportUnopenedProject(result == ConversionResult::kMissing       ? "COULD NOT FIND FILE"
                        : result == ConversionResult::kWrongLength ? "PROJECT FILE OF A WRONG LENGTH:"
                        : result == ConversionResult::kUnreadable  ? "PROJECT FILE CANNOT BE READ:"
                        : result == ConversionResult::kReadOnly    ? "OLD PROJECT FILE IS READ-ONLY AND CANNOT BE CONVERTED:"
                                                                   : "NOT A VALID OLD PROJECT FILE:",
                        project_path);
}

// Open path, steps 1-3: false when the project cannot be opened (reported).
// Another suite's open project is refused before anything touches it.
bool PrepareProject(const std::string& project_path) {
  ClearPromptRows();
  PrintAt(common::kNoticeColour, 5, 24, Waiting("LOADING *"));
  if (machine::LockSuiteFile(project_path + std::string(kProjectExtension)) == machine::SuiteLock::kInUse) {
    common::Beep();
    ReportUnopenedProject("PROJECT FILE IS IN USE BY ANOTHER KESTRA", project_path);
    return false;
  }
  const ConversionResult result = ConvertOldProject(project_path);
  if (result != ConversionResult::kUnchanged && result != ConversionResult::kConverted) {
    common::Beep();
    ReportUnusableProject(result, project_path);
    return false;
  }
  machine::RecordFile file =
      machine::OpenRecordFile(project_path + std::string(kProjectExtension), kProjectRecordLength);
  machine::CloseRecordFile(file);
  return true;
}

// The project members of a path, keeping ChangeProjectFlag: only a project
// that opens sets it.
void SetMembersKeepingFlag(const std::string& path) {
  menu::ChainBlock& chain = menu::Chain();
  const int16_t flag = chain.ChangeProjectFlag;
  SetProjectMembers(path);
  chain.ChangeProjectFlag = flag;
}

// The template choice of a new project: the template file's path, or "".
std::string ChooseTemplate() {
  const menu::ChainBlock& chain = menu::Chain();
  std::string directory = chain.ProgramDrive.str() + ":" + chain.ProgramDirectory.str();
  if (!chain.ProgramDirectory.empty() && directory.back() != '\\') directory += '\\';
  const std::string pattern = directory + "*" + std::string(kProjectExtension);
  DrawScreenFrame(18);
  PrintAt(common::kInfoColour, 4, 4, "FILES THAT CAN PROVIDE DEFAULT PROJECT DATA ON:");
  PrintAt(common::kInfoColour, 5, 4, ShownDirectory(pattern));
  ShowVersionLine();
  PickerOptions options;
  options.general_view = true;
  const PickResult picked = PickFileFromList(pattern, options);
  if (picked.action != PickAction::kPicked) return "";
  return picked.directory + picked.name + std::string(kProjectExtension);
}

// A create that failed for another reason than space (a protected
// directory, a name the file system refuses, a directory of that name):
// reported as what it is, and the user goes on.
void ReportFailedCreate(const std::string& path, int error) {
  common::Beep();
  DrawScreenFrame(8);
  ShowVersionLine();
  ClearPromptRows();
  PrintAt(common::kTitleColour, 5, 8, "THE FILE " + path + std::string(kProjectExtension) + " CANNOT BE CREATED:");
  std::string reason(machine::RunTimeErrorText(error));
  for (char& c : reason) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  PrintAt(common::kTitleColour, 6, 8, "ERROR " + std::to_string(error) + (reason.empty() ? "" : " - " + reason));
  PrintAt(common::kHighlightColour, 7, 8, "PRESS ANY KEY TO CONTINUE:");
  ReadKeyUpper();
}

// Creation, answer Y: probe, template, records 1-5.  False when the file
// could not be created (reported); a lack of space ends the suite.
bool CreateNewProject() {
  const std::string path = menu::Chain().ProjectPath.str();
  ClearPromptRows();
  PrintAt(common::kNoticeColour, 5, 16, Waiting("CHECKING FREE DISK SPACE *"));
  const SpaceProbe probe = ProbeFreeSpace(path);
  if (!probe.ok && probe.error == machine::kDiskFull) ReportInsufficientSpace(probe.opened);
  if (!probe.ok) {
    ReportFailedCreate(path, probe.error);
    return false;
  }
  const std::string template_file = ChooseTemplate();
  ResetTextColours();
  PrintAt(common::kNoticeColour, 11, 15, Waiting("CREATING NEW FILE *"));
  const int error = CreateProjectFile(path, template_file, machine::DateText(machine::Today()));
  if (error == machine::kDiskFull) ReportInsufficientSpace(true);
  if (error != 0) {
    ReportFailedCreate(path, error);
    return false;
  }
  return true;
}

}  // namespace

std::string TitleLine() { return menu::Chain().ProgramTitle.str() + " SELECTIVE COORDINATION PROGRAM "; }

std::string CutExtension(std::string_view name) {
  for (size_t i = name.size(); i > 0; --i) {
    if (name[i - 1] == '\\') break;
    if (name[i - 1] == '.') return std::string(name.substr(0, i - 1));
  }
  return std::string(name);
}

SpaceProbe ProbeFreeSpace(std::string_view project_path) {
  SpaceProbe probe;
  const std::string probe_path = std::string(project_path) + std::string(kSpaceProbeExtension);
  machine::RecordFile file;
  probe.error = machine::TryOpenRecordFile(probe_path, kProjectRecordLength, file);
  if (probe.error != 0) return probe;
  probe.opened = true;
  // A BASIC string of 1857 blanks put whole: its 2-byte length, then the text.
  std::array<uint8_t, kProjectRecordLength> record;
  record.fill(' ');
  record[0] = static_cast<uint8_t>((kProjectRecordLength - 2) & 0xFF);
  record[1] = static_cast<uint8_t>((kProjectRecordLength - 2) >> 8);
  int error = 0;
  for (int number = 1; number <= kSpaceProbeRecords && error == 0; ++number) {
    error = machine::TryWriteRecord(file, number, record);
  }
  machine::CloseRecordFile(file);
  machine::DeleteFile(probe_path);
  probe.ok = error == 0;
  probe.error = error;
  return probe;
}

int CreateProjectFile(std::string_view project_path, std::string_view template_file,
                      std::string_view date_text) {
  std::vector<uint8_t> image(5 * static_cast<size_t>(kProjectRecordLength), 0);
  auto record = [&image](int number) {
    return std::span<uint8_t, kProjectRecordLength>(
        image.data() + static_cast<size_t>(number - 1) * kProjectRecordLength, kProjectRecordLength);
  };
  if (!template_file.empty()) {
    machine::RecordFile source;
    int error = machine::TryOpenExistingRecordFile(template_file, kProjectRecordLength, source);
    for (int number = 1; number <= 4 && error == 0; ++number) {
      error = machine::TryReadRecord(source, number, record(number));
    }
    if (source.fd >= 0) machine::CloseRecordFile(source);
    if (error != 0) return error;
  } else {
    EncodeGeneralProjectRecord(NewGeneralProjectRecord(date_text, DirectoryOf(project_path)), record(1));
    for (int number = 2; number <= 4; ++number) EncodeCoverPageRecord(NewCoverPageRecord(), record(number));
  }
  EncodeDrawingRecord(NewDrawingRecord(1), record(5));

  const int error = machine::ReplaceFileWhole(
      std::string(project_path) + std::string(kProjectExtension), [&image](const std::string& temporary) {
        machine::RecordFile file;
        int result = machine::TryOpenRecordFile(temporary, kProjectRecordLength, file);
        if (result != 0) return result;
        for (int number = 1; number <= 5 && result == 0; ++number) {
          result = machine::TryWriteRecord(
              file, number,
              std::span<const uint8_t>(image).subspan(static_cast<size_t>(number - 1) * kProjectRecordLength,
                                                      kProjectRecordLength));
        }
        machine::CloseRecordFile(file);
        return result;
      });
  return error;
}

void ProjectSelectionMain() {
  menu::ChainBlock& chain = menu::Chain();
  chain.ProductWord.set(kProductWord);
  std::string previous_path = chain.ProjectPath.str();
  if (!previous_path.empty() && previous_path.back() == '>') previous_path.pop_back();
  const bool returning = chain.ChangeProjectFlag >= 1;
  if (!previous_path.empty()) RecoverInterruptedReplacements(DirectoryOf(previous_path));
  PickResult picked;  // PickedIndex = picked.index

  for (;;) {
    DrawScreenFrame(8);
    ShowVersionLine();
    ClearPromptRows();
    PrintAt(common::kInfoColour, 13, 4, "PRESS Enter FOR FILES, F9 FOR DIRECTORY, F10 FOR HELP, Esc TO EXIT PROGRAM");
    PrintAt(common::kHighlightColour, 5, 4, "ENTER PROJECT NAME WITH OPTIONAL DRIVE & DIRECTORY (EG. D:\\ORVEL\\SAMPLE): ");

    std::string name;
    std::string arriving = chain.ProjectPath.str();
    if (!arriving.empty() && arriving.back() == '>') {
      arriving.pop_back();
      chain.ProjectPath.set(arriving);
      PrintAt(common::kNormalColour, 5, 45, arriving);
      // A path that names no usable drive and directory is asked for instead.
      if (CheckPathDirectory(arriving) != 0) continue;
      name = arriving;
    } else {
      if (picked.index == 0) {
        name = ValidateProjectPath(PathEntryMode::kProjectName);
        if (name == kEntryRestart) continue;
      } else {
        name = picked.directory + picked.name;
      }
      name = CutExtension(name);
      picked = PickResult{};

      if (name == kEntryEscape) {
        if (chain.ChangeProjectFlag >= 1 && !previous_path.empty()) {
          SetMembersKeepingFlag(previous_path);
          if (PrepareProject(previous_path)) HandOverToMasterMenu(returning);
          // The previous project cannot be opened again (reported): Esc is
          // then the way out of the suite, as at its start.
          previous_path.clear();
          DrawScreenFrame(8);
          ShowVersionLine();
        }
        if (PromptKey(4, 9, 29, " EXIT PROGRAM (Y OR N) ") == 'Y') ExitProgram();
        continue;
      }
      if (name == kEntryDirectoryKey) {
        ClearPromptRows();
        PrintAt(common::kInfoColour, 13, 4, "ENTER THE FILE REFERENCE OR PRESS Esc TO EXIT");
        PrintAt(common::kHighlightColour, 5, 4, "ENTER FILE REFERENCE WITH OPTIONAL DRIVE & DIRECTORY  (EG. D:\\ORVEL\\*.*): ");
        const std::string reference = ValidateProjectPath(PathEntryMode::kFileReference);
        if (reference == kEntryEscape || reference == kEntryRestart) continue;
        picked = reference.back() == '\\' ? ListProjectsOf(reference) : ListReference(reference);
        continue;
      }
      if (name.back() == '\\') {
        picked = ListProjectsOf(name);
        continue;
      }
    }

    // Search.
    PrintAt(common::kNormalColour, 5, 2, std::string(78, ' '));  // the typed name's prompt goes; the frame stays
    PrintAt(common::kNoticeColour, 5, 23, Waiting("SEARCHING *"));
    SetMembersKeepingFlag(std::string(machine::TrimmedRight(name)));
    const std::string path = chain.ProjectPath.str();
    // A copy over this project or its conversion that a killed run left
    // half-way is cleaned up (or its set-aside file put back) first.
    machine::RecoverReplacedFile(path + std::string(kProjectExtension));
    if (!LocateRequiredFile(path + std::string(kProjectExtension), 2).empty()) {
      if (PrepareProject(path)) {
        previous_path = path;
        HandOverToMasterMenu(returning);
      }
      continue;
    }
    ClearPromptRows();
    PrintAt(common::kTitleColour, 5, 4, "COULD NOT FIND FILE");
    PrintAt(common::kInfoColour, 6, 4, path);
    if (PromptKey(1, 7, 4, "IS THIS A NEW PROJECT? (Y OR N) ") == 'N') continue;
    if (CreateNewProject()) HandOverToMasterMenu(returning);
  }
}

void ProjectSelectionFatalError(int number) {
  const std::string line = std::string(kOwnProgramName) + ":  ERROR " + std::to_string(number);
  machine::NewLine();
  machine::Print(line);
  machine::NewLine();
  if (machine::Memory().host.host_attached == 0) {
    std::printf("\n%s\n", line.c_str());
    std::fflush(stdout);
  }
  machine::EndProgram((number & 0xFF) != 0 ? number & 0xFF : 1);
}

}  // namespace project
