// A text snapshot of the headless host read back: its rows as code points,
// UTF-8 decoded, so that a column is a character.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kestra_test {

inline std::vector<std::u32string> ReadTextRows(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  std::vector<std::u32string> rows(1);
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') {
      rows.emplace_back();
      ++i;
      continue;
    }
    const int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    char32_t code = extra == 0 ? byte : byte & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < text.size(); ++k) code = (code << 6) | (text[i + k] & 0x3F);
    rows.back() += code;
    i += 1 + extra;
  }
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

}  // namespace kestra_test
