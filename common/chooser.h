// The curve-database chooser: lists the files of an extension found on the
// program, data and project drives and directories in "FILES.TMP", writes the
// help file that lists them (one pick entry per file), shows it in the help
// viewer, deletes "FILES.TMP" and returns the chosen base name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace common {

// caption: the title of the list ("CURVE DATABASE:"); extension: "CRV";
// list_file: the help file written ("VANTOMNF.HLP", in the current
// directory).  Returns the chosen base name, or "" when the user left with Esc
// or no file was found.  KeyCode is 1 afterwards when nothing was chosen,
// else 0.
std::string ChooseCurveDatabaseFile(std::string_view caption, std::string_view extension,
                                    std::string_view list_file);

// The chooser as the field editor calls it (caption "CURVE DATABASE:", list
// file "VANTOMNF.HLP"); host programs install it with InstallFileChooser.
std::string ChooseFileForField(std::string_view extension);

// The directories searched, as DOS paths ending in a backslash, without
// repeats: program, data, project, then the current directory (where a new
// curve database is created and where the slot readers look first).
std::vector<std::string> ChooserDirectories();

// Writes `lines`, each ended by CR LF, as the whole new contents of the text
// file (a help or list file), replacing it in one step: 0, or the run-time
// error number with the file as it was.
int ReplaceTextFile(std::string_view dos_path, const std::vector<std::string>& lines);

}  // namespace common
