// Small file helpers shared by the tests: reading a file whole, e.g. a
// program's log or a snapshot, to show it when a check fails.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kestra_test {

// The whole file as bytes in a string; "" when it cannot be read.
inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace kestra_test
