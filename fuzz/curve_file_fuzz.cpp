// Fuzz target: the curve database's device record decoder and index loader
// on any bytes.  The device record must round-trip; the loaded index must be
// sound (positions 1-1050 hold each record 4-1053 once, the first `count`
// listed) and must store and load back unchanged; the rating column and the
// gauge lookup must take any values.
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

  DeviceIndex index;
  LoadIndex(std::span<const uint8_t>(data, size), index);
  CheckSound(index);
  std::array<uint8_t, kIndexRecords * kCurveRecordLength> stored{};
  StoreIndex(index, stored);
  DeviceIndex reloaded;
  LoadIndex(stored, reloaded);
  if (reloaded.entry != index.entry || reloaded.count != index.count) std::abort();
  return 0;
}
