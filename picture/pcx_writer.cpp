// WriteScreenPcx: the screen of the current display type into a PCX file, one
// scan line and one output buffer at a time, with one write per full output
// buffer.  Any failure after the file was created deletes it.
#include "machine/machine.h"
#include "picture/display.h"
#include "picture/pcx.h"
#include "picture/picture_file.h"

namespace picture {
namespace {

// The output buffer: normally 5000 bytes; when memory is short 4000, then
// halved while above 500 (2000, 1000).  Returns the size obtained, 0 for none.
size_t AllocateOutputBuffer(uint8_t*& buffer) {
  for (size_t size = 5000; size > 500; size = size == 5000 ? 4000 : size / 2) {
    buffer = static_cast<uint8_t*>(PcxAllocate(size));
    if (buffer != nullptr) return size;
  }
  buffer = nullptr;
  return 0;
}

struct OutputBuffer {
  PictureFile* file;
  uint8_t* bytes;
  size_t size;
  size_t used = 0;
  int failure = 0;  // first failed write's result
};

void Flush(OutputBuffer& out) {
  if (out.used == 0 || out.failure != 0) return;
  out.failure = WritePictureBytes(*out.file, out.bytes, out.used);
  out.used = 0;
}

inline void Emit(OutputBuffer& out, uint8_t byte) {
  out.bytes[out.used++] = byte;
  if (out.used == out.size) Flush(out);
}

}  // namespace

int16_t WriteScreenPcx(std::string_view file_name) {
  PictureFile file;
  if (CreatePictureFile(file_name, file) != 0) return kPcxCannotCreate;

  PcxHeader header;
  if (!BuildPcxHeader(header)) {
    RemovePictureFile(file);
    return kPcxTypeNotSupported;
  }
  uint8_t header_bytes[kPcxHeaderBytes];
  EncodePcxHeader(header, header_bytes);
  if (int failure = WritePictureBytes(file, header_bytes, kPcxHeaderBytes); failure != 0) {
    RemovePictureFile(file);
    return static_cast<int16_t>(failure);
  }

  const int display_type = CurrentDisplay().type;
  const size_t line_size = static_cast<size_t>(header.planes) * header.bytes_per_line;
  auto* line = static_cast<uint8_t*>(PcxAllocate(line_size));
  uint8_t* output = nullptr;
  size_t output_size = line != nullptr ? AllocateOutputBuffer(output) : 0;
  if (output_size == 0) {
    PcxRelease(line);
    RemovePictureFile(file);
    return kPcxMemoryShort;
  }

  // Every row overwrites the whole line buffer, so it needs no clearing.
  OutputBuffer out{&file, output, output_size};
  std::span<uint8_t> line_span(line, line_size);
  for (int row = 0; row <= header.y_max && out.failure == 0; ++row) {
    ReadScreenLine(display_type, line_span, row);
    EncodePcxLine(line_span, [&out](uint8_t byte) { Emit(out, byte); });
  }
  if (display_type == 19 && out.failure == 0) {
    Emit(out, 0x0C);
    const machine::VideoState& video = machine::Memory().video;
    for (int k = 0; k < 256; ++k)
      for (int c = 0; c < 3; ++c) Emit(out, static_cast<uint8_t>((video.dac[k][c] & 0x3F) << 2));
  }
  Flush(out);

  PcxRelease(output);
  PcxRelease(line);
  // The planes are read straight from the pixel array, so there is no read
  // map register to put back for the 4-plane types.
  if (out.failure != 0) {
    RemovePictureFile(file);
    return static_cast<int16_t>(out.failure);
  }
  ClosePictureFile(file);
  return kPcxDone;
}

}  // namespace picture
