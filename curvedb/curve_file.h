// The curve database file ("NAME.CRV"): 720-byte records; records 1-3 the
// device index (1050 signed entries), records 4-1053 one device each.  The
// device record is held decoded in a plain struct and encoded and decoded
// explicitly, little-endian, at its fixed offsets.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "machine/files.h"

namespace curvedb {

constexpr int kCurveRecordLength = 720;
constexpr int kMaxDevices = 1050;
constexpr int kIndexRecords = 3;
constexpr int kIndexEntriesPerRecord = 350;
constexpr int kFirstDeviceRecord = 4;
constexpr int kCurvePoints = 20;
constexpr int kCurveBands = 3;  // 1 minimum melt, 2 total clear, 3 average melt

struct DeviceRecord {
  int16_t DeviceType = 1;      // 1-9 (DeviceType codes)
  char Model[14];              // catalogue number; the key drawings refer to
  uint8_t Reserved16[2];       // carried by whole-record copies only
  char Manufacturer[16];
  char Comment[34];
  float Voltage;               // rated volts
  uint8_t Reserved72[8];
  int16_t Rating;              // amperes (types 1-4)
  float MeltI2t;
  float ClearI2t;
  float Settings[15];          // Settings[0] is element 1
  int16_t Options[15];         // Options[0] is element 1
  char Text1[20];
  char Text2[20];
  char Text3[20];
  // CurveTime[p][b]: point p + 1, band b + 1; stored point-major.  A point
  // whose current and time are both 0 is empty.  The adjustable breaker
  // keeps six setting values in the band-3 currents of points 1-6, the
  // electronic breaker settings and calibration values in cells its form
  // lists; CurveCurrent[0][2] is read as a device's second rating value.
  float CurveTime[kCurvePoints][kCurveBands];
  float CurveCurrent[kCurvePoints][kCurveBands];
};

void EncodeDeviceRecord(const DeviceRecord& record, std::span<uint8_t, kCurveRecordLength> bytes);
DeviceRecord DecodeDeviceRecord(std::span<const uint8_t, kCurveRecordLength> bytes);

// Fills a record with the new-record defaults (type 1, "NOT DEFINED", 480 V,
// everything else zero or blank); Reserved16 is left as it was.
void InitDeviceRecord(DeviceRecord& record);

// The index in memory: positions 1-1050 (entry 0 unused).
struct DeviceIndex {
  std::array<int16_t, kMaxDevices + 1> entry{};
  int count = 0;  // devices listed: position of the first negative entry - 1
};

// The device type codes of DeviceRecord::DeviceType and the slots.
enum DeviceTypeCode : int {
  kFuse = 1,
  kFixedBreaker = 2,        // "NON ADJUST. CB"
  kAdjustableBreaker = 3,   // "ADJUSTABLE CB"
  kElectronicBreaker = 4,   // "ELECTRONIC CB"
  kOverloadRelay = 5,
  kTransformerDamage = 6,
  kCableDamage = 7,
  kMotorStarting = 8,
  kSpecialDevice = 9,
};

// Name of a device type code ("FUSE" ... "SPECIAL DEVICE"); "" outside 1-9.
std::string_view DeviceTypeName(int type);

// The RATING column value of a device (0 = shown as "N/A").
double ListRating(const DeviceRecord& record);
// The RATING column text: the value, or "N/A" for 0.
std::string ListRatingText(const DeviceRecord& record);

struct ConductorGauge {
  const char* gauge;
  int32_t circular_mils;
};
extern const std::array<ConductorGauge, 30> kConductorGauges;
// Area of a gauge name; 0 when the name is not in the table.
int32_t GaugeArea(std::string_view gauge);

// What opening found wrong with a database's index, the worst first.  A
// damaged database is read through the index as LoadIndex mends it in memory;
// it is never written.
enum class IndexDamage {
  kNone,
  kEmpty,     // the file holds no byte at all
  kShort,     // the file ends inside the index
  kZeroed,    // every entry is 0
  kInvalid,   // an entry that names no device record (0, out of range, or listed among the free ones)
  kRepeated,  // a record listed or freed more than once
  kPastEnd,   // a listed record lies past the end of the file
};
// The message text of a damage ("IS EMPTY", "HAS A DEVICE INDEX THAT IS CUT SHORT", ...).
std::string_view IndexDamageText(IndexDamage damage);

constexpr int kIndexBytes = kIndexRecords * kCurveRecordLength;

// An open database: the file, its index, and what opening found.
struct CurveDatabase {
  machine::RecordFile file;
  DeviceIndex index;
  std::string base_name;
  IndexDamage damage = IndexDamage::kNone;
  // The index records as the file holds them, to put back when writing the
  // index fails part-way.
  std::array<uint8_t, kIndexBytes> index_on_disk{};
};

// True when no change may be written: the file refused writing, or its
// index is damaged.
bool DatabaseReadOnly(const CurveDatabase& database);

// Writes a new database: index records with position 1 = 4 and position j =
// -(j + 3), and one default device at record 4.  The file is written beside
// its place and renamed in whole, so a failure (disk full) leaves no file.
// TryCreateCurveDatabase returns 0 or the run-time error number.
void CreateCurveDatabase(std::string_view dos_path);
int TryCreateCurveDatabase(std::string_view dos_path);
// Opens a database and loads its index (the count computed from it); a
// damaged index is reported in `damage`, not as an error.
CurveDatabase OpenCurveDatabase(std::string_view dos_path);
int TryOpenCurveDatabase(std::string_view dos_path, CurveDatabase& database);
// Closes the file.  Every change has written the index already (AddDevice,
// DeleteDevice), so leaving writes nothing.
void LeaveCurveDatabase(CurveDatabase& database);

DeviceRecord ReadDevice(const CurveDatabase& database, int record_number);
void WriteDevice(const CurveDatabase& database, int record_number, const DeviceRecord& record);
// 0 or the run-time error number (63 for a record number outside 4-1053); a
// failed write leaves the file as it was.
int TryReadDevice(const CurveDatabase& database, int record_number, DeviceRecord& record);
int TryWriteDevice(const CurveDatabase& database, int record_number, const DeviceRecord& record);

// LoadIndex takes any buffer (missing bytes read as zero) and always leaves a
// sound index: positions 1-1050 hold each record 4-1053 exactly once, the
// first `count` of them listed.  Entries that cannot be trusted (zero, out of
// range, repeated, listed past `last_record`, the file's last record) are
// dropped and the free records filled in; a sound index loads unchanged.  It
// returns the worst damage found (kEmpty for no bytes, kShort for fewer than
// 3 x 720).  StoreIndex needs 3 x 720 bytes.
IndexDamage LoadIndex(std::span<const uint8_t> three_records, DeviceIndex& index,
                      int last_record = kFirstDeviceRecord + kMaxDevices - 1);
void StoreIndex(const DeviceIndex& index, std::span<uint8_t> three_records);
// Writes the in-memory index to records 1-3.  0 or the run-time error number;
// on a failure the file's index is put back as it was.
int WriteIndex(CurveDatabase& database);

// Index maintenance.  Each writes the affected record and then the index, so
// that the file's index always matches its records; on a failure the index
// (in memory and on disk) is left as it was.
// TryAddDevice inserts a new device before `position` and gives its record
// number: 0, kIndexFull (1050 devices), kNoFreeRecord (every free record
// still holds a device, which an add never writes over) or the run-time error
// number of a failed write.
constexpr int kIndexFull = -1;
constexpr int kNoFreeRecord = -2;
int TryAddDevice(CurveDatabase& database, int position, int& record);
// TryDeleteDevice removes the device at `position` (its record gets the
// new-record defaults) and gives its record number; 0 or the run-time error
// number.  A position that lists no device changes nothing (record 0).
int TryDeleteDevice(CurveDatabase& database, int position, int& record);
// The same, with a failed write raised as a run-time error; AddDevice returns
// 0 when nothing was added, DeleteDevice 0 when the position lists no device.
int AddDevice(CurveDatabase& database, int position);
int DeleteDevice(CurveDatabase& database, int position);
// True when a record holds a device: anything but the new-record defaults
// (what a delete leaves) or zeros (a record never written).
bool HoldsDevice(const DeviceRecord& record);

}  // namespace curvedb
