// The old project layout and its conversion into the project file of
// project_file.h.
//
// An old project is a file of exactly 9720 bytes: 60 records of 162 bytes,
// numbered from 1.  Integers are 16-bit little-endian, reals 4-byte IEEE
// singles, texts blank-padded.  Its devices are not stored in the drawings:
// a drawing names each device by its record number in the old device library
// "VANTO.LIB", a file of 720-byte records laid out as the device records of a
// curve database (curvedb/curve_file.h), addressed directly by that number.
//
// Record 1, general data:
//   0 char[20] project date          84 char[20] client name
//  20 char[20] project location     104 char[20] client address
//  40 int16    drawings (0-24)      124 char[20] client city
//  42 char[20] project name         144 char[18] client phone
//  62 char[20] project designer
//  82 int16    reserved
// Records 2-25, drawing n in record n + 1 (the first `drawings` are used):
//   0 char[13] drawing title          42 single x 10 first setting per slot
//  13 byte     reserved               82 int16 x 10  first option per slot
//  14 int16    grid density (0-3)    102 single      minimum current (A)
//  16 int16    current multiplier    106 single      maximum current (A)
//  18 single   drawing voltage       110 single      minimum time (s)
//  22 int16 x 10 library record per  114 single      maximum time (s)
//              slot (0 = empty)      118 44 bytes    reserved
// Records 26-55, the cover page: two lines of 76 characters each (offsets 0
// and 76), cover lines 1-60 in order; bytes 152-161 reserved.
// Records 56-60: reserved.
//
// A file of that length is taken as old-layout only when its texts hold
// displayable characters (codes 32-126 and 128-254) and the numbers of its
// used drawings are in range; any other 9720-byte file is "not old-layout".
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "project/project_file.h"

namespace project {

constexpr int kOldRecordLength = 162;
constexpr int kOldRecordCount = 60;
constexpr int64_t kOldProjectLength = int64_t{kOldRecordLength} * kOldRecordCount;  // 9720
constexpr int kOldFirstDrawingRecord = 2;
constexpr int kOldFirstCoverRecord = 26;
constexpr int kOldCoverLines = 60;
constexpr std::string_view kOldDeviceLibrary = "VANTO.LIB";
constexpr int kOldLibraryRecordLength = 720;
// The curve database that converted slots name (the old library's base name).
constexpr std::string_view kConvertedCurveDatabase = "VANTO";

struct OldGeneralRecord {
  char ProjectDate[20];
  char ProjectLocation[20];
  int16_t DrawingCount = 0;
  char ProjectName[20];
  char ProjectDesigner[20];
  int16_t Reserved82 = 0;
  char ClientName[20];
  char ClientAddress[20];
  char ClientCity[20];
  char ClientPhone[18];
};

struct OldDrawingRecord {
  char DrawingTitle[13];
  uint8_t Reserved13 = 0;
  int16_t GridDensity = 0;
  int16_t CurrentMultiplier = 0;
  float DrawingVoltage = 0;
  int16_t LibraryRecord[kSlotCount];
  float Setting[kSlotCount];
  int16_t Option[kSlotCount];
  float MinCurrent = 0;
  float MaxCurrent = 0;
  float MinTime = 0;
  float MaxTime = 0;
  uint8_t Reserved118[44];
};

OldGeneralRecord DecodeOldGeneralRecord(std::span<const uint8_t, kOldRecordLength> bytes);
void EncodeOldGeneralRecord(const OldGeneralRecord& record, std::span<uint8_t, kOldRecordLength> bytes);
OldDrawingRecord DecodeOldDrawingRecord(std::span<const uint8_t, kOldRecordLength> bytes);
void EncodeOldDrawingRecord(const OldDrawingRecord& record, std::span<uint8_t, kOldRecordLength> bytes);

// What a project file's length and contents say about it.
enum class ProjectLayout {
  kMissing,      // no such file
  kCurrent,      // a whole number of 1859-byte records, at least 4
  kOld,          // 9720 bytes that pass the old layout's checks
  kNotOld,       // 9720 bytes that do not
  kWrongLength,  // any other length
  kUnreadable,   // there, but cannot be opened or read (protected, I/O error, a directory)
};

// The layout of a project file ("D:\JOBS\PLANT.KPJ").  Reads the file; one
// that cannot be read is kUnreadable (never a run-time error).
ProjectLayout ExamineProjectFile(std::string_view file_path);
// True when 9720 bytes are an old project (the checks above).
bool IsOldProjectImage(std::span<const uint8_t> image);
// True when a file length is that of a project of the current layout.
bool IsCurrentProjectLength(int64_t length);

// The device data a converted slot takes from the old library: model, type,
// melting and clearing I2t and the second rating value.
struct LibraryDevice {
  char Model[14];
  int16_t DeviceType = 0;
  float MeltI2t = 0;
  float ClearI2t = 0;
  float FuseRating = 0;
};
// Looks a library record up; nullopt when the library or the record is not
// there.
using LibraryLookup = std::function<std::optional<LibraryDevice>(int record_number)>;

// The current-layout image (records 1-4 and one drawing record for each used
// old drawing) of an old project image that IsOldProjectImage accepts.  The
// general record gets FormatMarker 100, DefaultCurveDatabase "VANTO" and the
// given project directory ("D:\JOBS\"); each used slot names the curve
// database "VANTO" with the old record number and takes the library data
// (left blank and zero when the lookup finds nothing).
std::vector<uint8_t> ConvertOldProjectImage(std::span<const uint8_t> old_image,
                                            std::string_view project_directory,
                                            const LibraryLookup& library);

enum class ConversionResult {
  kUnchanged,    // already of the current layout
  kConverted,    // an old project, now of the current layout
  kMissing,      // no project file
  kWrongLength,  // reported, file not changed
  kNotOld,       // reported, file not changed
  kUnreadable,   // reported, file not changed
  kReadOnly,     // an old project that may not be rewritten: reported, file not changed
};

// Brings the project ProjectPath ("D:\JOBS\PLANT", no extension) up to the
// current layout.  A current-layout file is left unchanged; an old project is
// rewritten through a temporary file (machine::ReplaceFileWhole), so that a failure
// leaves the old file whole; the device library is looked for in the
// project's directory, then in the program and data directories.  A
// read-only file (or directory) is reported as kReadOnly; any other failure
// to write raises its run-time error after the old file has been kept.
ConversionResult ConvertOldProject(std::string_view project_path);

}  // namespace project
