// The PCX header codec (on machine/byte_codec.h), the line layouts of the
// display types, the header palette rules, the reading of one screen line in a
// type's layout and the buffer allocator of the writer and reader.  The screen
// is the machine's pixel array (one colour index per pixel); each layout packs
// it as that type's display memory holds it.
#include <bit>
#include <cstdlib>
#include <cstring>

#include "machine/byte_codec.h"
#include "machine/machine.h"
#include "picture/display.h"
#include "picture/pcx.h"

namespace picture {
namespace {

struct LayoutRow {
  int type;
  PcxLayout layout;
};

constexpr LayoutRow kLayouts[] = {
    {4, {80, 2, 1}},  {5, {80, 2, 1}},  {6, {80, 1, 1}},   {13, {40, 1, 4}},
    {14, {80, 1, 4}}, {16, {80, 1, 4}}, {17, {80, 1, 1}},  {18, {80, 1, 4}},
    {19, {320, 8, 1}}, {20, {90, 1, 1}},
};

// Colour of pixel (x, row) of the machine's screen; 0 outside it.
uint8_t ScreenPixel(const uint8_t* row_pixels, int x) {
  return row_pixels != nullptr && x >= 0 && x < machine::kGraphicsWidth ? row_pixels[x] : 0;
}

// Eight pixels starting at x, one per byte, byte 0 the leftmost.
uint64_t EightPixels(const uint8_t* row_pixels, int x) {
  uint64_t value = 0;
  if (row_pixels != nullptr && x >= 0 && x + 8 <= machine::kGraphicsWidth) {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&value, row_pixels + x, 8);
      return value;
    }
  }
  for (int i = 7; i >= 0; --i) value = (value << 8) | ScreenPixel(row_pixels, x + i);
  return value;
}

// Bit `plane` of eight pixels gathered into one byte, the leftmost pixel in
// bit 7: bit 8i of the masked word moves to bit 63 - i by the multiplication,
// and no two partial products meet.
uint8_t PlaneByte(uint64_t pixels, int plane) {
  uint64_t bits = (pixels >> plane) & 0x0101010101010101ULL;
  return static_cast<uint8_t>((bits * 0x8040201008040201ULL) >> 56);
}

// EGA rgbRGB palette register value as 8-bit red, green, blue.
void EgaColour(uint8_t value, uint8_t* rgb) {
  rgb[0] = static_cast<uint8_t>(((value & 0x04) ? 0xAA : 0) + ((value & 0x20) ? 0x55 : 0));
  rgb[1] = static_cast<uint8_t>(((value & 0x02) ? 0xAA : 0) + ((value & 0x10) ? 0x55 : 0));
  rgb[2] = static_cast<uint8_t>(((value & 0x01) ? 0xAA : 0) + ((value & 0x08) ? 0x55 : 0));
}

const PcxAllocator* allocator_in_use = nullptr;

}  // namespace

void EncodePcxHeader(const PcxHeader& header, std::span<uint8_t, kPcxHeaderBytes> bytes) {
  using namespace machine;
  PutUint8(bytes, 0, header.manufacturer);
  PutUint8(bytes, 1, header.version);
  PutUint8(bytes, 2, header.encoding);
  PutUint8(bytes, 3, header.bits_per_pixel);
  PutUint16(bytes, 4, header.x_min);
  PutUint16(bytes, 6, header.y_min);
  PutUint16(bytes, 8, header.x_max);
  PutUint16(bytes, 10, header.y_max);
  PutUint16(bytes, 12, header.horizontal_resolution);
  PutUint16(bytes, 14, header.vertical_resolution);
  PutBytes(bytes, 16, header.palette.data(), header.palette.size());
  PutUint8(bytes, 64, header.reserved);
  PutUint8(bytes, 65, header.planes);
  PutUint16(bytes, 66, header.bytes_per_line);
  PutUint16(bytes, 68, header.palette_information);
  PutBytes(bytes, 70, header.filler.data(), header.filler.size());
}

PcxHeader DecodePcxHeader(std::span<const uint8_t, kPcxHeaderBytes> bytes) {
  using namespace machine;
  PcxHeader header;
  header.manufacturer = GetUint8(bytes, 0);
  header.version = GetUint8(bytes, 1);
  header.encoding = GetUint8(bytes, 2);
  header.bits_per_pixel = GetUint8(bytes, 3);
  header.x_min = GetUint16(bytes, 4);
  header.y_min = GetUint16(bytes, 6);
  header.x_max = GetUint16(bytes, 8);
  header.y_max = GetUint16(bytes, 10);
  header.horizontal_resolution = GetUint16(bytes, 12);
  header.vertical_resolution = GetUint16(bytes, 14);
  GetBytes(bytes, 16, header.palette.data(), header.palette.size());
  header.reserved = GetUint8(bytes, 64);
  header.planes = GetUint8(bytes, 65);
  header.bytes_per_line = GetUint16(bytes, 66);
  header.palette_information = GetUint16(bytes, 68);
  GetBytes(bytes, 70, header.filler.data(), header.filler.size());
  return header;
}

