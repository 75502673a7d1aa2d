// Fuzz target: the project file's record decoders on any bytes.  A record
// shorter than 1859 bytes is padded with zeros, as a read past the end of the
// file gives.  Decoding must never fail, encoding the result must give the
// same bytes back (only a stored I2tCheck of 0 reads as 1), and the drawing
// check must take any values.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/options_record.h"
#include "machine/byte_codec.h"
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
  return 0;
}
