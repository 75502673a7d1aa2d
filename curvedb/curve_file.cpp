// The curve database file: the device record codec, the device index and its
// maintenance, and creating, opening and leaving a database.  The device
// record's layout is written once (CodeDeviceRecord) and serves both
// directions through the record walkers of machine/byte_codec.h; the file is
// reached only through the record files of machine/files.h.
//
// The index is the one structure of the file whose damage could send later
// reads and writes astray, so LoadIndex mends it in memory on the way in and
// says what it found (see there); a sound index passes through unchanged.
// A damaged database is only read.  Every change writes its record and then
// the index at once, so the file's index follows every add and delete.
#include "curvedb/curve_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "machine/byte_codec.h"
#include "machine/errors.h"
#include "machine/text.h"

namespace curvedb {
namespace {

using machine::SetFixedText;

constexpr int kLastDeviceRecord = kFirstDeviceRecord + kMaxDevices - 1;  // 1053

// Curve tables: point p, band b (both from 0) at base + p * 12 + b * 4.
template <typename Codec, typename Table>
void CodeCurveTable(Codec& codec, size_t base, Table& table) {
  for (size_t p = 0; p < kCurvePoints; ++p) {
    for (size_t b = 0; b < kCurveBands; ++b) codec.Float32(base + p * 12 + b * 4, table[p][b]);
  }
}

template <typename Codec, typename Record>
void CodeDeviceRecord(Codec& codec, Record& record) {
  codec.Int16(0, record.DeviceType);
  codec.Field(2, record.Model);
  codec.Field(16, record.Reserved16);
  codec.Field(18, record.Manufacturer);
  codec.Field(34, record.Comment);
  codec.Float32(68, record.Voltage);
  codec.Field(72, record.Reserved72);
  codec.Int16(80, record.Rating);
  codec.Float32(82, record.MeltI2t);
  codec.Float32(86, record.ClearI2t);
  for (size_t k = 0; k < 15; ++k) {
    codec.Float32(90 + k * 4, record.Settings[k]);
    codec.Int16(150 + k * 2, record.Options[k]);
  }
  codec.Field(180, record.Text1);
  codec.Field(200, record.Text2);
  codec.Field(220, record.Text3);
  CodeCurveTable(codec, 240, record.CurveTime);
  CodeCurveTable(codec, 480, record.CurveCurrent);
}

bool IsDeviceRecordNumber(int record_number) {
  return record_number >= kFirstDeviceRecord && record_number <= kLastDeviceRecord;
}

// The base name of a DOS path: the last component without its extension.
std::string BaseNameOf(std::string_view dos_path) {
  size_t start = dos_path.find_last_of("\\:");
  std::string_view name = start == std::string_view::npos ? dos_path : dos_path.substr(start + 1);
  size_t dot = name.find('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

}  // namespace

void EncodeDeviceRecord(const DeviceRecord& record, std::span<uint8_t, kCurveRecordLength> bytes) {
  machine::RecordWriter writer{bytes};
  CodeDeviceRecord(writer, record);
}

DeviceRecord DecodeDeviceRecord(std::span<const uint8_t, kCurveRecordLength> bytes) {
  DeviceRecord record{};
  machine::RecordReader reader{bytes};
  CodeDeviceRecord(reader, record);
  return record;
}

void InitDeviceRecord(DeviceRecord& record) {
  record.DeviceType = 1;
  SetFixedText(record.Model, "NOT DEFINED");
  SetFixedText(record.Manufacturer, "NOT DEFINED");
  SetFixedText(record.Comment, "");
  record.Voltage = 480.0f;
  for (uint8_t& byte : record.Reserved72) byte = 0;
  record.Rating = 0;
  record.MeltI2t = 0;
  record.ClearI2t = 0;
  for (int k = 0; k < 15; ++k) {
    record.Settings[k] = 0;
    record.Options[k] = 0;
  }
  SetFixedText(record.Text1, "");
  SetFixedText(record.Text2, "");
  SetFixedText(record.Text3, "");
  for (int p = 0; p < kCurvePoints; ++p) {
    for (int b = 0; b < kCurveBands; ++b) {
      record.CurveTime[p][b] = 0;
      record.CurveCurrent[p][b] = 0;
    }
  }
}

std::string_view DeviceTypeName(int type) {
  static constexpr std::string_view kNames[] = {
      "FUSE",          "NON ADJUST. CB", "ADJUSTABLE CB",  "ELECTRONIC CB", "OVERLOAD RELAY",
      "XFORMER DAMAGE", "CABLE DAMAGE",  "MOTOR STARTING", "SPECIAL DEVICE"};
  if (type < kFuse || type > kSpecialDevice) return "";
  return kNames[type - 1];
}

// A type code outside 1-9 has no rating column value (0, shown as "N/A").
double ListRating(const DeviceRecord& record) {
  switch (record.DeviceType) {
    case kFuse: case kFixedBreaker: case kAdjustableBreaker: case kElectronicBreaker: return record.Rating;
    case kOverloadRelay: return record.Options[0];
    case kTransformerDamage: return record.Settings[0];
    case kCableDamage: return record.Settings[1];
    case kMotorStarting: return record.Settings[0];
    default: return 0;
  }
}

// Whole values print as integers ("400"); others with up to six significant
// digits, the precision of a single ("0.5", "12.75").
std::string ListRatingText(const DeviceRecord& record) {
  double value = ListRating(record);
  if (value == 0) return "N/A";
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
    return fmt::format("{}", static_cast<int64_t>(value));
  }
  return fmt::format("{:.6g}", value);
}

const std::array<ConductorGauge, 30> kConductorGauges = {{
    {"18", 1620},      {"16", 2580},      {"14", 4110},      {"12", 6530},
    {"10", 10380},     {"8", 16510},      {"6", 26240},      {"4", 41740},
    {"3", 52620},      {"2", 66360},      {"1", 83690},      {"1/0", 105600},
    {"2/0", 133100},   {"3/0", 167800},   {"4/0", 211600},   {"250", 250000},
    {"300", 300000},   {"350", 350000},   {"400", 400000},   {"500", 500000},
    {"600", 600000},   {"700", 700000},   {"750", 750000},   {"800", 800000},
    {"900", 900000},   {"1000", 1000000}, {"1250", 1250000}, {"1500", 1500000},
    {"1750", 1750000}, {"2000", 2000000},
}};

// Trailing blanks of the name are ignored, as for every fixed text.
int32_t GaugeArea(std::string_view gauge) {
  gauge = machine::TrimmedRight(gauge);
  for (const ConductorGauge& row : kConductorGauges) {
    if (gauge == row.gauge) return row.circular_mils;
  }
  return 0;
}

std::string_view IndexDamageText(IndexDamage damage) {
  switch (damage) {
    case IndexDamage::kNone: return "";
    case IndexDamage::kEmpty: return "IS EMPTY";
    case IndexDamage::kShort: return "ENDS INSIDE ITS DEVICE INDEX";
    case IndexDamage::kZeroed: return "HAS A DEVICE INDEX OF ZEROS";
    case IndexDamage::kInvalid: return "HAS A DEVICE INDEX WITH INVALID ENTRIES";
    case IndexDamage::kRepeated: return "HAS A DEVICE INDEX THAT REPEATS AN ENTRY";
    case IndexDamage::kPastEnd: return "HAS A DEVICE INDEX POINTING PAST ITS END";
  }
  return "";
}

bool DatabaseReadOnly(const CurveDatabase& database) {
  return database.file.read_only || database.damage != IndexDamage::kNone;
}

// Entries come from bytes 0-699 of each 720-byte index record; bytes missing
// from a short buffer read as zero.  The index is then made sound:
//  - the listed positions (those before the first negative entry) keep, in
//    order, the entries that are device record numbers (4 to last_record)
//    not listed before; zeros, out-of-range numbers and repeats are dropped;
//  - the free positions keep, in order, the negative entries whose record is
//    neither listed nor already free, followed by every remaining record of
//    4-1053 in ascending order.
// So positions 1-1050 always hold each device record exactly once, the count
// is the number of listed devices, and adding or deleting can never reach a
// record outside the file's range or one that another position lists.
IndexDamage LoadIndex(std::span<const uint8_t> three_records, DeviceIndex& index, int last_record) {
  std::array<int, kMaxDevices + 1> stored{};
  bool all_zero = true;
  for (int position = 1; position <= kMaxDevices; ++position) {
    int record = (position - 1) / kIndexEntriesPerRecord;
    int entry = (position - 1) % kIndexEntriesPerRecord;
    size_t offset = static_cast<size_t>(record) * kCurveRecordLength + static_cast<size_t>(entry) * 2;
    stored[position] = offset + 2 <= three_records.size() ? machine::GetInt16(three_records, offset) : 0;
    if (stored[position] != 0) all_zero = false;
  }
  int first_negative = kMaxDevices + 1;
  for (int position = 1; position <= kMaxDevices; ++position) {
    if (stored[position] < 0) {
      first_negative = position;
      break;
    }
  }

  bool invalid = false, repeated = false, past_end = false;
  std::array<bool, kLastDeviceRecord + 1> used{};
  index.entry.fill(0);
  int count = 0;
  for (int position = 1; position < first_negative; ++position) {
    int record = stored[position];
    if (!IsDeviceRecordNumber(record)) {
      invalid = true;
    } else if (used[record]) {
      repeated = true;
    } else if (record > last_record) {
      past_end = true;
    } else {
      used[record] = true;
      index.entry[++count] = static_cast<int16_t>(record);
    }
  }
  int next = count + 1;
  for (int position = first_negative; position <= kMaxDevices; ++position) {
    int record = -stored[position];
    if (!IsDeviceRecordNumber(record)) {
      invalid = true;
    } else if (used[record]) {
      repeated = true;
    } else {
      used[record] = true;
      index.entry[next++] = static_cast<int16_t>(-record);
    }
  }
  for (int record = kFirstDeviceRecord; record <= kLastDeviceRecord; ++record) {
    if (!used[record]) index.entry[next++] = static_cast<int16_t>(-record);
  }
  index.count = count;
  if (three_records.empty()) return IndexDamage::kEmpty;
  if (three_records.size() < static_cast<size_t>(kIndexBytes)) return IndexDamage::kShort;
  if (all_zero) return IndexDamage::kZeroed;
  if (invalid) return IndexDamage::kInvalid;
  if (repeated) return IndexDamage::kRepeated;
  if (past_end) return IndexDamage::kPastEnd;
  return IndexDamage::kNone;
}

// `three_records` must hold at least 3 x 720 bytes.
void StoreIndex(const DeviceIndex& index, std::span<uint8_t> three_records) {
  machine::CheckFieldFits(three_records.size(), 0, kIndexBytes);
  std::fill(three_records.begin(), three_records.begin() + kIndexBytes, uint8_t{0});
  for (int position = 1; position <= kMaxDevices; ++position) {
    int record = (position - 1) / kIndexEntriesPerRecord;
    int entry = (position - 1) % kIndexEntriesPerRecord;
    machine::PutInt16(three_records, static_cast<size_t>(record) * kCurveRecordLength + static_cast<size_t>(entry) * 2,
                      index.entry[position]);
  }
}

namespace {

std::span<const uint8_t> IndexRecord(std::span<const uint8_t> bytes, int record) {
  return bytes.subspan(static_cast<size_t>(record) * kCurveRecordLength, kCurveRecordLength);
}

// Records 1-3 from `bytes`; 0 or the run-time error number, with the records
// already written put back from `before` when a later one fails.
int WriteIndexRecords(const machine::RecordFile& file, std::span<const uint8_t> bytes, std::span<const uint8_t> before) {
  for (int record = 0; record < kIndexRecords; ++record) {
    const int error = machine::TryWriteRecord(file, record + 1, IndexRecord(bytes, record));
    if (error == 0) continue;
    for (int back = 0; back < record; ++back) machine::TryWriteRecord(file, back + 1, IndexRecord(before, back));
    return error;
  }
  return 0;
}

// The index of a new database: position 1 = 4, position j = -(j + 3).
DeviceIndex NewIndex() {
  DeviceIndex index;
  index.entry[1] = kFirstDeviceRecord;
  for (int position = 2; position <= kMaxDevices; ++position) {
    index.entry[position] = static_cast<int16_t>(-(position + 3));
  }
  index.count = 1;
  return index;
}

// Records 1-4 of a new database into the file at `dos_path`.
int WriteNewDatabase(const std::string& dos_path) {
  machine::RecordFile file;
  if (int error = machine::TryOpenRecordFile(dos_path, kCurveRecordLength, file)) return error;
  std::array<uint8_t, kIndexBytes> index{};
  StoreIndex(NewIndex(), index);
  DeviceRecord record{};
  InitDeviceRecord(record);
  std::array<uint8_t, kCurveRecordLength> device{};
  EncodeDeviceRecord(record, device);
  int error = WriteIndexRecords(file, index, index);
  if (error == 0) error = machine::TryWriteRecord(file, kFirstDeviceRecord, device);
  machine::CloseRecordFile(file);
  return error;
}

// The number of the last record that has bytes in a file of `length` bytes
// (a cut last record counts), at most 1053.
int LastRecordOf(int64_t length) {
  return static_cast<int>(std::min<int64_t>((length + kCurveRecordLength - 1) / kCurveRecordLength, kLastDeviceRecord));
}

// The first free position (count + 1 on) whose record holds no device, or 0.
int UsableFreePosition(const CurveDatabase& database) {
  const DeviceIndex& index = database.index;
  const int records = LastRecordOf(machine::FileLength(database.file));
  for (int position = index.count + 1; position <= kMaxDevices; ++position) {
    const int record = -index.entry[position];
    if (record > records) return position;
    DeviceRecord held{};
    if (TryReadDevice(database, record, held) != 0) continue;
    if (!HoldsDevice(held)) return position;
  }
  return 0;
}

// Writes the new-record defaults over record `record_number`, keeping the
// record's own reserved bytes 16-17.  0 or the run-time error number.
int TryResetDevice(const CurveDatabase& database, int record_number) {
  DeviceRecord record{};
  if (int error = TryReadDevice(database, record_number, record)) return error;
  InitDeviceRecord(record);
  return TryWriteDevice(database, record_number, record);
}

void RaiseIfFailed(int error) {
  if (error != 0) machine::RaiseRunTimeError(error);
}

}  // namespace

int TryCreateCurveDatabase(std::string_view dos_path) {
  return machine::ReplaceFileWhole(dos_path, WriteNewDatabase);
}

void CreateCurveDatabase(std::string_view dos_path) { RaiseIfFailed(TryCreateCurveDatabase(dos_path)); }

// Only an existing file is opened (53 when it is missing): a database that
// is not there is created by CreateCurveDatabase, after the user agrees.
int TryOpenCurveDatabase(std::string_view dos_path, CurveDatabase& database) {
  CurveDatabase opened;
  int error = machine::TryOpenExistingRecordFile(dos_path, kCurveRecordLength, opened.file);
  if (error != 0) return error;
  for (int record = 0; record < kIndexRecords && error == 0; ++record) {
    error = machine::TryReadRecord(opened.file, record + 1,
                                   std::span<uint8_t>(opened.index_on_disk).subspan(static_cast<size_t>(record) * kCurveRecordLength, kCurveRecordLength));
  }
  if (error != 0) {
    machine::CloseRecordFile(opened.file);
    return error;
  }
  const int64_t length = machine::FileLength(opened.file);
  const size_t index_length = static_cast<size_t>(std::min<int64_t>(length, kIndexBytes));
  opened.damage = LoadIndex(std::span<const uint8_t>(opened.index_on_disk).first(index_length), opened.index,
                            LastRecordOf(length));
  opened.base_name = BaseNameOf(dos_path);
  database = std::move(opened);
  return 0;
}

CurveDatabase OpenCurveDatabase(std::string_view dos_path) {
  CurveDatabase database;
  RaiseIfFailed(TryOpenCurveDatabase(dos_path, database));
  return database;
}

void LeaveCurveDatabase(CurveDatabase& database) { machine::CloseRecordFile(database.file); }

int WriteIndex(CurveDatabase& database) {
  std::array<uint8_t, kIndexBytes> bytes{};
  StoreIndex(database.index, bytes);
  if (int error = WriteIndexRecords(database.file, bytes, database.index_on_disk)) return error;
  database.index_on_disk = bytes;
  return 0;
}

int TryReadDevice(const CurveDatabase& database, int record_number, DeviceRecord& record) {
  if (!IsDeviceRecordNumber(record_number)) return machine::kBadRecordNumber;
  std::array<uint8_t, kCurveRecordLength> bytes{};
  if (int error = machine::TryReadRecord(database.file, record_number, bytes)) return error;
  record = DecodeDeviceRecord(bytes);
  return 0;
}

int TryWriteDevice(const CurveDatabase& database, int record_number, const DeviceRecord& record) {
  if (!IsDeviceRecordNumber(record_number)) return machine::kBadRecordNumber;
  std::array<uint8_t, kCurveRecordLength> bytes{};
  EncodeDeviceRecord(record, bytes);
  return machine::TryWriteRecord(database.file, record_number, bytes);
}

DeviceRecord ReadDevice(const CurveDatabase& database, int record_number) {
  DeviceRecord record{};
  RaiseIfFailed(TryReadDevice(database, record_number, record));
  return record;
}

void WriteDevice(const CurveDatabase& database, int record_number, const DeviceRecord& record) {
  RaiseIfFailed(TryWriteDevice(database, record_number, record));
}

// The defaults keep the record's own reserved bytes 16-17, as a reset does.
bool HoldsDevice(const DeviceRecord& record) {
  DeviceRecord defaults = record;
  InitDeviceRecord(defaults);
  std::array<uint8_t, kCurveRecordLength> bytes{}, reset{};
  EncodeDeviceRecord(record, bytes);
  EncodeDeviceRecord(defaults, reset);
  if (bytes == reset) return false;
  return std::any_of(bytes.begin(), bytes.end(), [](uint8_t byte) { return byte != 0; });
}

// `position` is kept within 1 and count + 1 (count + 1 appends).  The new
// record is written before the index changes; a free record that still
// holds a device (an index damaged or cut off by an earlier failure) is
// passed over for the next free one.
int TryAddDevice(CurveDatabase& database, int position, int& record) {
  DeviceIndex& index = database.index;
  record = 0;
  if (index.count >= kMaxDevices) return kIndexFull;
  const int free_position = UsableFreePosition(database);
  if (free_position == 0) return kNoFreeRecord;
  const int chosen = -index.entry[free_position];
  if (int error = TryResetDevice(database, chosen)) return error;
  const DeviceIndex before = index;
  std::swap(index.entry[free_position], index.entry[index.count + 1]);
  position = std::clamp(position, 1, index.count + 1);
  for (int p = index.count; p >= position; --p) index.entry[p + 1] = index.entry[p];
  index.count += 1;
  index.entry[position] = static_cast<int16_t>(chosen);
  if (int error = WriteIndex(database)) {
    index = before;
    return error;
  }
  record = chosen;
  return 0;
}

// The index is written before the record is reset, so that a failure leaves
// the device either listed and whole or unlisted.
int TryDeleteDevice(CurveDatabase& database, int position, int& record) {
  DeviceIndex& index = database.index;
  record = 0;
  if (position < 1 || position > index.count) return 0;
  const int deleted = index.entry[position];
  const DeviceIndex before = index;
  for (int p = position; p < index.count; ++p) index.entry[p] = index.entry[p + 1];
  index.entry[index.count] = static_cast<int16_t>(-deleted);
  index.count -= 1;
  if (int error = WriteIndex(database)) {
    index = before;
    return error;
  }
  record = deleted;
  return TryResetDevice(database, deleted);
}

int AddDevice(CurveDatabase& database, int position) {
  int record = 0;
  const int result = TryAddDevice(database, position, record);
  if (result > 0) machine::RaiseRunTimeError(result);
  return record;
}

int DeleteDevice(CurveDatabase& database, int position) {
  int record = 0;
  RaiseIfFailed(TryDeleteDevice(database, position, record));
  return record;
}

}  // namespace curvedb
