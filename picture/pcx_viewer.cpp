// ShowPcxFile: reads a PCX picture and draws it on the screen of the current
// display type.  The picture comes from a file or from memory through one
// source; its data is read whole, through a chunk buffer that is halved while
// memory is short, or byte by byte, and decoded line by line.  Whatever a
// damaged header claims, the reader stays inside its buffers and the screen:
// a line copies at most the bytes of one screen row and of one plane.
#include <algorithm>
#include <bit>
#include <cstring>

#include "machine/machine.h"
#include "picture/display.h"
#include "picture/pcx.h"
#include "picture/picture_file.h"

namespace picture {
namespace {

// Where the picture's bytes come from: an open file, or a buffer.
struct Source {
  const PictureFile* file = nullptr;
  std::span<const uint8_t> bytes;
};

int64_t SourceLength(const Source& source) {
  return source.file != nullptr ? PictureFileLength(*source.file) : static_cast<int64_t>(source.bytes.size());
}

// Up to `count` bytes at `offset`; the number read, or -1 on failure.
int64_t ReadSource(const Source& source, int64_t offset, uint8_t* out, size_t count) {
  if (source.file != nullptr) return ReadPictureBytes(*source.file, offset, out, count);
  if (offset < 0) return -1;
  if (offset >= static_cast<int64_t>(source.bytes.size())) return 0;
  size_t got = std::min(count, source.bytes.size() - static_cast<size_t>(offset));
  std::copy_n(source.bytes.data() + offset, got, out);
  return static_cast<int64_t>(got);
}

// The 256-colour trailer, when the byte 769 bytes before the end is 0Ch,
// loaded into DAC registers 0-255 (8-bit components to the DAC's 6 bits).  A
// file too short to hold a trailer has none.
int16_t LoadTrailer(const Source& source, int64_t length) {
  int64_t position = length - kPcxTrailerBytes;
  if (position < 0) return 0;
  uint8_t marker = 0;
  if (ReadSource(source, position, &marker, 1) != 1) return kPcxTrailerUnreadable;
  if (marker != 0x0C) return 0;
  auto* entries = static_cast<uint8_t*>(PcxAllocate(768));
  if (entries != nullptr) {
    bool read = ReadSource(source, position + 1, entries, 768) == 768;
    if (read)
      for (int k = 0; k < 256; ++k)
        machine::SetDacRegister(k, entries[k * 3] / 4, entries[k * 3 + 1] / 4, entries[k * 3 + 2] / 4);
    PcxRelease(entries);
    return read ? 0 : kPcxReadFailed;
  }
  // No memory for the table: one register at a time.
  for (int k = 0; k < 256; ++k) {
    uint8_t rgb[3];
    if (ReadSource(source, position + 1 + k * 3, rgb, 3) != 3) return kPcxReadFailed;
    machine::SetDacRegister(k, rgb[0] / 4, rgb[1] / 4, rgb[2] / 4);
  }
  return 0;
}

// The picture data, read through `buffer` of `capacity` bytes from `offset`
// on; refilled when used up.
struct DataReader {
  const Source* source;
  uint8_t* buffer;
  size_t capacity;
  int64_t offset;      // of the next refill
  size_t position = 0;
  size_t end = 0;
  bool failed = false;  // a refill failed
  bool at_end = false;  // the data is used up
};

// The next data byte; false at the end of the data or after a failed refill.
inline bool NextByte(DataReader& reader, uint8_t& byte) {
  if (reader.position == reader.end) {
    if (reader.at_end || reader.failed) return false;
    int64_t got = ReadSource(*reader.source, reader.offset, reader.buffer, reader.capacity);
    if (got < 0) reader.failed = true;
    if (got <= 0) {
      reader.at_end = true;
      return false;
    }
    reader.offset += got;
    reader.position = 0;
    reader.end = static_cast<size_t>(got);
  }
  byte = reader.buffer[reader.position++];
  return true;
}

// Last screen row of a display type; -1 for a type the viewer cannot draw.
int LastScreenRow(int display_type) {
  switch (display_type) {
    case 4: case 5: case 6: case 13: case 14: case 19: return 199;
    case 16: return 349;
    case 17: case 18: return 479;
    case 20: return 347;
    default: return -1;
  }
}

bool PlanarType(int display_type) {
  return display_type == 13 || display_type == 14 || display_type == 16 || display_type == 18;
}

// Byte i of Spread(b) is bit 7 - i of b: eight pixels of one plane byte.
constexpr uint64_t Spread(uint8_t value) {
  uint64_t result = 0;
  for (int i = 0; i < 8; ++i)
    if (value & (0x80 >> i)) result |= uint64_t{1} << (8 * i);
  return result;
}

struct SpreadTable {
  uint64_t entries[256];
  constexpr SpreadTable() : entries{} {
    for (int b = 0; b < 256; ++b) entries[b] = Spread(static_cast<uint8_t>(b));
  }
};
constexpr SpreadTable kSpread;

uint64_t LoadEight(const uint8_t* bytes) {
  uint64_t value = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&value, bytes, 8);
  } else {
    for (int j = 7; j >= 0; --j) value = (value << 8) | bytes[j];
  }
  return value;
}

