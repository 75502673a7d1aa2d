// The DOS file system: drive letters mapped to host directories, DOS paths
// resolved to host paths one component at a time, 8.3 names and wildcards,
// the current drive and directories, directory search, free space.
//
// Rests on the drive map and the DOS state of the shared machine memory (so
// the current drive and directories survive a hand-over, as DOS keeps them)
// and on POSIX directory and stat calls.  Resolution never leaves a drive's
// root: ".." stops at the root, and a component that is a symbolic link is
// followed only when its target lies inside the same root.
#include "machine/dosfs.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "machine/errors.h"
#include "machine/files.h"
#include "machine/files_internal.h"
#include "machine/memory.h"
#include "machine/syscalls.h"

namespace machine {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperText(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = Upper(c);
  return result;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

// Characters DOS refuses in a file name (wildcards included: they only
// belong in search patterns).
bool ValidNameCharacter(char c) {
  unsigned char code = static_cast<unsigned char>(c);
  if (code < 32) return false;
  return std::strchr("\"*+,/:;<=>?[\\]|", c) == nullptr;
}

bool ValidDosName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), ValidNameCharacter);
}

}  // namespace

bool ValidDosBaseName(std::string_view text) {
  if (text.size() >= 2 && text[1] == ':') {
    if (Upper(text[0]) < 'A' || Upper(text[0]) > 'Z') return false;
    text.remove_prefix(2);
  }
  return std::all_of(text.begin(), text.end(), [](char c) { return c != ' ' && c != '.' && ValidNameCharacter(c); });
}

