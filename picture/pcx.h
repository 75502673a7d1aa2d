// PCX pictures (ZSoft version 5, run-length encoded) as the suite writes and
// reads them: the 128-byte header, the scan-line code, the writer that copies
// the screen of the current display type into a file, and the reader that
// draws a picture on the screen.  Rests on the display module (display.h) for
// the geometry and on the machine's video memory, where a pixel is one colour
// index: plane p of a planar line is bit p of every pixel's colour.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace picture {

constexpr int kPcxHeaderBytes = 128;
constexpr int kPcxTrailerBytes = 769;  // 0Ch and 256 red, green, blue entries

struct PcxHeader {
  uint8_t manufacturer = 10;
  uint8_t version = 5;
  uint8_t encoding = 1;
  uint8_t bits_per_pixel = 0;   // per plane
  uint16_t x_min = 0, y_min = 0, x_max = 0, y_max = 0;  // window, inclusive
  uint16_t horizontal_resolution = 0;  // width in pixels
  uint16_t vertical_resolution = 0;    // height in pixels
  std::array<uint8_t, 48> palette{};   // 16 entries of red, green, blue
  uint8_t reserved = 0;
  uint8_t planes = 0;
  uint16_t bytes_per_line = 0;  // of one plane
  uint16_t palette_information = 1;
  std::array<uint8_t, 58> filler{};
};

void EncodePcxHeader(const PcxHeader& header, std::span<uint8_t, kPcxHeaderBytes> bytes);
PcxHeader DecodePcxHeader(std::span<const uint8_t, kPcxHeaderBytes> bytes);

// Line layout of a display type the writer supports.
struct PcxLayout {
  int bytes_per_line;  // per plane
  int bits_per_pixel;
  int planes;
};
// The layout of a display type; false when the writer does not support it.
bool PcxLayoutOf(int display_type, PcxLayout& layout);

// The header for the current display type, palette included (DAC registers
// for type 18, the palette register table for 13-16, the CGA colour-select
// byte for 4-6).  False when the type is not supported.
bool BuildPcxHeader(PcxHeader& header);

// Copies screen row `row` in the layout of `display_type` into `buffer`
// (planes x bytes-per-line bytes, plane 0 first; bit 7 is the leftmost pixel).
// Pixels beyond the machine's 640 x 480 screen read as colour 0.
void ReadScreenLine(int display_type, std::span<uint8_t> buffer, int row);

// Run-length encoder of one scan line, exactly as the writer produces it: the
// first byte is pending with count 1; an equal byte adds to the count, and at
// 63 the pair FFh,value is emitted and the count restarts from 0 with the value
// still pending; a different byte flushes the pending run.  A flush emits
// nothing for count 0, a lone value below C0h as itself, else C0h | count and
// the value.  Runs never reach past the line.  emit(byte) takes each code byte.
//
// So a run of r equal bytes gives r / 63 pairs FFh,value and then the flush of
// r mod 63; runs are measured eight bytes at a time.
template <typename Emit>
void EncodePcxLine(std::span<const uint8_t> line, Emit&& emit) {
  const size_t size = line.size();
  const uint8_t* bytes = line.data();
  for (size_t start = 0; start < size;) {
    const uint8_t value = bytes[start];
    const uint64_t pattern = 0x0101010101010101ULL * value;
    size_t end = start + 1;
    while (end + 8 <= size) {
      uint64_t word;
      std::memcpy(&word, bytes + end, 8);
      uint64_t differ = word ^ pattern;
      if (differ != 0) {
        if constexpr (std::endian::native == std::endian::little) {
          end += static_cast<size_t>(std::countr_zero(differ)) / 8;
        } else {
          end += static_cast<size_t>(std::countl_zero(differ)) / 8;
        }
        goto measured;
      }
      end += 8;
    }
    while (end < size && bytes[end] == value) ++end;
  measured:
    size_t run = end - start;
    for (; run >= 63; run -= 63) {
      emit(uint8_t{0xFF});
      emit(value);
    }
    if (run == 1 && value < 0xC0) {
      emit(value);
    } else if (run > 0) {
      emit(static_cast<uint8_t>(0xC0 | run));
      emit(value);
    }
    start = end;
  }
}
// The code of one line appended to `out` (tests and callers that keep it in memory).
void AppendPcxLine(std::span<const uint8_t> line, std::vector<uint8_t>& out);

// Writer results.
constexpr int16_t kPcxDone = 0;
constexpr int16_t kPcxCannotCreate = -1;
constexpr int16_t kPcxMemoryShort = -2;
constexpr int16_t kPcxTypeNotSupported = -3;
constexpr int16_t kPcxShortWrite = -4;

// Writes the screen of the display type last recorded by SelectDisplayType to
// the file (a DOS path), creating or truncating it.  Returns 0, -1 the file
// cannot be created, -2 the buffers cannot be had, -3 the type is not
// supported, -4 a write stored fewer bytes than asked (a full disk), or the
// DOS error code of a failed write.  After any failure no file is left.
int16_t WriteScreenPcx(std::string_view file_name);

// Viewer results besides 0 (shown) and the DOS error code of a failed open.
constexpr int16_t kPcxReadFailed = -1;
constexpr int16_t kPcxNoLineBuffer = -2;
constexpr int16_t kPcxTrailerOutOfReach = -4;
constexpr int16_t kPcxTrailerUnreadable = -5;
constexpr int16_t kPcxNotAPicture = -6;  // shorter than a header, or a header that is not PCX

// True when a header is a PCX header: manufacturer 0Ah, a ZSoft version (0,
// 2, 3, 4 or 5) and run-length encoding.
bool IsPcxHeader(const PcxHeader& header);

// Reads a picture file (a DOS path) and draws it on the screen of the current
// display type: the 256-colour trailer (in a file of at least 769 bytes) and
// the header palette go to the DAC and palette registers, the scan lines to
// the screen, cut at its last row and stopped where the data ends.  A file
// that is not a PCX picture is refused with kPcxNotAPicture before anything
// is set.
int16_t ShowPcxFile(std::string_view file_name);
// The same reader over a picture held in memory (the whole file's bytes).
int16_t ShowPcxBytes(std::span<const uint8_t> file_bytes);

// Buffer allocation of the writer and the reader.  Tests replace it to make
// memory short; nullptr restores the standard allocator.
struct PcxAllocator {
  void* (*allocate)(size_t bytes);  // nullptr when the memory cannot be had
  void (*release)(void* block);
};
void SetPcxAllocator(const PcxAllocator* allocator);
void* PcxAllocate(size_t bytes);
void PcxRelease(void* block);

}  // namespace picture
