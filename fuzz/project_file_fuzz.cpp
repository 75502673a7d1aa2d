// Fuzz target: the project file's record decoders on any bytes.  A record
// shorter than 1859 bytes is padded with zeros, as a read past the end of the
// file gives.  Decoding must never fail, encoding the result must give the
// same bytes back (only a stored I2tCheck of 0 reads as 1), and the drawing
// check must take any values.  The same bytes, padded with blanks to the old
// layout's 9720 bytes (with a drawing count of 0-24), go through the old
// project check and, when it accepts them, the conversion, whose image must
// have the current layout's length and decode whole.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "common/options_record.h"
#include "machine/byte_codec.h"
#include "project/old_project.h"
#include "project/project_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace project;
  std::array<uint8_t, kProjectRecordLength> bytes{};
  std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
  std::array<uint8_t, kProjectRecordLength> again{};

  EncodeGeneralProjectRecord(DecodeGeneralProjectRecord(bytes), again);
  if (again != bytes) std::abort();
  EncodeCoverPageRecord(DecodeCoverPageRecord(bytes), again);
  if (again != bytes) std::abort();

  DrawingRecord drawing = DecodeDrawingRecord(bytes);
  (void)DrawingValuesUsable(drawing);
  EncodeDrawingRecord(drawing, again);
  if (machine::GetInt16(bytes, 1711) == 0) machine::PutInt16(bytes, 1711, 1);
  if (again != bytes) std::abort();
  (void)DrawingCount(static_cast<int64_t>(size));

  std::array<uint8_t, common::kOptionsRecordLength> options{};
  std::memcpy(options.data(), data, std::min(size, options.size()));
  std::array<uint8_t, common::kOptionsRecordLength> options_again{};
  common::EncodeOptionsRecord(common::DecodeOptionsRecord(options), options_again);
  if (options_again != options) std::abort();

  std::vector<uint8_t> old_image(static_cast<size_t>(kOldProjectLength), ' ');
  std::memcpy(old_image.data(), data, std::min(size, old_image.size()));
  if (size > 41) {
    old_image[40] = static_cast<uint8_t>(data[40] % (kMaxDrawings + 1));
    old_image[41] = 0;
  }
  if (IsOldProjectImage(old_image)) {
    const LibraryLookup library = [data, size](int record_number) -> std::optional<LibraryDevice> {
      if (record_number % 2 == 0 || size < sizeof(LibraryDevice::Model)) return std::nullopt;
      LibraryDevice device{};
      std::memcpy(device.Model, data, sizeof device.Model);
      device.DeviceType = static_cast<int16_t>(record_number % 12);
      return device;
    };
    const std::vector<uint8_t> image = ConvertOldProjectImage(old_image, "D:\\JOBS\\", library);
    if (!IsCurrentProjectLength(static_cast<int64_t>(image.size()))) std::abort();
    for (size_t at = 0; at < image.size(); at += kProjectRecordLength) {
      std::span<const uint8_t, kProjectRecordLength> record(image.data() + at, kProjectRecordLength);
      (void)DrawingValuesUsable(DecodeDrawingRecord(record));
      (void)DecodeGeneralProjectRecord(record);
    }
  }
  return 0;
}