bool PcxLayoutOf(int display_type, PcxLayout& layout) {
  for (const LayoutRow& row : kLayouts) {
    if (row.type == display_type) {
      layout = row.layout;
      return true;
    }
  }
  return false;
}

bool BuildPcxHeader(PcxHeader& header) {
  const DisplayState& display = CurrentDisplay();
  PcxLayout layout;
  if (!PcxLayoutOf(display.type, layout)) return false;
  header = PcxHeader{};
  header.bits_per_pixel = static_cast<uint8_t>(layout.bits_per_pixel);
  header.x_max = static_cast<uint16_t>(display.width - 1);
  header.y_max = static_cast<uint16_t>(display.height - 1);
  header.horizontal_resolution = static_cast<uint16_t>(display.width);
  header.vertical_resolution = static_cast<uint16_t>(display.height);
  header.planes = static_cast<uint8_t>(layout.planes);
  header.bytes_per_line = static_cast<uint16_t>(layout.bytes_per_line);
  const machine::MachineMemory& memory = machine::Memory();
  if (display.type == 18) {
    for (int k = 0; k < 16; ++k)
      for (int c = 0; c < 3; ++c)
        header.palette[k * 3 + c] = static_cast<uint8_t>((memory.video.dac[k][c] & 0x3F) << 2);
  } else if (display.type >= 13 && display.type <= 16) {
    for (int k = 0; k < 16; ++k) EgaColour(display.palette_registers[k], &header.palette[k * 3]);
  } else if (display.type >= 4 && display.type <= 6) {
    uint8_t v = memory.bios.cga_colour_select;
    if (display.type == 6) {
      header.palette[0] = static_cast<uint8_t>((v & 0x0F) << 4);
    } else {
      header.palette[0] = static_cast<uint8_t>(v & 0x0F);
      header.palette[3] = static_cast<uint8_t>(((v & 0x30) >> 4) << 5);
    }
  }
  return true;
}

void ReadScreenLine(int display_type, std::span<uint8_t> buffer, int row) {
  PcxLayout layout;
  if (!PcxLayoutOf(display_type, layout)) return;
  size_t bytes = static_cast<size_t>(layout.bytes_per_line);
  if (buffer.size() < bytes * static_cast<size_t>(layout.planes)) return;
  const uint8_t* pixels = row >= 0 && row < machine::kGraphicsHeight
                              ? &machine::Memory().video.pixels[row * machine::kGraphicsWidth]
                              : nullptr;
  if (layout.planes == 4) {
    // Planar: plane p holds bit p of each pixel, 8 pixels a byte.
    for (size_t b = 0; b < bytes; ++b) {
      uint64_t eight = EightPixels(pixels, static_cast<int>(b) * 8);
      for (int p = 0; p < 4; ++p) buffer[p * bytes + b] = PlaneByte(eight, p);
    }
  } else if (layout.bits_per_pixel == 1) {
    for (size_t b = 0; b < bytes; ++b) buffer[b] = PlaneByte(EightPixels(pixels, static_cast<int>(b) * 8), 0);
  } else if (layout.bits_per_pixel == 2) {
    // Four pixels a byte, the leftmost in bits 7-6.
    for (size_t b = 0; b < bytes; ++b) {
      uint8_t value = 0;
      for (int i = 0; i < 4; ++i)
        value = static_cast<uint8_t>((value << 2) | (ScreenPixel(pixels, static_cast<int>(b) * 4 + i) & 3));
      buffer[b] = value;
    }
  } else {
    for (size_t b = 0; b < bytes; ++b) buffer[b] = ScreenPixel(pixels, static_cast<int>(b));
  }
}

void AppendPcxLine(std::span<const uint8_t> line, std::vector<uint8_t>& out) {
  EncodePcxLine(line, [&out](uint8_t byte) { out.push_back(byte); });
}

void SetPcxAllocator(const PcxAllocator* allocator) { allocator_in_use = allocator; }

void* PcxAllocate(size_t bytes) {
  if (allocator_in_use != nullptr) return allocator_in_use->allocate(bytes);
  return std::malloc(bytes == 0 ? 1 : bytes);
}

void PcxRelease(void* block) {
  if (block == nullptr) return;
  if (allocator_in_use != nullptr) {
    allocator_in_use->release(block);
  } else {
    std::free(block);
  }
}

}  // namespace picture