void StoreEight(uint8_t* bytes, uint64_t value) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(bytes, &value, 8);
  } else {
    for (int j = 0; j < 8; ++j) bytes[j] = static_cast<uint8_t>(value >> (8 * j));
  }
}

// Copies one decoded line to screen row `row` of a planar type: plane p of the
// line sets bit p of the pixels it covers (the map mask selects one plane at a
// time, so planes the picture lacks keep what the screen held).
void CopyPlanarLine(const PcxHeader& header, const uint8_t* line, int row) {
  const DisplayState& display = CurrentDisplay();
  int width = header.x_max >= header.x_min ? header.x_max - header.x_min + 1 : 0;
  int bits = header.bits_per_pixel;
  int pixels_per_byte = (bits == 1 || bits == 2 || bits == 4 || bits == 8) ? 8 / bits : 0;
  if (pixels_per_byte == 0) return;
  int screen_bytes = std::min(display.width, machine::kGraphicsWidth) / 8;
  // A width that is not a whole number of bytes still needs its last,
  // partly filled byte.
  const int needed = (width + pixels_per_byte - 1) / pixels_per_byte;
  int count = std::min({needed, static_cast<int>(header.bytes_per_line), screen_bytes});
  // Pixels of the last byte inside the picture; the padding bits beyond its
  // width leave the screen as it was.
  const int tail = (count == needed && bits == 1 && width % 8 != 0) ? width % 8 : 8;
  const uint64_t tail_inside = tail < 8 ? (uint64_t{1} << (8 * tail)) - 1 : ~uint64_t{0};
  int planes = std::min(static_cast<int>(header.planes), 4);
  const size_t stride = header.bytes_per_line;
  uint8_t* pixels = &machine::Memory().video.pixels[row * machine::kGraphicsWidth];
  auto store = [&](int i, uint64_t value) {
    uint8_t* at = pixels + i * 8;
    if (i == count - 1 && tail < 8) value = (LoadEight(at) & ~tail_inside) | (value & tail_inside);
    StoreEight(at, value);
  };
  if (planes == 4) {
    // Every plane written: the pixels' colours are wholly the line's.
    for (int i = 0; i < count; ++i)
      store(i, kSpread.entries[line[i]] | kSpread.entries[line[stride + i]] << 1 |
                   kSpread.entries[line[2 * stride + i]] << 2 | kSpread.entries[line[3 * stride + i]] << 3);
    return;
  }
  for (int p = 0; p < planes; ++p) {
    const uint8_t* plane = line + p * stride;
    const uint64_t keep = ~(0x0101010101010101ULL << p);
    for (int i = 0; i < count; ++i) store(i, (LoadEight(pixels + i * 8) & keep) | (kSpread.entries[plane[i]] << p));
  }
}

// The header palette of a 4-plane picture into the palette registers and DAC.
void LoadHeaderPalette(const PcxHeader& header) {
  if (CurrentDisplay().type == 18) {
    for (int k = 0; k < 16; ++k) machine::SetPaletteRegister(k, static_cast<uint8_t>(k));
    machine::SetPaletteRegister(16, 0);
    for (int k = 0; k < 16; ++k)
      machine::SetDacRegister(k, header.palette[k * 3] >> 2, header.palette[k * 3 + 1] >> 2,
                              header.palette[k * 3 + 2] >> 2);
    return;
  }
  // The nearest EGA colour: each component's top two bits give 0, 1/3, 2/3
  // or full intensity.
  static constexpr uint8_t kRed[4] = {0, 0x20, 0x04, 0x24};
  static constexpr uint8_t kGreen[4] = {0, 0x10, 0x02, 0x12};
  static constexpr uint8_t kBlue[4] = {0, 0x08, 0x01, 0x09};
  for (int k = 0; k < 16; ++k) {
    const uint8_t* rgb = &header.palette[k * 3];
    machine::SetPaletteRegister(k, static_cast<uint8_t>(kRed[rgb[0] >> 6] + kGreen[rgb[1] >> 6] + kBlue[rgb[2] >> 6]));
  }
}

