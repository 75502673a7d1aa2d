// The project file utility (KESTRAF): lists the project files of a drive and
// directory with a description of each, deletes, copies and renames the one
// picked, and hands control back to the master menu, or to project selection
// when the current project file is gone.  Rests on the project file picker
// and path checks (project/file_picker.h), the chain block and the machine
// layer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fileutil {

// The main procedure; never returns (it hands control on).
[[noreturn]] void FileUtilityMain();

// The list of one path ("D:\JOBS\*.KPJ") and the user's choice.
enum class ListChoice { kSelected, kChangeDrive, kLeave };
struct ListOutcome {
  ListChoice choice = ListChoice::kLeave;
  std::string name;  // the selected file's name without extension
};
ListOutcome ListProjectFiles(const std::string& list_path);

// Reads a drive and directory (with_file_name: optionally followed by a file
// name) on row 20 under `prompt`, with `escape_text` on row 22.  Returns the
// completed path ("D:\BACKUP\" or "D:\BACKUP\NAME"), "" for an empty entry,
// or "%" for Esc.  A drive or directory that is not there is reported and
// asked for again.
std::string EnterDriveDirectory(std::string_view prompt, std::string_view escape_text, bool with_file_name);
// Reads a new file name of at most 8 characters on row 20; "%" for Esc.
std::string EnterNewFileName();
// Shows a question on row 20 and returns 'Y' or 'N' (letters only).
char PromptYesNo(std::string_view question);
void ShowUtilityHelp();

// The action prompt for the selected file: runs a delete or a rename itself
// and returns true when a copy was chosen.
bool ChooseFileAction(const std::string& directory, const std::string& name);
void DeleteProjectFile(const std::string& directory, const std::string& name);
void CopyProjectFile(const std::string& directory, const std::string& name);
void RenameProjectFile(const std::string& directory, const std::string& name);

// True when the file names the current project (ProjectPath + ".KPJ"),
// compared as the file system resolves both.
bool IsCurrentProject(const std::string& directory, const std::string& name);

// Copies a file byte for byte (whole 1859-byte records, then the bytes of a
// last partial record) into `destination`, which is replaced only when the
// copy is complete.  Returns 0 or a run-time error number.
int CopyFileContents(std::string_view source, std::string_view destination);

}  // namespace fileutil
