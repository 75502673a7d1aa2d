// Little-endian byte codec for the fixed binary records the suite reads and
// writes (options, project, curve database and picture headers): put and get
// 8-, 16- and 32-bit values, IEEE singles and fixed-width texts at a byte
// offset of a record buffer.  Records are always encoded field by field
// through these helpers, never by copying a struct over the bytes, so the
// layout does not depend on the compiler's padding or the host's byte order.
//
// Offsets are the record layouts' own constants: a field that does not fit in
// the buffer is a bug in the caller and stops the program at once.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace machine {

// Stops the program when [offset, offset + width) is not inside a buffer of
// `size` bytes.
inline void CheckFieldFits(size_t size, size_t offset, size_t width) {
  if (offset > size || width > size - offset) std::abort();
}

inline void PutUint8(std::span<uint8_t> bytes, size_t offset, uint8_t value) {
  CheckFieldFits(bytes.size(), offset, 1);
  bytes[offset] = value;
}
inline uint8_t GetUint8(std::span<const uint8_t> bytes, size_t offset) {
  CheckFieldFits(bytes.size(), offset, 1);
  return bytes[offset];
}

inline void PutUint16(std::span<uint8_t> bytes, size_t offset, uint16_t value) {
  CheckFieldFits(bytes.size(), offset, 2);
  bytes[offset] = static_cast<uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}
inline uint16_t GetUint16(std::span<const uint8_t> bytes, size_t offset) {
  CheckFieldFits(bytes.size(), offset, 2);
  return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

inline void PutInt16(std::span<uint8_t> bytes, size_t offset, int16_t value) {
  PutUint16(bytes, offset, static_cast<uint16_t>(value));
}
inline int16_t GetInt16(std::span<const uint8_t> bytes, size_t offset) {
  return static_cast<int16_t>(GetUint16(bytes, offset));
}

inline void PutUint32(std::span<uint8_t> bytes, size_t offset, uint32_t value) {
  CheckFieldFits(bytes.size(), offset, 4);
  for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}
inline uint32_t GetUint32(std::span<const uint8_t> bytes, size_t offset) {
  CheckFieldFits(bytes.size(), offset, 4);
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
  return value;
}

// IEEE 754 single; NaN and infinite values pass through bit for bit.
inline void PutFloat32(std::span<uint8_t> bytes, size_t offset, float value) {
  PutUint32(bytes, offset, std::bit_cast<uint32_t>(value));
}
inline float GetFloat32(std::span<const uint8_t> bytes, size_t offset) {
  return std::bit_cast<float>(GetUint32(bytes, offset));
}

// Raw bytes of a fixed-width field (texts, reserved areas) copied as they are.
inline void PutBytes(std::span<uint8_t> bytes, size_t offset, const void* field, size_t width) {
  CheckFieldFits(bytes.size(), offset, width);
  if (width > 0) std::memcpy(bytes.data() + offset, field, width);
}
inline void GetBytes(std::span<const uint8_t> bytes, size_t offset, void* field, size_t width) {
  CheckFieldFits(bytes.size(), offset, width);
  if (width > 0) std::memcpy(field, bytes.data() + offset, width);
}

// A fixed-width field of a record struct, by reference so the width is its own.
template <size_t Width>
void PutField(std::span<uint8_t> bytes, size_t offset, const char (&field)[Width]) {
  PutBytes(bytes, offset, field, Width);
}
template <size_t Width>
void PutField(std::span<uint8_t> bytes, size_t offset, const uint8_t (&field)[Width]) {
  PutBytes(bytes, offset, field, Width);
}
template <size_t Width>
void GetField(std::span<const uint8_t> bytes, size_t offset, char (&field)[Width]) {
  GetBytes(bytes, offset, field, Width);
}
template <size_t Width>
void GetField(std::span<const uint8_t> bytes, size_t offset, uint8_t (&field)[Width]) {
  GetBytes(bytes, offset, field, Width);
}

// Sets a blank-padded fixed text: the value cut to the width, blanks after it.
template <size_t Width>
void SetFixedText(char (&field)[Width], std::string_view value) {
  size_t length = value.size() < Width ? value.size() : Width;
  if (length > 0) std::memcpy(field, value.data(), length);
  std::memset(field + length, ' ', Width - length);
}

// A fixed text with its trailing blanks removed, as the suite compares them.
template <size_t Width>
std::string FixedTextTrimmed(const char (&field)[Width]) {
  size_t length = Width;
  while (length > 0 && field[length - 1] == ' ') --length;
  return std::string(field, length);
}

// The two directions of a record layout.  A record's layout is written once,
// as a function template that names every field with its offset:
//
//   template <typename Codec, typename Record>
//   void CodeThing(Codec& codec, Record& record) {
//     codec.Int16(0, record.Kind);
//     codec.Float32(2, record.Voltage);
//     codec.Field(6, record.Name);
//   }
//
// and called with a RecordWriter on a const record to encode it, or with a
// RecordReader on a record to decode into it.
struct RecordWriter {
  std::span<uint8_t> bytes;
  void Uint8(size_t offset, uint8_t value) { PutUint8(bytes, offset, value); }
  void Int16(size_t offset, int16_t value) { PutInt16(bytes, offset, value); }
  void Uint16(size_t offset, uint16_t value) { PutUint16(bytes, offset, value); }
  void Uint32(size_t offset, uint32_t value) { PutUint32(bytes, offset, value); }
  void Float32(size_t offset, float value) { PutFloat32(bytes, offset, value); }
  template <typename Byte, size_t Width>
  void Field(size_t offset, const Byte (&field)[Width]) { PutField(bytes, offset, field); }
};

struct RecordReader {
  std::span<const uint8_t> bytes;
  void Uint8(size_t offset, uint8_t& value) { value = GetUint8(bytes, offset); }
  void Int16(size_t offset, int16_t& value) { value = GetInt16(bytes, offset); }
  void Uint16(size_t offset, uint16_t& value) { value = GetUint16(bytes, offset); }
  void Uint32(size_t offset, uint32_t& value) { value = GetUint32(bytes, offset); }
  void Float32(size_t offset, float& value) { value = GetFloat32(bytes, offset); }
  template <typename Byte, size_t Width>
  void Field(size_t offset, Byte (&field)[Width]) { GetField(bytes, offset, field); }
};

}  // namespace machine