// Decodes the scan lines into the screen (see ShowPcxFile).
void DecodeLines(const PcxHeader& header, DataReader& reader, uint8_t* line, size_t line_size) {
  const int display_type = CurrentDisplay().type;
  const int last_row = std::min(LastScreenRow(display_type), machine::kGraphicsHeight - 1);
  const bool planar = PlanarType(display_type);
  int run = 0;  // what a run still owes, carried across lines
  uint8_t run_value = 0;
  int screen_row = 0;
  for (int picture_row = header.y_min; picture_row <= header.y_max && screen_row <= last_row; ++picture_row) {
    size_t filled = 0;
    while (filled < line_size) {
      if (run == 0) {
        uint8_t byte;
        if (!NextByte(reader, byte)) return;
        if ((byte & 0xC0) == 0xC0) {
          run = byte & 0x3F;
          if (!NextByte(reader, run_value)) return;
        } else {
          run = 1;
          run_value = byte;
        }
      }
      size_t take = std::min(static_cast<size_t>(run), line_size - filled);
      if (take == 1) {
        line[filled] = run_value;
      } else {
        std::fill_n(line + filled, take, run_value);
      }
      filled += take;
      run -= static_cast<int>(take);
    }
    if (planar) CopyPlanarLine(header, line, screen_row);
    ++screen_row;
  }
}

int16_t ShowPicture(const Source& source) {
  const int64_t length = SourceLength(source);
  // The header is read first, so that a file that is not a picture changes
  // neither the DAC nor the screen.
  uint8_t header_bytes[kPcxHeaderBytes];
  const int64_t got_header = ReadSource(source, 0, header_bytes, kPcxHeaderBytes);
  if (got_header < 0) return kPcxReadFailed;
  if (got_header < kPcxHeaderBytes) return length < kPcxHeaderBytes ? kPcxNotAPicture : kPcxReadFailed;
  const PcxHeader header = DecodePcxHeader(header_bytes);
  if (!IsPcxHeader(header)) return kPcxNotAPicture;
  if (int16_t result = LoadTrailer(source, length); result != 0) return result;

  const size_t line_size = static_cast<size_t>(header.planes) * header.bytes_per_line;
  auto* line = static_cast<uint8_t*>(PcxAllocate(line_size));
  if (line == nullptr) return kPcxNoLineBuffer;

  // The data: whole when under 64000 bytes and memory allows, else through a
  // chunk buffer of at most 60000 bytes halved while memory is short, else
  // byte by byte.
  const int64_t data_size = length - kPcxHeaderBytes;
  uint8_t one_byte = 0;
  uint8_t* data = nullptr;
  size_t capacity = 0;
  if (data_size < 64000) {
    data = static_cast<uint8_t*>(PcxAllocate(static_cast<size_t>(data_size)));
    capacity = static_cast<size_t>(data_size);
  }
  if (data == nullptr) {
    for (capacity = static_cast<size_t>(std::min<int64_t>(data_size, 60000)); capacity >= 1024; capacity /= 2) {
      data = static_cast<uint8_t*>(PcxAllocate(capacity));
      if (data != nullptr) break;
    }
  }
  DataReader reader{&source, data != nullptr ? data : &one_byte, data != nullptr ? capacity : 1, kPcxHeaderBytes};
  int16_t result = 0;
  if (data != nullptr && capacity == static_cast<size_t>(data_size)) {
    // The whole picture in one read.
    int64_t got = ReadSource(source, kPcxHeaderBytes, data, capacity);
    if (got < 0) result = kPcxReadFailed;
    reader.end = got > 0 ? static_cast<size_t>(got) : 0;
    reader.at_end = true;
  }
  if (result == 0) {
    if (header.planes == 4 && header.palette_information != 0) LoadHeaderPalette(header);
    DecodeLines(header, reader, line, line_size);
    if (reader.failed) result = kPcxReadFailed;
    machine::NoteVideoChange();
  }
  PcxRelease(data);
  PcxRelease(line);
  // Pixels are set plane bit by plane bit in the pixel array, so no map mask
  // is left to restore for the 4-plane pictures.
  return result;
}

}  // namespace

bool IsPcxHeader(const PcxHeader& header) {
  const bool zsoft_version = header.version == 0 || (header.version >= 2 && header.version <= 5);
  return header.manufacturer == 0x0A && zsoft_version && header.encoding == 1;
}

int16_t ShowPcxFile(std::string_view file_name) {
  PictureFile file;
  if (int failure = OpenPictureFile(file_name, file); failure != 0) return static_cast<int16_t>(failure);
  int16_t result = ShowPicture(Source{&file, {}});
  ClosePictureFile(file);
  return result;
}

int16_t ShowPcxBytes(std::span<const uint8_t> file_bytes) { return ShowPicture(Source{nullptr, file_bytes}); }

}  // namespace picture
