// Fuzz target: the curve database's device record decoder and index loader
// on any bytes, taken as the start of a database file of that length.  The
// device record must round-trip; the loaded index must be sound (positions
// 1-1050 hold each record 4-1053 once, the first `count` listed, none past
// the file's end) and must store and load back unchanged; an index found
// sound must be the file's own; the rating column and the gauge lookup must
// take any values.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "curvedb/curve_file.h"

namespace {

void CheckSound(const curvedb::DeviceIndex& index) {
  std::array<bool, 1054> seen{};
  if (index.count < 0 || index.count > curvedb::kMaxDevices) std::abort();
  for (int position = 1; position <= curvedb::kMaxDevices; ++position) {
    int entry = index.entry[position];
    if ((entry > 0) != (position <= index.count)) std::abort();
    int record = entry > 0 ? entry : -entry;
    if (record < 4 || record > 1053 || seen[record]) std::abort();
    seen[record] = true;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace curvedb;
  std::array<uint8_t, kCurveRecordLength> bytes{};
  std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
  DeviceRecord record = DecodeDeviceRecord(bytes);
  std::array<uint8_t, kCurveRecordLength> again{};
  EncodeDeviceRecord(record, again);
  if (again != bytes) std::abort();
  (void)ListRatingText(record);
  (void)DeviceTypeName(record.DeviceType);
  (void)GaugeArea(std::string_view(reinterpret_cast<const char*>(data), std::min<size_t>(size, 8)));

  // The file's last record: its length rounded up to whole records.
  const int last_record = static_cast<int>(std::min<size_t>((size + kCurveRecordLength - 1) / kCurveRecordLength, 1053));
  DeviceIndex index;
  const IndexDamage damage = LoadIndex(std::span<const uint8_t>(data, size), index, last_record);
  CheckSound(index);
  for (int position = 1; position <= index.count; ++position) {
    if (index.entry[position] > last_record) std::abort();
  }
  if (damage == IndexDamage::kNone) {
    for (int position = 1; position <= kMaxDevices; ++position) {
      const size_t offset = static_cast<size_t>((position - 1) / 350) * 720 + static_cast<size_t>((position - 1) % 350) * 2;
      if (static_cast<int16_t>(data[offset] | data[offset + 1] << 8) != index.entry[position]) std::abort();
    }
  }
  if (IndexDamageText(damage).empty() != (damage == IndexDamage::kNone)) std::abort();
  std::array<uint8_t, kIndexRecords * kCurveRecordLength> stored{};
  StoreIndex(index, stored);
  DeviceIndex reloaded;
  if (LoadIndex(stored, reloaded) != IndexDamage::kNone) std::abort();
  if (reloaded.entry != index.entry || reloaded.count != index.count) std::abort();
  return 0;
}