namespace {

// A DOS string ends at its first zero byte (callers pass "KESTRA.OPT\0").
std::string_view UpToZero(std::string_view text) {
  size_t zero = text.find('\0');
  return zero == std::string_view::npos ? text : text.substr(0, zero);
}

std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

int DriveIndexOf(std::string_view& path) {
  if (path.size() >= 2 && path[1] == ':') {
    char letter = Upper(path[0]);
    path.remove_prefix(2);
    if (letter < 'A' || letter > 'Z') return -1;
    return letter - 'A';
  }
  return Memory().dos.current_drive;
}

std::string RootOf(int drive) {
  if (drive < 0 || drive >= kDriveCount) return {};
  const char* root = Memory().dos.drive_root[drive];
  return std::string(root, strnlen(root, kHostPathBytes));
}

bool IsDirectory(const std::string& host_path) {
  struct stat info;
  return stat(host_path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The canonical host path of a directory or file, "" when it cannot be had.
std::string RealPath(const std::string& host_path) {
  char buffer[PATH_MAX];
  if (realpath(host_path.c_str(), buffer) == nullptr) return {};
  return buffer;
}

bool InsideRoot(const std::string& real_path, const std::string& real_root) {
  if (real_path == real_root) return true;
  std::string prefix = real_root == "/" ? real_root : real_root + "/";
  return real_path.compare(0, prefix.size(), prefix) == 0;
}

// Names in a host directory, sorted so that lookups and searches repeat.
std::vector<std::string> DirectoryEntries(const std::string& host_directory) {
  std::vector<std::string> names;
  DIR* directory = Syscalls().opendir(host_directory.c_str());
  if (directory == nullptr) return names;
  while (dirent* entry = readdir(directory)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    names.push_back(std::move(name));
  }
  closedir(directory);
  std::sort(names.begin(), names.end());
  return names;
}

// The host entry of `directory` that the DOS name `component` names: the
// name itself without regard to case, else an entry whose 8.3 form is the
// component's, else (for "NAME.EXE" as the last component) the executable
// "name" without extension.  "" when none.
std::string MatchEntry(const std::string& directory, const std::string& component, bool last) {
  std::vector<std::string> names = DirectoryEntries(directory);
  for (const std::string& name : names)
    if (SameIgnoringCase(name, component)) return name;
  const std::string short_name = DosShortName(component);
  for (const std::string& name : names)
    if (name.front() != '.' && DosShortName(name) == short_name) return name;
  if (last && short_name.size() > 4 && short_name.ends_with(".EXE")) {
    std::string base = short_name.substr(0, short_name.size() - 4);
    for (const std::string& name : names)
      if (SameIgnoringCase(name, base) && name.find('.') == std::string::npos) return name;
  }
  return {};
}

// A resolved path: the host path and the DOS form (drive and the 8.3 names of
// its components) that the current directory keeps.
struct Resolution {
  HostPath host;
  int drive = 0;
  std::vector<std::string> dos_components;
};

// Resolves `dos_path`.  With `last_is_pattern` the last component is not
// looked up (a search pattern): the result names its directory.
Resolution Resolve(std::string_view dos_path, bool last_is_pattern, std::string* pattern) {
  Resolution result;
  std::string_view path = UpToZero(dos_path);
  result.drive = DriveIndexOf(path);
  std::string root = RootOf(result.drive);
  if (result.drive < 0) {
    result.host.error = kDosInvalidDrive;
    return result;
  }
  if (root.empty() || !IsDirectory(root)) {
    result.host.error = kDosDriveNotReady;
    return result;
  }
  std::vector<std::string> requested;
  if (path.empty() || (path.front() != '\\' && path.front() != '/')) {
    const char* current = Memory().dos.current_directory[result.drive];
    requested = SplitComponents(std::string_view(current, strnlen(current, kDosDirectoryBytes)));
  }
  for (std::string& part : SplitComponents(path)) requested.push_back(std::move(part));
  if (last_is_pattern) {
    // A path that ends in a separator searches its directory for "*.*".
    bool ends_in_separator = !path.empty() && (path.back() == '\\' || path.back() == '/');
    if (ends_in_separator || requested.empty() || requested.back() == "." || requested.back() == "..") {
      *pattern = "*.*";
    } else {
      *pattern = requested.back();
      requested.pop_back();
    }
  }

  // "." stays, ".." climbs but never above the root.
  std::vector<std::string> components;
  for (std::string& part : requested) {
    if (part == ".") continue;
    if (part == "..") {
      if (!components.empty()) components.pop_back();
      continue;
    }
    components.push_back(std::move(part));
  }

  const std::string real_root = RealPath(root);
  std::string host = root;
  result.host.exists = true;
  result.host.is_directory = true;
  for (size_t i = 0; i < components.size(); ++i) {
    const bool last = i + 1 == components.size();
    const std::string& component = components[i];
    if (!ValidDosName(component)) {
      result.host = HostPath{kDosPathNotFound, {}, false, false};
      return result;
    }
    std::string entry = MatchEntry(host, component, last);
    if (entry.empty()) {
      if (!last) {
        result.host = HostPath{kDosPathNotFound, {}, false, false};
        return result;
      }
      host += "/" + DosShortName(component);
      result.dos_components.push_back(DosShortName(component));
      result.host.exists = false;
      result.host.is_directory = false;
      break;
    }
    std::string next = host + "/" + entry;
    struct stat link_info;
    if (lstat(next.c_str(), &link_info) == 0 && S_ISLNK(link_info.st_mode)) {
      std::string target = RealPath(next);
      if (target.empty() || real_root.empty() || !InsideRoot(target, real_root)) {
        result.host = HostPath{kDosAccessDenied, {}, false, false};
        return result;
      }
    }
    bool directory = IsDirectory(next);
    if (!last && !directory) {
      result.host = HostPath{kDosPathNotFound, {}, false, false};
      return result;
    }
    host = std::move(next);
    result.dos_components.push_back(DosShortName(entry));
    result.host.is_directory = directory;
  }
  result.host.path = host;
  return result;
}

// Directory search state (one search at a time, as with DOS's transfer area).
struct Search {
  std::vector<std::string> names;
  size_t next = 0;
};
Search search;

}  // namespace

HostPath ResolveDosPath(std::string_view dos_path) { return Resolve(dos_path, false, nullptr).host; }

std::string DosShortName(std::string_view name) {
  // DOS cuts a name to 8 characters before the first dot and 3 after it; a
  // second dot ends the extension.
  size_t dot = name.find('.');
  std::string base = UpperText(name.substr(0, std::min<size_t>(dot, 8)));
  if (dot == std::string_view::npos) return base;
  std::string_view extension = name.substr(dot + 1);
  extension = extension.substr(0, std::min(extension.find('.'), size_t{3}));
  if (extension.empty()) return base;
  return base + "." + UpperText(extension);
}

namespace {

// The 11-character form of a name or pattern (8 + 3, blank-padded), with "*"
// turned into "?" up to the end of its part, as DOS compares them.
std::string PaddedForm(std::string_view text) {
  size_t dot = text.find('.');
  std::string_view parts[2] = {text.substr(0, dot),
                               dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1)};
  const size_t widths[2] = {8, 3};
  std::string form;
  for (int p = 0; p < 2; ++p) {
    std::string part;
    for (char c : parts[p]) {
      if (part.size() == widths[p] || c == '.') break;
      if (c == '*') {
        part.append(widths[p] - part.size(), '?');
        break;
      }
      part.push_back(Upper(c));
    }
    part.append(widths[p] - part.size(), ' ');
    form += part;
  }
  return form;
}

}  // namespace

bool DosWildcardMatch(std::string_view pattern, std::string_view name) {
  std::string wanted = PaddedForm(UpToZero(pattern));
  std::string have = PaddedForm(DosShortName(name));
  for (size_t i = 0; i < wanted.size(); ++i)
    if (wanted[i] != '?' && wanted[i] != have[i]) return false;
  return true;
}

int DeleteFile(std::string_view dos_path) {
  HostPath path = ResolveDosPath(dos_path);
  if (path.error != kDosOk) return path.error;
  if (!path.exists) return kDosFileNotFound;
  if (path.is_directory) return kDosAccessDenied;
  // DOS refuses to delete a read-only file.
  if (files_internal::HostFileReadOnly(path.path) || files_internal::HostDirectoryProtected(path.path)) {
    return kDosAccessDenied;
  }
  if (Syscalls().unlink(path.path.c_str()) != 0) return DosErrorFromErrno(errno);
  return kDosOk;
}

int RenameFile(std::string_view from_path, std::string_view to_path) {
  Resolution from = Resolve(from_path, false, nullptr);
  Resolution to = Resolve(to_path, false, nullptr);
  if (from.host.error != kDosOk) return from.host.error;
  if (!from.host.exists) return kDosFileNotFound;
  if (to.host.error != kDosOk) return to.host.error;
  if (from.drive != to.drive) return kDosNotSameDevice;
  if (to.host.exists) return kDosAccessDenied;
  if (files_internal::HostDirectoryProtected(from.host.path) || files_internal::HostDirectoryProtected(to.host.path)) {
    return kDosAccessDenied;
  }
  if (Syscalls().rename(from.host.path.c_str(), to.host.path.c_str()) != 0) return DosErrorFromErrno(errno);
  return kDosOk;
}

int MakeDirectory(std::string_view dos_path) {
  HostPath path = ResolveDosPath(dos_path);
  if (path.error != kDosOk) return path.error;
  if (path.exists) return kDosAccessDenied;
  if (Syscalls().mkdir(path.path.c_str(), 0777) != 0) return DosErrorFromErrno(errno);
  return kDosOk;
}

int FindFirst(std::string_view pattern, int attributes, std::string& name) {
  search = Search{};
  std::string wildcard;
  Resolution directory = Resolve(pattern, true, &wildcard);
  if (directory.host.error != kDosOk) return directory.host.error;
  if (!directory.host.exists || !directory.host.is_directory) return kDosPathNotFound;
  const std::string real_root = RealPath(RootOf(directory.drive));
  for (const std::string& entry : DirectoryEntries(directory.host.path)) {
    if (!ValidDosName(entry)) continue;
    std::string host = directory.host.path + "/" + entry;
    struct stat info;
    if (stat(host.c_str(), &info) != 0) continue;
    struct stat link_info;
    if (lstat(host.c_str(), &link_info) == 0 && S_ISLNK(link_info.st_mode) &&
        !InsideRoot(RealPath(host), real_root))
      continue;
    if (S_ISDIR(info.st_mode) ? (attributes & 0x10) == 0 : !S_ISREG(info.st_mode)) continue;
    if (DosWildcardMatch(wildcard, entry)) {
      search.names.push_back(DosShortName(entry));
    } else if (S_ISREG(info.st_mode) && (info.st_mode & S_IXUSR) != 0 && entry.find('.') == std::string::npos &&
               DosWildcardMatch(wildcard, entry + ".EXE")) {
      // An executable "name" is the program file NAME.EXE, as ResolveDosPath
      // resolves it, so a search for the program file finds it too.
      search.names.push_back(DosShortName(entry + ".EXE"));
    }
  }
  if (search.names.empty()) return kDosFileNotFound;
  std::sort(search.names.begin(), search.names.end());
  return FindNext(name);
}

int FindNext(std::string& name) {
  if (search.next >= search.names.size()) return kDosNoMoreFiles;
  name = search.names[search.next++];
  return kDosOk;
}

int CurrentDrive() { return Memory().dos.current_drive; }

bool SetCurrentDrive(int drive) {
  if (drive < 0 || drive >= kDriveCount || RootOf(drive).empty()) return false;
  Memory().dos.current_drive = static_cast<uint8_t>(drive);
  return true;
}

bool DriveMapped(int letter_code) {
  return letter_code >= 'A' && letter_code <= 'Z' && !RootOf(letter_code - 'A').empty();
}

namespace {

// Drive index for a drive number (0 = current, 1 = A); -1 when out of range.
int DriveIndexFromNumber(int drive_number) {
  if (drive_number == 0) return Memory().dos.current_drive;
  if (drive_number < 0 || drive_number > kDriveCount) return -1;
  return drive_number - 1;
}

}  // namespace

bool DriveReady(int drive_number) {
  std::string root = RootOf(DriveIndexFromNumber(drive_number));
  return !root.empty() && IsDirectory(root);
}

int64_t FreeBytes(int drive_number) {
  if (!DriveReady(drive_number)) return -1;
  struct statvfs info;
  if (Syscalls().statvfs(RootOf(DriveIndexFromNumber(drive_number)).c_str(), &info) != 0) return -1;
  const unsigned long long free_bytes =
      static_cast<unsigned long long>(info.f_bavail) * static_cast<unsigned long long>(info.f_frsize);
  return static_cast<int64_t>(std::min<unsigned long long>(free_bytes, 2147483647ULL));
}

int GetCurrentDirectory(int drive_number, std::string& directory) {
  int drive = DriveIndexFromNumber(drive_number);
  if (drive < 0 || RootOf(drive).empty()) return kDosInvalidDrive;
  const char* current = Memory().dos.current_directory[drive];
  directory.assign(current, strnlen(current, kDosDirectoryBytes));
  return kDosOk;
}

int ChangeDirectory(std::string_view dos_path) {
  Resolution target = Resolve(dos_path, false, nullptr);
  if (target.host.error != kDosOk) return target.host.error;
  if (!target.host.exists || !target.host.is_directory) return kDosPathNotFound;
  std::string joined;
  for (const std::string& part : target.dos_components) {
    if (!joined.empty()) joined += '\\';
    joined += part;
  }
  // DOS keeps at most 64 characters of current directory.
  if (joined.size() > 64) return kDosPathNotFound;
  char* current = Memory().dos.current_directory[target.drive];
  std::memset(current, 0, kDosDirectoryBytes);
  std::memcpy(current, joined.data(), joined.size());
  return kDosOk;
}

std::string DriveRoot(char letter) { return RootOf(Upper(letter) - 'A'); }

void MapDrive(char letter, std::string_view host_directory) {
  int drive = Upper(letter) - 'A';
  if (drive < 0 || drive >= kDriveCount) return;
  char* root = Memory().dos.drive_root[drive];
  std::memset(root, 0, kHostPathBytes);
  // A directory name too long for the map leaves the drive unmapped.
  if (host_directory.size() >= static_cast<size_t>(kHostPathBytes)) return;
  std::memcpy(root, host_directory.data(), host_directory.size());
  std::memset(Memory().dos.current_directory[drive], 0, kDosDirectoryBytes);
}

}  // namespace machine
