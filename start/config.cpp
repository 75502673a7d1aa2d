// Reading and writing the start command's configuration file (see config.h).
// inih reports the line of the first error; the handler keeps the message of
// that first error so that the refusal names both.
#include "start/config.h"

#include <ini.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "machine/cp437.h"

namespace start {
namespace {

namespace fs = std::filesystem;

// stat follows symbolic links, so a link to a directory counts. A failing stat, for a missing path
// or one that cannot be reached, gives false like a plain file does.
bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// True when an executable named `name` is on the PATH.
bool OnPath(const char* name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string_view rest(path);
  while (true) {
    // Without a further colon, find gives npos and substr takes the whole rest, so the last entry
    // is tested before the loop ends.
    size_t colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    // An empty PATH entry ("/bin::/usr/bin", or a colon at either end) stands for the working
    // directory.
    if (dir.empty()) dir = ".";
    if (access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

std::string Lower(std::string_view text) {
  std::string result(text);
  // tolower is undefined for negative values, which a plain char above 127 can be, hence the step
  // through unsigned char.
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

std::string Trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  // Blank text must leave here: with first at npos the length worked out below would be
  // meaningless.
  if (first == std::string_view::npos) return "";
  size_t last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// Accepts a decimal number that fills the whole trimmed text: " 42 " gives 42, while "", "+4",
// "4x" and a number too large for int are refused. After a refusal `value` may have been changed
// ("4x" leaves 4 in it), so callers parse into a local variable first.
bool ParseInt(std::string_view text, int& value) {
  std::string trimmed = Trimmed(text);
  if (trimmed.empty()) return false;
  auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  return error == std::errc() && end == trimmed.data() + trimmed.size();
}

// "15,14,11,..." -> ten colour numbers 0-15.
bool ParseColourList(std::string_view text, std::array<int, 10>& colours) {
  // Filled aside and copied at the end, so a refused list leaves the caller's colours as they
  // were.
  std::array<int, 10> result{};
  size_t count = 0;
  while (true) {
    size_t comma = text.find(',');
    int value = 0;
    // The count is tested first, so an eleventh number is refused before it could be stored past
    // the end. An empty field, as in "1,,2" or after a trailing comma, fails in ParseInt.
    if (count == result.size() || !ParseInt(text.substr(0, comma), value) || value < 0 || value > 15)
      return false;
    result[count++] = value;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  // Reached with at most ten numbers; a shorter list is refused rather than filled up.
  if (count != result.size()) return false;
  colours = result;
  return true;
}

// A drive letter key "A".."Z" (either case) -> 0-25, else -1.
int DriveIndex(std::string_view key) {
  if (key.size() != 1 || !std::isalpha(static_cast<unsigned char>(key[0]))) return -1;
  return std::toupper(static_cast<unsigned char>(key[0])) - 'A';
}

// A port name "LPT1".."LPT3", "COM1".."COM4" -> its setting in `config`.
PortSetting* PortByName(std::string_view name, Configuration& config) {
  // The result points into `config`, so writing through it changes the setting in place; nullptr
  // means no such port.
  std::string lower = Lower(name);
  if (lower.size() != 4) return nullptr;
  // A fourth character that is no digit gives a number outside the ranges below, so it needs no
  // test of its own. "COM2" gives 2 and selects com[1].
  int number = lower[3] - '0';
  if (lower.starts_with("lpt") && number >= 1 && number <= 3) return &config.lpt[number - 1];
  if (lower.starts_with("com") && number >= 1 && number <= 4) return &config.com[number - 1];
  return nullptr;
}

// Maps a drive to a directory, which must exist; the stored path is absolute.
std::optional<std::string> MapDriveDirectory(int drive, const std::string& directory,
                                             const fs::path& base, Configuration& config) {
  fs::path path(directory);
  // An absolute directory ignores `base`. For keys of the file `base` is the file's own directory,
  // for the command line the working directory.
  if (path.is_relative()) path = base / path;
  // The path is tidied as text, without following links: "../data/" under "/srv/conf" becomes
  // "/srv/data/", and the next step drops the slash to give "/srv/data". The size test keeps the
  // root "/" itself.
  std::string text = path.lexically_normal().string();
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  // Tested before storing, so a refused directory leaves the drive's earlier mapping in place.
  if (!IsDirectory(text))
    return fmt::format("drive {}: directory \"{}\" does not exist", static_cast<char>('A' + drive), text);
  config.drives[drive] = text;
  return std::nullopt;
}

// Shared by ReadLine and HandleKey, which inih calls in turn with the same pointer. It borrows the
// configuration and the open stream; ReadConfigFile owns the closing of the stream.
struct ParseState {
  Configuration* config;
  fs::path base;
  FILE* file;
  int lines_read = 0;    // counted by the reader: the line inih is on
  int error_line = 0;    // line of first_error
  std::string first_error;
};

// The line reader for inih, counting lines so that the key handler knows
// where it is.  inih reads into a buffer of fixed size: a longer line would
// come in pieces and be taken for several lines, so it ends the reading with
// an error at its own line.
char* ReadLine(char* buffer, int size, void* user) {
  auto& state = *static_cast<ParseState*>(user);
  char* line = std::fgets(buffer, size, state.file);
  if (line == nullptr) return nullptr;
  // Counted before the length test, so that a line too long is reported under its own number.
  ++state.lines_read;
  const size_t length = std::strlen(line);
  // A full buffer without a newline at its end means that the line did not fit. With a buffer of
  // 200, fgets takes 199 characters, so 198 and the newline are the longest that pass, which is
  // the size - 2 in the message.
  if (length + 1 == static_cast<size_t>(size) && line[length - 1] != '\n' && !std::feof(state.file)) {
    if (state.first_error.empty()) {
      state.error_line = state.lines_read;
      state.first_error = fmt::format("the line is longer than {} characters", size - 2);
    }
    // To inih a null line is the end of the input, not an error, so ReadConfigFile has to look at
    // error_line afterwards.
    return nullptr;
  }
  return line;
}

// One key of the file; returns "" when accepted, else why not.
std::string AcceptKey(ParseState& state, std::string_view section, std::string_view key,
                      std::string_view value) {
  // Accepted values go straight into the configuration, so keys read before a refused one stay
  // applied when the reading fails.
  Configuration& config = *state.config;
  std::string sect = Lower(section);
  std::string name = Lower(key);
  std::string text = Trimmed(value);
  if (sect == "drives") {
    int drive = DriveIndex(name);
    if (drive < 0) return fmt::format("unknown key \"{}\" in [drives] (use a drive letter A-Z)", key);
    // A key with an empty value unmaps the drive, which is how a file switches off a default
    // mapping.
    if (text.empty()) {
      config.drives[drive].clear();
      return "";
    }
    auto error = MapDriveDirectory(drive, text, state.base, config);
    return error ? *error : "";
  }
  if (sect == "ports") {
    if (name == "timeout") {
      int seconds = 0;
      if (!ParseInt(text, seconds) || seconds < 1 || seconds > 3600) return "timeout must be 1-3600 seconds";
      config.port_timeout_seconds = seconds;
      return "";
    }
    PortSetting* port = PortByName(name, config);
    if (port == nullptr) return fmt::format("unknown key \"{}\" in [ports] (use LPT1-LPT3, COM1-COM4, timeout)", key);
    // Empty text parses as a setting of kind kNone, so "LPT1 =" takes away the default printer
    // command instead of being refused.
    auto target = ParsePortTarget(text);
    if (!target) return fmt::format("port {}: \"{}\" is not device:PATH, command:CMD or file:PATH", key, text);
    *port = *target;
    return "";
  }
  if (sect == "firm") {
    if (name.size() == 5 && name.starts_with("line") && name[4] >= '1' && name[4] <= '5') {
      if (name[4] == '1' && text.empty()) return "line1 (the launch marker) must not be empty";
      // The reports print the firm lines in the PC's character set.
      const std::optional<std::string> cp437 = machine::Cp437FromUtf8(text);
      if (!cp437) return fmt::format("{} \"{}\" holds a character that code page 437 lacks", name, text);
      // The digit was checked to be 1-5 above, so "line3" gives index 2 and the index stays within
      // the five lines.
      config.firm_lines[name[4] - '1'] = *cp437;
      return "";
    }
    return fmt::format("unknown key \"{}\" in [firm] (use line1-line5)", key);
  }
  if (sect == "install") {
    InstallOptions& install = config.install;
    if (name == "monitor") {
      int monitor = 0;
      if (!ParseInt(text, monitor) || monitor < 1 || monitor > 5) return "monitor must be 1-5";
      install.monitor = monitor;
    } else if (name == "program_drive") {
      int drive = DriveIndex(text);
      if (drive < 0) return "program_drive must be a drive letter A-Z";
      install.program_drive = static_cast<char>('A' + drive);
    } else if (name == "program_directory") {
      // The empty test must come first, since front() and back() need a character. A single
      // backslash passes as both start and end.
      if (text.empty() || text.front() != '\\' || text.back() != '\\')
        return "program_directory must start and end with \\";
      install.program_directory = text;
    } else if (name == "foreground" || name == "background") {
      auto& table = name == "foreground" ? install.foreground : install.background;
      if (!ParseColourList(text, table)) return fmt::format("{} must be ten colour numbers 0-15", name);
      if (name == "foreground" && table[0] != 3 && table[0] != 11 && table[0] != 15)
        return "the first foreground colour names the scheme and must be 3, 11 or 15";
    } else {
      return fmt::format("unknown key \"{}\" in [install]", key);
    }
    return "";
  }
  if (sect == "display") {
    if (name != "mode") return fmt::format("unknown key \"{}\" in [display]", key);
    // The value is compared as written, while section and key names are lowered first: "Mode =
    // sdl" is accepted, "mode = SDL" is not.
    if (text == "sdl") config.display = DisplayMode::kSdl;
    else if (text == "headless") config.display = DisplayMode::kHeadless;
    else return "mode must be sdl or headless";
    return "";
  }
  return fmt::format("unknown section [{}]", section);
}

// The handler inih calls for a key. inih expects nonzero for success and 0 for an error, the
// reverse of the empty string AcceptKey gives for success.
int HandleKey(void* user, const char* section, const char* key, const char* value) {
  auto& state = *static_cast<ParseState*>(user);
  std::string error = AcceptKey(state, section, key, value);
  if (error.empty()) return 1;
  // inih can go on to later lines after a refusal, so later messages must not replace the first
  // one.
  if (state.first_error.empty()) {
    state.first_error = error;
    state.error_line = state.lines_read;
  }
  return 0;
}

std::string HomeConfigDirectory() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A variable that is set but empty counts as not set.
  if (xdg != nullptr && *xdg != '\0') return xdg;
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "") + "/.config";
}

std::string FormatColours(const std::array<int, 10>& colours) {
  std::string text;
  for (size_t i = 0; i < colours.size(); ++i) text += (i ? "," : "") + std::to_string(colours[i]);
  return text;
}

// The section name of a line "[name]" (trimmed, lower case), or nullopt.
std::optional<std::string> SectionOf(std::string_view line) {
  std::string trimmed = Trimmed(line);
  if (trimmed.size() < 2 || trimmed.front() != '[') return std::nullopt;
  size_t close = trimmed.find(']');
  if (close == std::string::npos) return std::nullopt;
  return Lower(Trimmed(std::string_view(trimmed).substr(1, close - 1)));
}

// The key of a line "key = value" (lower case), or "" for other lines.
std::string KeyOf(std::string_view line) {
  std::string trimmed = Trimmed(line);
  // A commented-out "; monitor = 4" therefore counts as no key, and WriteInstallOptions leaves it
  // alone.
  if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') return "";
  // Both separators of the INI syntax are taken, whichever comes first, so "Monitor: 4" gives
  // "monitor".
  size_t separator = trimmed.find_first_of("=:");
  if (separator == std::string::npos) return "";
  return Lower(Trimmed(std::string_view(trimmed).substr(0, separator)));
}

}  // namespace

Configuration DefaultConfiguration(const std::string& start_directory,
                                   const std::string& program_directory) {
  Configuration config;
  config.drives[2] = start_directory;
  // The letter is turned into an index: the default 'K' gives 10. Were it 'C', this would replace
  // the line above, so the order decides which directory wins.
  config.drives[config.install.program_drive - 'A'] = program_directory;
  // Without lp the first printer port keeps the kind kNone, that is, not mapped.
  if (OnPath("lp")) config.lpt[0] = {PortTargetKind::kCommand, "lp -o raw"};
  for (int n = 0; n < 4; ++n) config.com[n] = {PortTargetKind::kDevice, fmt::format("/dev/ttyS{}", n)};
  config.firm_lines = {"KESTRA USER", "PROTECTION ENGINEERING", "STREET ADDRESS", "CITY",
                       "TELEPHONE"};
  return config;
}

std::string UserConfigPath() { return HomeConfigDirectory() + "/kestra/kestra.ini"; }

std::string FindConfigFile(const std::string& explicit_path) {
  // Returned without a test, so a wrong path given by the user ends in an error from
  // ReadConfigFile instead of a silent fall back to another file.
  if (!explicit_path.empty()) return explicit_path;
  if (access("kestra.ini", R_OK) == 0) return "kestra.ini";
  std::string user = UserConfigPath();
  if (access(user.c_str(), R_OK) == 0) return user;
  return "";
}

// The prefix must match exactly, in lower case and at the very start. A prefix with nothing behind
// it ("file:") is refused, while wholly empty text is a valid unmapped port.
std::optional<PortSetting> ParsePortTarget(std::string_view text) {
  if (text.empty()) return PortSetting{};
  struct Prefix {
    std::string_view word;
    PortTargetKind kind;
  };
  for (Prefix prefix : {Prefix{"device:", PortTargetKind::kDevice}, Prefix{"command:", PortTargetKind::kCommand},
                        Prefix{"file:", PortTargetKind::kFile}}) {
    if (text.starts_with(prefix.word)) {
      std::string target = Trimmed(text.substr(prefix.word.size()));
      if (target.empty()) return std::nullopt;
      return PortSetting{prefix.kind, target};
    }
  }
  return std::nullopt;
}

std::optional<ConfigError> ReadConfigFile(const std::string& path, Configuration& config) {
  FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr)
    return ConfigError{fmt::format("{}: cannot read the configuration file: {}", path, std::strerror(errno))};
  // The program drive's letter may move with [install]; a default mapping of
  // the old letter moves along unless the file maps the new one itself.
  const char old_drive = config.install.program_drive;
  const std::string program_root = config.drives[old_drive - 'A'];
  // Emptied before the reading so that an empty entry afterwards means that the file gave no
  // directory. Example: the default is K and the file sets program_drive to P. K then stays
  // unmapped, and P gets the saved directory unless [drives] maps P.
  config.drives[old_drive - 'A'].clear();
  // Made absolute first, because a bare "kestra.ini" has no parent path of its own; this way its
  // base is the working directory.
  ParseState state{&config, fs::absolute(fs::path(path)).parent_path(), file, 0, 0, ""};
  int line = ini_parse_stream(ReadLine, &state, HandleKey, &state);
  std::fclose(file);
  if (line == 0) line = state.error_line;  // a line too long ended the reading
  if (line != 0) {
    // inih names the first bad line; it is ours when a key was refused there.
    std::string why = state.error_line == line ? state.first_error : "syntax error";
    return ConfigError{fmt::format("{}:{}: {}", path, line, why)};
  }
  // Looked up after the reading, when program_drive holds the letter the file chose.
  std::string& new_root = config.drives[config.install.program_drive - 'A'];
  if (new_root.empty()) new_root = program_root;
  config.path = path;
  return std::nullopt;
}

std::optional<ConfigError> ApplyDriveOption(std::string_view option, Configuration& config) {
  size_t equals = option.find('=');
  // Without "=" the index is -1, so both kinds of malformed option end in the same message below.
  int drive = equals == std::string_view::npos ? -1 : DriveIndex(option.substr(0, equals));
  if (drive < 0) return ConfigError{fmt::format("--drive {}: expected X=DIRECTORY", option)};
  auto error = MapDriveDirectory(drive, std::string(option.substr(equals + 1)), fs::current_path(), config);
  if (error) return ConfigError{"--drive: " + *error};
  return std::nullopt;
}

std::optional<ConfigError> ApplyPortOption(std::string_view option, Configuration& config) {
  // Split at the first "=", so the target may hold more of them: "LPT1=command:lp -o media=a4"
  // keeps "media=a4" in the command.
  size_t equals = option.find('=');
  PortSetting* port = equals == std::string_view::npos ? nullptr : PortByName(option.substr(0, equals), config);
  if (port == nullptr) return ConfigError{fmt::format("--port {}: expected LPT1-3 or COM1-4 = TARGET", option)};
  auto target = ParsePortTarget(option.substr(equals + 1));
  if (!target)
    return ConfigError{fmt::format("--port {}: the target is not device:PATH, command:CMD or file:PATH", option)};
  *port = *target;
  return std::nullopt;
}

namespace {

// A configuration file without write permission (binding root too, as the
// suite's read-only files do) is the user's protection: it is not replaced.
bool ConfigFileProtected(const std::string& path) {
  struct stat info;
  // A file that does not exist yet is not protected, so that WriteInstallOptions can create it.
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // The mode bits are tested as well as access because root passes access even on a file of mode
  // 0444. access in turn catches a file that is writable for its owner but not for this user.
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path.c_str(), W_OK) != 0;
}

}  // namespace

std::string WriteInstallOptions(const std::string& path, const InstallOptions& options) {
  if (ConfigFileProtected(path)) return fmt::format("{}: the configuration file is read-only", path);
  // Keys the section lacks are added in this order. The names must be in lower case, since KeyOf
  // lowers what it compares with them.
  const std::vector<std::pair<std::string, std::string>> values = {
      {"monitor", std::to_string(options.monitor)},
      {"program_drive", std::string(1, options.program_drive)},
      {"program_directory", options.program_directory},
      {"foreground", FormatColours(options.foreground)},
      {"background", FormatColours(options.background)},
  };
  std::vector<std::string> lines;
  {
    // The block closes the file before it is replaced. A file that cannot be opened gives no
    // lines, and the result then holds just a new [install] section.
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  // Replace the keys in the [install] section; add the ones it lacks (or the
  // whole section) after its last key.
  std::vector<bool> written(values.size(), false);
  std::optional<size_t> section_end;  // index after the section's last line
  bool inside = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (auto section = SectionOf(lines[i])) {
      // Set anew at each header, so keys of the same name in other sections are not touched.
      inside = *section == "install";
      if (inside) section_end = i + 1;
      continue;
    }
    if (!inside) continue;
    std::string key = KeyOf(lines[i]);
    if (key.empty()) continue;
    // Moved on by keys but not by blank or comment lines, so added keys follow the last key
    // directly and not the gap before the next section.
    section_end = i + 1;
    // Each occurrence of a repeated key is rewritten; otherwise an old value further down would
    // win at the next reading.
    for (size_t v = 0; v < values.size(); ++v) {
      if (key == values[v].first) {
        lines[i] = values[v].first + " = " + values[v].second;
        written[v] = true;
      }
    }
  }
  std::vector<std::string> missing;
  for (size_t v = 0; v < values.size(); ++v)
    if (!written[v]) missing.push_back(values[v].first + " = " + values[v].second);
  if (!section_end) {
    // Sets the new section off with a blank line, unless the file is empty or ends in one already.
    if (!lines.empty() && !Trimmed(lines.back()).empty()) lines.push_back("");
    lines.push_back("[install]");
    section_end = lines.size();
  }
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*section_end), missing.begin(), missing.end());

  std::error_code ignored;
  fs::path target(path);
  // The error is not looked at here: if the directory cannot be made, opening the temporary file
  // fails and is reported below.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ignored);
  // Written beside the file and renamed over it, so a failure leaves the old
  // file whole.
  std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    for (const std::string& line : lines) out << line << '\n';
    // Pushes the buffered text out before the test, so that a full disk shows up now and not
    // unnoticed when the stream closes.
    out.flush();
    if (!out) {
      std::remove(temporary.c_str());
      return fmt::format("{}: cannot write the configuration file", path);
    }
  }
  // The stream is closed by now, so the new file is complete. It lies in the same directory, which
  // lets rename replace the old file in one step.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    // Taken before std::remove, which can overwrite errno.
    std::string why = std::strerror(errno);
    std::remove(temporary.c_str());
    return fmt::format("{}: cannot replace the configuration file: {}", path, why);
  }
  return "";
}

}  // namespace start
