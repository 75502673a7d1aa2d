// The project file utility: main loop, list, help screen, the action prompt
// and the delete, copy and rename operations with their prompts and
// refusals.  Messages of the operations stand on row 20, the last row inside
// the frame, and on row 22 below it; row 21 is the frame's bottom border and
// is never written.
#include "fileutil/file_utility.h"

#include <algorithm>

#include "common/disk_services.h"
#include "common/keys.h"
#include "common/prompts.h"
#include "machine/machine.h"
#include "menu/chain_block.h"
#include "project/file_picker.h"
#include "project/project_file.h"
#include "project/project_members.h"
#include "project/project_selection.h"

namespace fileutil {
namespace {

using project::PrintAt;

// Runs a loop of list, choice and operation until the user leaves. FileUtilityMain draws the list
// and lets the user pick a file, then ChooseFileAction asks for a letter; it carries out delete
// and rename itself, while a copy is reported back and started by the main loop. Most operations
// end in ShowOutcome, which waits for a key before the list is drawn again. The chain block's
// ProjectPath decides which file counts as the current project, and a rename of that file must
// update it. Leaving hands control to another program and does not return.
constexpr int kMessageRow = 20;
constexpr int kPromptRow = 22;  // below the frame, whose bottom border is row 21
constexpr int kMessageColumn = 4;
constexpr int kFrameLastColumn = 79;  // inside the frame's right side
// The longest base name accepted, without extension: the eight characters of a DOS file name.
constexpr int kNameLength = 8;
constexpr int kActionLetterColumn = 67;

const std::string_view kHelpLines[] = {
    "   It can be used to:  backup project files to floppy,  copy project files",
    "from  floppy to the  hard disk,  duplicate a project file  (and optionally",
    "give the duplicate copy a new name),  delete project files, rename project",
    "files,  and see a list of available project files on some other drive.  To",
    "do any of these things, you must first select the file you want to work on",
    "with the  arrow keys or by typing in its number,  unless you  are changing",
    "drives to see the  project files on another drive.  Then either Delete the",
    "file, make a duplicate Copy of the file, or Rename the file.  When copying",
    "a file you must type in the  drive you want the copy placed on and you can",
    "also give a  new name to  the  duplicate copy.  When renaming a file  (for",
    "example, to correct a misspelling), you must tell the program what the new",
    "name should be.",
};

std::string ProjectFilePath(const std::string& directory, const std::string& name) {
  return directory + name + std::string(project::kProjectExtension);
}

// Text on a message row, cut before the frame's right side.
void ShowText(int colour_index, int row, int column, std::string_view text) {
  // From column 4 there is room for 79 - 4 + 1 = 76 characters. The lower bound of zero matters
  // because a negative length turned into size_t would become huge and cut nothing.
  PrintAt(colour_index, row, column, text.substr(0, static_cast<size_t>(std::max(0, kFrameLastColumn - column + 1))));
}

// Blanks the message row inside the frame and the prompt row below it.
void ClearMessageRows() {
  // Writes 78 blanks from column 2 to column 79, so the frame's sides in columns 1 and 80 stay.
  PrintAt(common::kNormalColour, kMessageRow, 2, std::string(kFrameLastColumn - 1, ' '));
  common::ClearScreenLine(kPromptRow);
}

// The end of every operation: its message and a key.  A message too long to
// share row 20 with the key prompt leaves the prompt to the row below the
// frame, so that both are read whole.
void ShowOutcome(std::string_view message) {
  ClearMessageRows();
  const std::string text = std::string(message) + ".  PRESS ANY KEY: ";
  // The key prompt adds 18 characters, so a message of up to 58 shares the row: 4 + 76 - 1 = 79,
  // the last column allowed. A longer one takes the second branch.
  if (kMessageColumn + static_cast<int>(text.size()) - 1 <= kFrameLastColumn) {
    ShowText(2, kMessageRow, kMessageColumn, text);
  } else {
    ShowText(2, kMessageRow, kMessageColumn, std::string(message) + ".");
    PrintAt(2, kPromptRow, kMessageColumn, "PRESS ANY KEY: ");
  }
  project::ReadKeyUpper();
  ClearMessageRows();
}

// A project file another suite has open is never deleted, renamed or
// written over: true (and said so) when `file` is one.
bool RefusedAsInUse(const std::string& file, std::string_view operation) {
  // Runs before any question is asked, so the user does not confirm an operation that is then
  // refused. The caller must return at once on true, as the message has already been shown and
  // acknowledged.
  if (!machine::SuiteFileInUse(file)) return false;
  common::Beep();
  ShowOutcome("PROJECT FILE IS IN USE BY ANOTHER KESTRA - " + std::string(operation) + " ABORTED");
  return true;
}

// Waits for no key: the text stays on the prompt row while the work runs, until ShowOutcome blanks
// it.
void ShowWorking(std::string_view text) {
  common::ClearScreenLine(kPromptRow);
  PrintAt(common::kNoticeColour, kPromptRow, kMessageColumn, text);
}

// The host file a DOS path names ("" when it cannot be resolved).
std::string HostFileOf(std::string_view dos_path) {
  const machine::HostPath host = machine::ResolveDosPath(dos_path);
  return host.error == machine::kDosOk ? host.path : std::string();
}

// Compares the resolved host paths, so two spellings that lead to one host path count as the same
// file. The test for empty keeps two paths that both fail to resolve from being taken as equal.
bool SameFile(std::string_view a, std::string_view b) {
  const std::string host_a = HostFileOf(a);
  return !host_a.empty() && host_a == HostFileOf(b);
}

// 'A' gives 1 and 'C' gives 3; an empty path gives 0. The path must begin with a capital drive
// letter.
int DriveNumberOf(std::string_view path) { return path.empty() ? 0 : path[0] - 'A' + 1; }

// The list path with which the utility starts: the current project's drive
// and directory, else the current directory.
std::string StartingListPath() {
  const std::string project_path = menu::Chain().ProjectPath.str();
  const std::string directory =
      project_path.size() >= 2 && project_path[1] == ':' ? project::DirectoryOf(project_path)
                                                         : project::CompletePath("");
  return directory + "*" + std::string(project::kProjectExtension);
}

// The frame, title and headings of the list screen.
void DrawListScreen(const std::string& list_path) {
  project::DrawScreenFrame(18);
  PrintAt(common::kHighlightColour, 1, 4, menu::Chain().ProductWord.view());
  PrintAt(common::kTitleColour, 1, 18, project::TitleLine());
  PrintAt(common::kHighlightColour, 4, 4, "DIRECTORY LISTING OF PROJECT FILES ON:");
  // The list path ends in a star and the extension; its last six characters are left off for
  // display, and a path of six characters or fewer is shown whole.
  PrintAt(common::kInfoColour, 5, 4, list_path.size() > 6 ? list_path.substr(0, list_path.size() - 6) : list_path);
}

// The hand-over on leaving.
[[noreturn]] void LeaveUtility() {
  menu::ChainBlock& chain = menu::Chain();
  const std::string project_path = chain.ProjectPath.str();
  project::ResetTextColours();
  std::string target;
  // The project file is looked for again here because it may have been deleted during this run:
  // DeleteProjectFile does not touch the chain block. When the file is gone, the project's file
  // name and change flag are cleared before the hand-over.
  if (!project_path.empty() &&
      common::FileExists(project_path + std::string(project::kProjectExtension)) != 0) {
    common::PrintCentred(common::kNoticeColour, 11, "** RETURNING TO MASTER MENU **");
    target = std::string(project::kMasterMenuProgram);
  } else {
    common::PrintCentred(common::kNoticeColour, 11, "** ONE MOMENT PLEASE **");
    chain.ProjectFileName.set("");
    chain.ChangeProjectFlag = 0;
    target = std::string(project::kOwnProgramName);
  }
  machine::HandOverTo(project::LocateRequiredFile(target + ".EXE", 0));
}

}  // namespace

// ProjectPath is held without its extension, so the extension is added to both sides before they
// are compared. With no current project the answer is false.
bool IsCurrentProject(const std::string& directory, const std::string& name) {
  const std::string project_path = menu::Chain().ProjectPath.str();
  if (project_path.empty()) return false;
  return SameFile(ProjectFilePath(directory, name), project_path + std::string(project::kProjectExtension));
}

// The callers compare the answer only with 'N' and go on with anything else, so a change to the
// keys that PromptKey may return also changes what counts as consent.
char PromptYesNo(std::string_view question) {
  ClearMessageRows();
  return project::PromptKey(1, kMessageRow, kMessageColumn, question, true);
}

// Returns either a name that is not empty or the marker kEntryEscape. The caller must test for the
// marker before it builds a path from the result. Enter on an empty field beeps and asks again.
std::string EnterNewFileName() {
  constexpr std::string_view kPrompt = "ENTER NEW FILE NAME FOR FILE SELECTED: ";
  for (;;) {
    ClearMessageRows();
    PrintAt(common::kHighlightColour, kMessageRow, kMessageColumn, kPrompt);
    PrintAt(common::kInfoColour, kPromptRow, kMessageColumn, "PRESS Esc TO EXIT");
    const project::LineEntry entry =
        project::ReadLineEntry(kMessageRow, kMessageColumn + static_cast<int>(kPrompt.size()), kNameLength,
                               project::CharacterRule::kFileName);
    if (entry.key == common::kKeyEsc) return std::string(project::kEntryEscape);
    if (!entry.text.empty()) return entry.text;
    common::Beep();
  }
}

// Has three results: kEntryEscape after Esc, an empty string for an empty entry, and otherwise a
// completed path that has passed the path check. A path that fails the check brings the prompt
// back.
std::string EnterDriveDirectory(std::string_view prompt, std::string_view escape_text, bool with_file_name) {
  for (;;) {
    ClearMessageRows();
    PrintAt(common::kHighlightColour, kMessageRow, kMessageColumn, prompt);
    PrintAt(common::kInfoColour, kPromptRow, kMessageColumn, escape_text);
    const int column = kMessageColumn + static_cast<int>(prompt.size()) + 1;
    // The entry and the blank after it end inside the frame.
    const project::LineEntry entry =
        project::ReadLineEntry(kMessageRow, column, std::min(project::kMaxPathLength, kFrameLastColumn - column),
                               project::CharacterRule::kDriveDirectory);
    if (entry.key == common::kKeyEsc) return std::string(project::kEntryEscape);
    if (entry.text.empty()) return "";
    std::string text = entry.text;
    // A bare drive letter names the drive.
    if (text.size() == 1) text += ':';
    std::string path = project::CompletePath(text);
    // Without a file name the path must end in a backslash, since FileUtilityMain appends the star
    // and extension directly to it.
    if (!with_file_name && path.back() != '\\') path += '\\';
    ClearMessageRows();
    if (project::PathCheckPassed(path, kMessageRow, kMessageColumn, kPromptRow)) return path;
  }
}

void ShowUtilityHelp() {
  project::ResetTextColours();
  common::PrintCentred(common::kTitleColour, 2, "Project File Utility Screen");
  int row = 5;
  // The twelve lines take rows 5 to 16, which leaves row at 17 and puts the key prompt on row 19.
  // A longer text moves the prompt down with it.
  for (std::string_view line : kHelpLines) PrintAt(common::kNormalColour, row++, 3, line);
  PrintAt(common::kHighlightColour, row + 2, 3, "PRESS ANY KEY TO CONTINUE: ");
  project::ReadKeyUpper();
}

// Returns only when a file is picked, a change of drive is asked for or the user leaves; the help
// key is dealt with inside the loop.
ListOutcome ListProjectFiles(const std::string& list_path) {
  const menu::ChainBlock& chain = menu::Chain();
  project::PickerOptions options;
  options.extra_keys = true;
  options.prompt_row = 22;
  options.prompt_column = kMessageColumn;
  options.prompt = "PRESS Enter TO SELECT FILE, F10 FOR HELP, OR Esc TO EXIT";
  options.paged_prompt = "PRESS Esc TO ABORT, F9 TO CHANGE DRIVE, OR SELECT FILE AND PRESS Enter:";
  options.empty_prompt = "PRESS Enter OR F9 TO CHANGE DRIVE, F10 FOR HELP, OR Esc TO EXIT";
  // The current project's entry is coloured when this is its directory.
  const std::string directory = project::DirectoryOf(list_path);
  const std::string file_name = chain.ProjectFileName.str();
  // The first two characters are dropped, so that C:PLANT gives PLANT; a name of two characters or
  // fewer counts as none.
  const std::string base = file_name.size() > 2 ? file_name.substr(2) : std::string();
  if (!base.empty() && IsCurrentProject(directory, base)) options.current_name = base;

  for (;;) {
    const project::PickResult picked = project::PickFileFromList(list_path, options);
    switch (picked.action) {
      case project::PickAction::kPicked: return ListOutcome{ListChoice::kSelected, picked.name};
      case project::PickAction::kChangeDrive: return ListOutcome{ListChoice::kChangeDrive, ""};
      case project::PickAction::kAborted: return ListOutcome{ListChoice::kLeave, ""};
      case project::PickAction::kHelp:
        ShowUtilityHelp();
        // The help text has taken the place of the list screen, so frame and headings are drawn
        // anew before the picker runs again.
        DrawListScreen(list_path);
        break;
    }
  }
}

// True means only that a copy was chosen and is still to be done by the caller. Delete and rename
// have already run when this returns false, as it also does after Esc.
bool ChooseFileAction(const std::string& directory, const std::string& name) {
  // Keys typed ahead on the list screen are thrown away, so that they cannot choose an action or
  // confirm it.
  common::FlushKeyboard();
  ClearMessageRows();
  PrintAt(common::kInfoColour, kPromptRow, kMessageColumn, "PRESS Esc TO EXIT");
  PrintAt(common::kHighlightColour, kMessageRow, kMessageColumn, "ENTER D TO DELETE; C TO COPY; R TO RENAME SELECTED FILE: ");
  int letter = 0;
  for (;;) {
    PrintAt(common::kNormalColour, kMessageRow, kActionLetterColumn, letter != 0 ? std::string(1, static_cast<char>(letter)) : " ");
    machine::Locate(kMessageRow, kActionLetterColumn);
    const int key = project::ReadKeyUpper();
    // A letter is only remembered and shown; nothing happens until Enter. D can thus be replaced
    // by R or removed with Backspace, and Enter without a letter is ignored.
    if (key == 'D' || key == 'C' || key == 'R') letter = key;
    else if (key == common::kKeyBackspace) letter = 0;
    else if (key == common::kKeyEsc) {
      ClearMessageRows();
      return false;
    } else if (key == common::kKeyEnter && letter != 0) {
      if (letter == 'C') return true;
      if (letter == 'D') DeleteProjectFile(directory, name);
      if (letter == 'R') RenameProjectFile(directory, name);
      return false;
    }
  }
}

// The refusals come first, then the question, then the deletion, so every way out before
// ShowWorking leaves the file as it was.
void DeleteProjectFile(const std::string& directory, const std::string& name) {
  // A read-only file (the host's read-only attribute) is never deleted.
  if (machine::FileIsReadOnly(ProjectFilePath(directory, name))) {
    common::Beep();
    ShowOutcome("THE FILE IS READ-ONLY - DELETE OPERATION ABORTED");
    return;
  }
  if (RefusedAsInUse(ProjectFilePath(directory, name), "DELETE")) return;
  const std::string question =
      IsCurrentProject(directory, name)
          ? std::string("DO YOU REALLY WANT TO DELETE THE CURRENT PROJECT FILE (Y/N)? ")
          : "ARE YOU SURE YOU WANT TO DELETE THE " + name + " PROJECT FILE? (Y/N) ";
  if (PromptYesNo(question) == 'N') {
    ShowOutcome("DELETE OPERATION ABORTED");
    return;
  }
  ShowWorking("DELETING ...");
  const std::string file = ProjectFilePath(directory, name);
  // A file that no longer exists skips the deletion and is reported as completed, since the result
  // is the one asked for.
  if (common::FileExists(file) != 0 && common::DeleteDiskFile(file) != 0) {
    ShowOutcome("COULD NOT DELETE THE FILE - DELETE OPERATION ABORTED");
    return;
  }
  ShowOutcome("DELETE OPERATION COMPLETED");
}

// Returns zero or the error code of the first step that failed. The lambda fills the temporary
// file that ReplaceFileWhole names, and its return value tells that function whether the content
// is complete. Whole project records are copied first, then any bytes left over.
int CopyFileContents(std::string_view source, std::string_view destination) {
  return machine::ReplaceFileWhole(destination, [source](const std::string& temporary) {
    machine::RecordFile from;
    int error = machine::TryOpenExistingRecordFile(source, project::kProjectRecordLength, from);
    if (error != 0) return error;
    const int64_t length = machine::FileLength(from);
    const int64_t records = length / project::kProjectRecordLength;
    machine::RecordFile to;
    error = machine::TryOpenRecordFile(temporary, project::kProjectRecordLength, to);
    std::vector<uint8_t> record(project::kProjectRecordLength);
    // Record numbers start at 1. The test of error in the loop condition also covers a failed open
    // of the temporary file, in which case no record is read.
    for (int64_t number = 1; number <= records && error == 0; ++number) {
      error = machine::TryReadRecord(from, static_cast<int32_t>(number), record);
      if (error == 0) error = machine::TryWriteRecord(to, static_cast<int32_t>(number), record);
    }
    machine::CloseRecordFile(from);
    // The source is surely open at this point, but the temporary file may have failed to open, so
    // its descriptor is tested before it is closed.
    if (to.fd >= 0) machine::CloseRecordFile(to);
    // Ends here after an error or when the length is an exact multiple of the record length; only
    // a remainder needs the second pass.
    if (error != 0 || length == records * project::kProjectRecordLength) return error;
    // The bytes of a last partial record (an old-layout file of 9720 bytes
    // has one), copied one by one so that the copy keeps the exact length.
    error = machine::TryOpenExistingRecordFile(source, 1, from);
    if (error != 0) return error;
    // Both files are opened again with a record length of 1, so that a record number is a byte
    // position. This relies on the open keeping what the first pass wrote to the temporary file.
    error = machine::TryOpenRecordFile(temporary, 1, to);
    std::vector<uint8_t> byte(1);
    // The whole records fill positions 1 to records x length, so the first byte left over is one
    // further on.
    for (int64_t position = records * project::kProjectRecordLength + 1; position <= length && error == 0;
         ++position) {
      error = machine::TryReadRecord(from, static_cast<int32_t>(position), byte);
      if (error == 0) error = machine::TryWriteRecord(to, static_cast<int32_t>(position), byte);
    }
    machine::CloseRecordFile(from);
    if (to.fd >= 0) machine::CloseRecordFile(to);
    return error;
  });
}

// The checks run from cheap to final: name, same file, read-only, in use, consent, disk space. The
// destination is not written before all of them have passed.
void CopyProjectFile(const std::string& directory, const std::string& name) {
  const std::string destination =
      EnterDriveDirectory("ENTER DRIVE, DIRECTORY AND FILE NAME:", "PRESS Esc TO ABORT COPY OPERATION", true);
  if (destination == project::kEntryEscape) {
    ClearMessageRows();
    return;
  }
  if (destination.empty()) {
    ShowOutcome("MUST ENTER A FILE NAME");
    return;
  }
  const std::string target_directory = project::DirectoryOf(destination);
  // A typed extension is cut off, because ProjectFilePath adds the project extension itself. If
  // only a directory was typed, nothing is left and the copy takes the name of the source.
  std::string target_name = project::CutExtension(destination.substr(target_directory.size()));
  if (target_name.empty()) target_name = name;
  // The name is tested again here because it was typed as part of a path, under the rule for
  // drives and directories and not the one for file names.
  if (static_cast<int>(target_name.size()) > kNameLength ||
      std::any_of(target_name.begin(), target_name.end(),
                  [](char c) { return project::RefusedCharacter(project::CharacterRule::kFileName, c); })) {
    common::Beep();
    ShowOutcome("INPUT OF '" + target_name + "' IS NOT A VALID FILE NAME");
    return;
  }
  const std::string source_file = ProjectFilePath(directory, name);
  const std::string target_file = ProjectFilePath(target_directory, target_name);
  // Comes before the question about overwriting; otherwise the source itself would be offered as
  // an existing file to write over.
  if (SameFile(source_file, target_file)) {
    ShowOutcome("CANNOT COPY OVER ITSELF");
    return;
  }
  if (machine::FileIsReadOnly(target_file)) {
    common::Beep();
    ShowOutcome("THE DESTINATION FILE IS READ-ONLY - COPY OPERATION ABORTED");
    return;
  }
  if (RefusedAsInUse(target_file, "COPY")) return;
  char answer = 'Y';
  // The current project has its own, stronger question, which takes the place of the general one
  // about an existing file, so the user is asked at most once.
  if (IsCurrentProject(target_directory, target_name)) {
    answer = PromptYesNo("DO YOU REALLY WANT TO COPY OVER THE CURRENT PROJECT FILE (Y/N)? ");
  } else if (common::FileExists(target_file) != 0) {
    ClearMessageRows();
    PrintAt(common::kTitleColour, kMessageRow, kMessageColumn, "FILE ALREADY EXISTS:");
    // The label has 20 characters, so column 4 + 21 = 25 leaves one blank after it. A path of more
    // than 55 characters is cut at the frame.
    ShowText(3, kMessageRow, kMessageColumn + 21, target_file);
    answer = project::PromptKey(1, kPromptRow, kMessageColumn, "DO YOU WANT TO WRITE OVER IT (Y/N)? ", true);
  }
  if (answer == 'N') {
    ShowOutcome("COPY OPERATION ABORTED");
    return;
  }
  // The copy is written whole beside the destination before it replaces it,
  // so the destination drive must hold the whole source.
  const int64_t length = machine::DosFileLength(source_file);
  const int32_t free_bytes = common::GetDiskFreeBytes(DriveNumberOf(target_file));
  // A negative figure for the free space is refused in the same way as too little space. The
  // length of an existing destination is not counted as free, since that file stays until it is
  // replaced.
  if (free_bytes < 0 || length > free_bytes) {
    common::Beep();
    ShowOutcome("THERE IS INSUFFICIENT DISK SPACE ON DRIVE " + target_file.substr(0, 1) + " FOR THE COPY");
    return;
  }
  ShowWorking("COPYING ...");
  const int error = CopyFileContents(source_file, target_file);
  if (error == machine::kPermissionDenied || error == machine::kPathFileAccessError) {
    // A source that may not be read, a destination directory that takes no
    // new file, or a directory in the destination's place: reported, and
    // nothing has changed.
    common::Beep();
    ShowOutcome("ACCESS DENIED - COPY OPERATION ABORTED");
    return;
  }
  // Errors other than the two access errors above are not turned into a message here but passed on
  // as run-time errors.
  if (error != 0) machine::RaiseRunTimeError(error);
  ShowOutcome("COPY OPERATION COMPLETED");
}

void RenameProjectFile(const std::string& directory, const std::string& name) {
  if (RefusedAsInUse(ProjectFilePath(directory, name), "RENAME")) return;
  // Found out before the rename, while the file still stands under the name that ProjectPath
  // holds. The result is needed twice: for the question and for updating the chain block.
  const bool current = IsCurrentProject(directory, name);
  if (current && PromptYesNo("DO YOU REALLY WANT TO RENAME THE CURRENT PROJECT FILE (Y/N)? ") == 'N') {
    ShowOutcome("RENAME OPERATION ABORTED");
    return;
  }
  const std::string new_name = EnterNewFileName();
  if (new_name == project::kEntryEscape) {
    ClearMessageRows();
    return;
  }
  const std::string new_file = ProjectFilePath(directory, new_name);
  // An existing file is not replaced, and there is no question about it. Typing the file's present
  // name again ends here too.
  if (common::FileExists(new_file) != 0) {
    ShowOutcome("CANNOT USE AN EXISTING FILE NAME");
    return;
  }
  ShowWorking("RENAMING ...");
  if (machine::RenameFile(ProjectFilePath(directory, name), new_file) != machine::kDosOk) {
    ShowOutcome("COULD NOT RENAME THE FILE - RENAME OPERATION ABORTED");
    return;
  }
  if (current) {
    // The new name for ProjectPath and ProjectFileName; the flag stays.
    menu::ChainBlock& chain = menu::Chain();
    // The flag is saved and put back around SetProjectMembers, so its value is the same afterwards
    // whatever that call does to it.
    const int16_t flag = chain.ChangeProjectFlag;
    // The path is passed without its extension, the form in which IsCurrentProject and
    // LeaveUtility expect to find ProjectPath. Without this step they would go on looking for the
    // old name.
    project::SetProjectMembers(directory + new_name);
    chain.ChangeProjectFlag = flag;
  }
  ShowOutcome("RENAME OPERATION COMPLETED");
}

void FileUtilityMain() {
  menu::ChainBlock& chain = menu::Chain();
  // Set before the loop because DrawListScreen prints it in the top row.
  chain.ProductWord.set(project::kProductWord);
  std::string list_path = StartingListPath();
  for (;;) {
    DrawListScreen(list_path);
    const ListOutcome outcome = ListProjectFiles(list_path);
    // LeaveUtility does not return, so no break is needed and this is the only way out of the
    // loop.
    if (outcome.choice == ListChoice::kLeave) LeaveUtility();
    if (outcome.choice == ListChoice::kChangeDrive) {
      const std::string path =
          EnterDriveDirectory("ENTER DRIVE AND DIRECTORY:", "PRESS Esc TO KEEP SAME DRIVE", false);
      // Esc and an empty entry both keep the present list path. A new path already ends in a
      // backslash, so the pattern can follow directly.
      if (path != project::kEntryEscape && !path.empty()) {
        list_path = path + "*" + std::string(project::kProjectExtension);
      }
      continue;
    }
    const std::string directory = project::DirectoryOf(list_path);
    // Whatever was chosen, the loop starts again with a fresh list, which shows the effect of a
    // deletion, copy or rename.
    if (ChooseFileAction(directory, outcome.name)) CopyProjectFile(directory, outcome.name);
  }
}

}  // namespace fileutil
