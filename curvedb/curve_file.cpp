// The curve database file: the device record codec, the device index and its
// maintenance, and creating, opening and leaving a database.  The device
// record's layout is written once (CodeDeviceRecord) and serves both
// directions through the record walkers of machine/byte_codec.h; the file is
// reached only through the record files of machine/files.h.
//
// The index is the one structure of the file whose damage could send later
// reads and writes astray, so LoadIndex repairs it on the way in (see there);
// a sound index passes through unchanged.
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
constexpr int kIndexBytes = kIndexRecords * kCurveRecordLength;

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

// Writes the new-record defaults over record `record_number`, keeping the
// record's own reserved bytes 16-17.
void ResetDevice(const CurveDatabase& database, int record_number) {
  DeviceRecord record = ReadDevice(database, record_number);
  InitDeviceRecord(record);
  WriteDevice(database, record_number, record);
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
  if (type < 1 || type > 9) return "";
  return kNames[type - 1];
}

// A type code outside 1-9 has no rating column value (0, shown as "N/A").
double ListRating(const DeviceRecord& record) {
  switch (record.DeviceType) {
    case 1: case 2: case 3: case 4: return record.Rating;
    case 5: return record.Options[0];
    case 6: return record.Settings[0];
    case 7: return record.Settings[1];
    case 8: return record.Settings[0];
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

// Entries come from bytes 0-699 of each 720-byte index record; bytes missing
// from a short buffer read as zero.  The index is then made sound:
//  - the listed positions (those before the first negative entry) keep, in
//    order, the entries that are device record numbers (4-1053) not listed
//    before; zeros, out-of-range numbers and repeats are dropped;
//  - the free positions keep, in order, the negative entries whose record is
//    neither listed nor already free, followed by every remaining record of
//    4-1053 in ascending order.
// So positions 1-1050 always hold each device record exactly once, the count
// is the number of listed devices, and adding or deleting can never reach a
// record outside the file's range or one that another position lists.
void LoadIndex(std::span<const uint8_t> three_records, DeviceIndex& index) {
  std::array<int, kMaxDevices + 1> stored{};
  for (int position = 1; position <= kMaxDevices; ++position) {
    int record = (position - 1) / kIndexEntriesPerRecord;
    int entry = (position - 1) % kIndexEntriesPerRecord;
    size_t offset = static_cast<size_t>(record) * kCurveRecordLength + static_cast<size_t>(entry) * 2;
    stored[position] = offset + 2 <= three_records.size() ? machine::GetInt16(three_records, offset) : 0;
  }
  int first_negative = kMaxDevices + 1;
  for (int position = 1; position <= kMaxDevices; ++position) {
    if (stored[position] < 0) {
      first_negative = position;
      break;
    }
  }

  std::array<bool, kLastDeviceRecord + 1> used{};
  index.entry.fill(0);
  int count = 0;
  for (int position = 1; position < first_negative; ++position) {
    int record = stored[position];
    if (!IsDeviceRecordNumber(record) || used[record]) continue;
    used[record] = true;
    index.entry[++count] = static_cast<int16_t>(record);
  }
  int next = count + 1;
  for (int position = first_negative; position <= kMaxDevices; ++position) {
    int record = -stored[position];
    if (!IsDeviceRecordNumber(record) || used[record]) continue;
    used[record] = true;
    index.entry[next++] = static_cast<int16_t>(-record);
  }
  for (int record = kFirstDeviceRecord; record <= kLastDeviceRecord; ++record) {
    if (!used[record]) index.entry[next++] = static_cast<int16_t>(-record);
  }
  index.count = count;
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

// The file is created if missing; an existing longer file keeps its bytes
// beyond record 4, which the new index lists as free.
void CreateCurveDatabase(std::string_view dos_path) {
  CurveDatabase database;
  database.file = machine::OpenRecordFile(dos_path, kCurveRecordLength);
  database.index.entry[1] = kFirstDeviceRecord;
  for (int position = 2; position <= kMaxDevices; ++position) {
    database.index.entry[position] = static_cast<int16_t>(-(position + 3));
  }
  database.index.count = 1;
  DeviceRecord record{};
  InitDeviceRecord(record);
  WriteDevice(database, kFirstDeviceRecord, record);
  LeaveCurveDatabase(database);
}

// Only an existing file is opened (53 when it is missing): a database that
// is not there is created by CreateCurveDatabase, after the user agrees.
int TryOpenCurveDatabase(std::string_view dos_path, CurveDatabase& database) {
  machine::RecordFile file;
  int error = machine::TryOpenExistingRecordFile(dos_path, kCurveRecordLength, file);
  if (error != 0) return error;
  std::array<uint8_t, kIndexBytes> bytes{};
  for (int record = 0; record < kIndexRecords; ++record) {
    error = machine::TryReadRecord(
        file, record + 1, std::span<uint8_t>(bytes).subspan(static_cast<size_t>(record) * kCurveRecordLength, kCurveRecordLength));
    if (error != 0) {
      machine::CloseRecordFile(file);
      return error;
    }
  }
  database.file = file;
  LoadIndex(bytes, database.index);
  database.base_name = BaseNameOf(dos_path);
  return 0;
}

CurveDatabase OpenCurveDatabase(std::string_view dos_path) {
  CurveDatabase database;
  int error = TryOpenCurveDatabase(dos_path, database);
  if (error != 0) machine::RaiseRunTimeError(error);
  return database;
}

void LeaveCurveDatabase(CurveDatabase& database) {
  std::array<uint8_t, kIndexBytes> bytes{};
  StoreIndex(database.index, bytes);
  for (int record = 0; record < kIndexRecords; ++record) {
    machine::WriteRecord(database.file, record + 1,
                         std::span<const uint8_t>(bytes).subspan(static_cast<size_t>(record) * kCurveRecordLength, kCurveRecordLength));
  }
  machine::CloseRecordFile(database.file);
}

// A record number outside 4-1053 raises run-time error 63 ("Bad Record Number").
DeviceRecord ReadDevice(const CurveDatabase& database, int record_number) {
  if (!IsDeviceRecordNumber(record_number)) machine::RaiseRunTimeError(machine::kBadRecordNumber);
  std::array<uint8_t, kCurveRecordLength> bytes{};
  machine::ReadRecord(database.file, record_number, bytes);
  return DecodeDeviceRecord(bytes);
}

void WriteDevice(const CurveDatabase& database, int record_number, const DeviceRecord& record) {
  if (!IsDeviceRecordNumber(record_number)) machine::RaiseRunTimeError(machine::kBadRecordNumber);
  std::array<uint8_t, kCurveRecordLength> bytes{};
  EncodeDeviceRecord(record, bytes);
  machine::WriteRecord(database.file, record_number, bytes);
}

// `position` is kept within 1 and count + 1 (count + 1 appends).  The new
// record is written before the index changes, so a failed write leaves the
// index as it was.
int AddDevice(CurveDatabase& database, int position) {
  DeviceIndex& index = database.index;
  if (index.count >= kMaxDevices) return 0;
  position = std::clamp(position, 1, index.count + 1);
  int record = std::abs(static_cast<int>(index.entry[index.count + 1]));
  ResetDevice(database, record);
  for (int p = index.count; p >= position; --p) index.entry[p + 1] = index.entry[p];
  index.count += 1;
  index.entry[position] = static_cast<int16_t>(record);
  return record;
}

// Returns 0, changing nothing, when `position` lists no device.
int DeleteDevice(CurveDatabase& database, int position) {
  DeviceIndex& index = database.index;
  if (position < 1 || position > index.count) return 0;
  int record = index.entry[position];
  ResetDevice(database, record);
  for (int p = position; p < index.count; ++p) index.entry[p] = index.entry[p + 1];
  index.entry[index.count] = static_cast<int16_t>(-record);
  index.count -= 1;
  return record;
}

}  // namespace curvedb
