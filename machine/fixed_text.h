// A string that lives in shared memory: a length and a fixed byte array, so
// that a BASIC-style variable-length string can sit in the plain chain block.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace machine {

template <size_t Capacity>
struct FixedText {
  uint16_t length = 0;
  char text[Capacity] = {};

  std::string str() const { return std::string(text, std::min<size_t>(length, Capacity)); }
  std::string_view view() const { return std::string_view(text, std::min<size_t>(length, Capacity)); }
  // Stores a copy, cut to the capacity.
  void set(std::string_view value) {
    length = static_cast<uint16_t>(std::min(value.size(), Capacity));
    if (length > 0) std::memcpy(text, value.data(), length);
    std::memset(text + length, 0, Capacity - length);
  }
  bool empty() const { return length == 0; }
  static constexpr size_t capacity() { return Capacity; }
};

}  // namespace machine
