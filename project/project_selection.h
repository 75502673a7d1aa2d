// Project selection (KESTRAP): asks for a project name, opens the project
// file or creates a new one (optionally from a template project), brings an
// old project up to the current layout, fills the project members of the
// chain block and hands control to the master menu.  Rests on the project
// file picker and path checks (file_picker.h), the old layout
// (old_project.h), the project members routine (project_members.h), the
// chain block and the machine layer.
#pragma once

#include <string>
#include <string_view>

namespace project {

inline constexpr std::string_view kProductWord = "KESTRA";
inline constexpr std::string_view kOwnProgramName = "KESTRAP";
inline constexpr std::string_view kMasterMenuProgram = "KESTRA1";
inline constexpr std::string_view kVersionNumber = "2.05";
inline constexpr std::string_view kSpaceProbeExtension = ".$$$";
// The free-space probe writes 60 records of 1859 bytes (111,540 bytes).
inline constexpr int kSpaceProbeRecords = 60;

// ProgramTitle + " SELECTIVE COORDINATION PROGRAM " (trailing blank kept).
std::string TitleLine();

// A typed name without the extension of its last component: scanning from
// the end, a "\" stops the scan and a "." before it cuts the name there
// ("D:\JOBS\PLANT.XYZ" -> "D:\JOBS\PLANT"; "D:\A.B\PLANT" stays).
std::string CutExtension(std::string_view name);

// The free-space probe: ProjectPath + ".$$$" written with 60 records of 1859
// bytes (each a 2-byte length 1857 and 1857 blanks), then closed and deleted.
// ok is false when any step failed; opened tells whether the file had been
// opened (the report then names disk space, else directory space); error is
// the run-time error number of the failed step (61 when the disk or its
// directory is full; any other number is no lack of space).
struct SpaceProbe {
  bool ok = false;
  bool opened = false;
  int error = 0;
};
SpaceProbe ProbeFreeSpace(std::string_view project_path);

// Writes a new project file ProjectPath + ".KPJ": record 1 and the cover
// records 2-4 from the template project file when one is given (copied
// unchanged), else a new general record (FormatMarker 200, the date text,
// the project's drive and directory) and blank cover records; record 5 is
// always a default drawing 1.  The file is written through a temporary file,
// so a failure leaves no partial project.  Returns 0 or the run-time error
// number of the failure.
int CreateProjectFile(std::string_view project_path, std::string_view template_file,
                      std::string_view date_text);

// The main loop of the program.  Never returns: it hands control to the
// master menu or ends the suite.
[[noreturn]] void ProjectSelectionMain();

// The fatal-error exit: an empty line, "KESTRAP:  ERROR " and the number,
// and the suite ends.
[[noreturn]] void ProjectSelectionFatalError(int number);

}  // namespace project
