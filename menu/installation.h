// The installation options of the master menu (form 46): the monitor type
// (1 monochrome, 2 CGA, 3 EGA, 4 VGA, 5 Hercules; the display test proposes
// one), the program drive and directory, the colour scheme (element 0 of
// the foreground table: 3, 11 or 15) and the colour tables of the colour
// indexes.  Saved changes take effect at once and are written back to the
// configuration file of the start command, so that they last.
//
// Rests on the screen toolkit, the start command's configuration module
// (which holds no SDL) and the shared dialogs of menu_dialogs.h.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace menu {

constexpr int kInstallationForm = 49;

// The colour schemes, named by element 0 of the foreground table.
inline constexpr std::array<int, 3> kColourSchemes = {3, 11, 15};

// The values the screen edits.
struct InstallationValues {
  int monitor = 4;
  char program_drive = 'K';
  std::string program_directory = "\\";  // starts and ends with "\"
  std::array<int, 10> foreground{};
  std::array<int, 10> background{};
};

// A directory as the program directory is kept: upper case, with a leading
// and a trailing backslash ("kestra" -> "\KESTRA\", "" -> "\").
std::string NormalProgramDirectory(std::string_view directory);

// The screen.  last_colour_index: the highest colour index whose colours are
// edited (9); product_word: named in the screen's heading; scheme_count: the
// colour schemes offered (3); title, title_column: the title line and the
// column of the project file name on row 2.
void InstallationOptions(int last_colour_index, std::string_view product_word, int scheme_count,
                         std::string_view title, int title_column);

}  // namespace menu
