// The configuration of the start command: one INI file (drives, ports, firm
// lines, installation options, display) with the defaults that make a fresh
// installation work, and the command-line overrides applied on top of it.
// Reading refuses a file that maps a drive to a missing directory or names an
// unknown section or key, naming the file and line.  WriteInstallOptions lets
// the master menu keep its installation options in the same file.
//
// Rests on inih for the file syntax and the machine layer's code page 437
// table; no SDL, no machine memory (the master menu links this module too).
// Firm lines are kept in CP437, the character set the reports print.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace start {

// Where a printer or serial port goes.
enum class PortTargetKind { kNone, kDevice, kCommand, kFile };
struct PortSetting {
  PortTargetKind kind = PortTargetKind::kNone;
  std::string target;  // device path, shell command or file path
};

// The [install] section: what the master menu's installation options edit.
struct InstallOptions {
  int monitor = 4;                    // monitor type 1-5
  char program_drive = 'K';           // drive letter of the program files
  std::string program_directory = "\\";  // DOS directory on it, ends with "\"
  std::array<int, 10> foreground = {15, 14, 11, 10, 15, 7, 15, 15, 15, 15};
  std::array<int, 10> background = {1, 1, 1, 1, 4, 1, 1, 1, 1, 1};
};

enum class DisplayMode { kSdl, kHeadless };

struct Configuration {
  std::string path;  // the file read ("" when none was found)
  // Host directory of each drive A-Z ("" = not mapped), absolute.
  std::array<std::string, 26> drives;
  std::array<PortSetting, 3> lpt;
  std::array<PortSetting, 4> com;
  int port_timeout_seconds = 30;  // no progress for this long: Device Timeout
  std::array<std::string, 5> firm_lines;  // line1 is the launch marker
  InstallOptions install;
  DisplayMode display = DisplayMode::kSdl;
};

// The outcome of reading: an error message (file and line) or nothing.
struct ConfigError {
  std::string message;
};

// The defaults: C = start_directory, the program drive = program_directory,
// LPT1 = "lp -o raw" when lp is on the PATH, COMn = /dev/ttyS(n-1), a
// non-empty launch marker and four firm lines.
Configuration DefaultConfiguration(const std::string& start_directory,
                                   const std::string& program_directory);

// The configuration file to read: `explicit_path` when given, else
// ./kestra.ini, else $XDG_CONFIG_HOME/kestra/kestra.ini (or
// ~/.config/kestra/kestra.ini) when it exists; "" when none is there.
std::string FindConfigFile(const std::string& explicit_path);

// Where installation options are written when no file was found: the user's
// configuration file ($XDG_CONFIG_HOME/kestra/kestra.ini or ~/.config/...).
std::string UserConfigPath();

// Reads `path` over `config` (which holds the defaults).  Relative drive
// directories are taken relative to the file's own directory.  A drive whose
// directory is missing, an unknown section or key, or a bad value gives an
// error naming the file and line; a file that cannot be read gives an error
// naming the file.
std::optional<ConfigError> ReadConfigFile(const std::string& path, Configuration& config);

// Command-line overrides: "X=DIR" for a drive (relative to the working
// directory), "NAME=TARGET" for a port (LPT1-3, COM1-4; TARGET as in the file).
std::optional<ConfigError> ApplyDriveOption(std::string_view option, Configuration& config);
std::optional<ConfigError> ApplyPortOption(std::string_view option, Configuration& config);

// Parses a port target "device:PATH", "command:CMD", "file:PATH" or "" (not
// mapped); nullopt when it has none of these forms.
std::optional<PortSetting> ParsePortTarget(std::string_view text);

// Rewrites the [install] section of the file at `path` with `options`,
// keeping every other line (comments included) as it stands; keys of the
// section that are not written are kept too.  A missing file (and its
// directory) is created; a read-only file is left as it stands.  Returns ""
// on success, else what failed.
std::string WriteInstallOptions(const std::string& path, const InstallOptions& options);

}  // namespace start
