// The DOS file system of the machine: drive letters A-Z mapped to host
// directories (DosState in the shared memory), DOS paths resolved component by
// component without regard to case, 8.3 names, wildcards, the current drive
// and directory, free space and drive tests.  Results are DOS error codes
// (0 = success) where DOS returns them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace machine {

// DOS error codes.
constexpr int kDosOk = 0;
constexpr int kDosFileNotFound = 2;
constexpr int kDosPathNotFound = 3;
constexpr int kDosTooManyFiles = 4;
constexpr int kDosAccessDenied = 5;
constexpr int kDosInvalidDrive = 15;
constexpr int kDosNotSameDevice = 17;
constexpr int kDosNoMoreFiles = 18;
constexpr int kDosDriveNotReady = 21;

struct HostPath {
  int error = kDosOk;     // 0, or the DOS error code that stopped resolution
  std::string path;       // host path (the last component may not exist yet)
  bool exists = false;    // the whole path names an existing entry
  bool is_directory = false;
};

// Resolves a DOS path ("D:\JOBS\PLANT.KPJ", "PLANT.KPJ", "..\X") against the
// drive map and the current drive and directories.  Existing components are
// matched without regard to case; a missing last component is given the
// upper-case 8.3 form of its name.  ".." never climbs above a drive's root.
// "NAME.EXE" also matches the executable "name" (lower case, no extension).
// An unmapped drive gives kDosDriveNotReady; a missing directory component
// kDosPathNotFound.
HostPath ResolveDosPath(std::string_view dos_path);

// True when `text` can name a file by its base name, as the file-name fields
// take one ("C:PLANT", "TESTDB"): an optional drive letter and colon, then
// characters that a DOS name holds, without blanks or a point (the program
// adds the extension).  "" is valid (no name yet).
bool ValidDosBaseName(std::string_view text);

// Cuts a DOS file name to 8.3 and upper-cases it ("plant.kpjx" -> "PLANT.KPJ").
std::string DosShortName(std::string_view name);

// True when the DOS wildcard pattern ("*.KPJ", "PL?NT.*") matches the 8.3
// name, as DOS matches them (case-insensitive; "*" fills the rest of its part).
bool DosWildcardMatch(std::string_view pattern, std::string_view name);

int DeleteFile(std::string_view dos_path);                       // DOS code
int RenameFile(std::string_view from_path, std::string_view to_path);  // DOS code
int MakeDirectory(std::string_view dos_path);

// Directory search (one search at a time, as with DOS's transfer area).
// attributes: 0 normal files; 0x10 also directories.  The found name is the
// 8.3 upper-case name ("PLANT.KPJ").
int FindFirst(std::string_view pattern, int attributes, std::string& name);
int FindNext(std::string& name);

// Drives: number 0 = current, 1 = A; letter code 65 = A.
int CurrentDrive();                  // 0 = A
bool SetCurrentDrive(int drive);     // 0 = A; false when not mapped
bool DriveMapped(int letter_code);
bool DriveReady(int drive_number);
// Free bytes of a drive, clamped to 2147483647; -1 when invalid or not ready.
int64_t FreeBytes(int drive_number);
// Current directory of a drive (without drive and leading backslash).
int GetCurrentDirectory(int drive_number, std::string& directory);
int ChangeDirectory(std::string_view dos_path);

// Host directory mapped to a drive letter ("" when not mapped), and mapping
// (used by the start command and tests).
std::string DriveRoot(char letter);
void MapDrive(char letter, std::string_view host_directory);

}  // namespace machine
