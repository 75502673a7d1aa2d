// The test pattern of the hand-over tests: every byte of the chain block
// gets a value of its own position, so that each member (forms, strings,
// toolkit and plot state, the drawing buffer) carries a pattern no other
// member has, and a moved, cut or cleared member shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "menu/chain_block.h"

namespace kestra_test {

inline uint8_t PatternByte(size_t position) {
  uint32_t mixed = static_cast<uint32_t>(position) * 2654435761u;
  return static_cast<uint8_t>((mixed >> 13) ^ (position >> 8) ^ 0x5A);
}

inline void FillChainPattern(menu::ChainBlock& block) {
  auto* bytes = reinterpret_cast<uint8_t*>(&block);
  for (size_t i = 0; i < sizeof block; ++i) bytes[i] = PatternByte(i);
}

// The offset of the first byte that differs from the pattern; -1 when none.
inline long FirstPatternMismatch(const menu::ChainBlock& block) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&block);
  for (size_t i = 0; i < sizeof block; ++i)
    if (bytes[i] != PatternByte(i)) return static_cast<long>(i);
  return -1;
}

// Marks in the video text that show which programs ran.
constexpr int kTraceCellA = 0;
constexpr int kTraceCellB = 2;
constexpr int kTraceCellChild = 4;
constexpr int kTraceCellArguments = 6;

}  // namespace kestra_test
