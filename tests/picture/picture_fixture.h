// Shared pieces of the picture tests: a temporary drive, a drawn screen, a
// memory budget for the picture buffers, reading files back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "picture/display.h"
#include "picture/pcx.h"
#include "tests/support/test_directory.h"
#include "tests/support/scoped_syscalls.h"

namespace picture_test {

// A temporary directory of the picture tests, removed with everything in it.
struct TempDirectory : kestra_test::TestDirectory {
  TempDirectory() : kestra_test::TestDirectory("kestra-picture") {}
};

inline uint16_t Word(const uint8_t* bytes, int offset) {
  return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

inline std::vector<uint8_t> ReadHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteHostFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A drawing with long runs, short runs, every colour and lone pixels; the
// DAC registers 0-15 get distinct colours.
inline void DrawTestScreen(machine::VideoState& video) {
  for (int y = 0; y < machine::kGraphicsHeight; ++y) {
    for (int x = 0; x < machine::kGraphicsWidth; ++x) {
      int colour = 1;  // background
      if (y % 40 == 0 || x % 64 == 0) colour = 7;  // grid lines
      if (y > 100 && y < 300 && x > 2 * y - 200 && x < 2 * y - 195) colour = 12;  // a curve
      if ((x * 7 + y * 13) % 97 == 0) colour = (x + y) % 16;  // scattered pixels
      if (y >= 440) colour = (x / 40) % 16;  // colour bar
      video.pixels[y * machine::kGraphicsWidth + x] = static_cast<uint8_t>(colour);
    }
  }
  for (int k = 0; k < 16; ++k) {
    video.dac[k][0] = static_cast<uint8_t>((k * 4) & 0x3F);
    video.dac[k][1] = static_cast<uint8_t>((63 - k * 3) & 0x3F);
    video.dac[k][2] = static_cast<uint8_t>((k * 11) & 0x3F);
  }
}

// The picture buffers' allocator with a budget of free bytes, as on a PC
// whose memory is nearly used up.
struct MemoryBudget {
  static inline size_t free_bytes = 0;
  static inline std::vector<size_t> requests;
  static void* Allocate(size_t bytes) {
    requests.push_back(bytes);
    if (bytes > free_bytes) return nullptr;
    free_bytes -= bytes;
    auto* block = static_cast<size_t*>(std::malloc(bytes + sizeof(size_t) * 2));
    block[0] = bytes;
    return block + 2;
  }
  static void Release(void* pointer) {
    auto* block = static_cast<size_t*>(pointer) - 2;
    free_bytes += block[0];
    std::free(block);
  }
  static inline const picture::PcxAllocator allocator{Allocate, Release};
  static void Install(size_t bytes) {
    free_bytes = bytes;
    requests.clear();
    picture::SetPcxAllocator(&allocator);
  }
};

// A fresh machine with drive C: on a temporary directory, display type 18
// recorded, the standard allocator and file system calls.
class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine::ResetMemoryForTesting();
    machine::MapDrive('C', directory.path.string());
    machine::SetCurrentDrive(2);
    picture::ResetDisplayState();
    picture::SelectDisplayType(18, 0, 0);
  }
  void TearDown() override { picture::SetPcxAllocator(nullptr); }
  // Puts back the system-call table that the test found.
  void RestoreSyscalls() const { machine::Syscalls() = syscalls_.saved; }
  std::filesystem::path HostFile(const std::string& name) const { return directory.path / name; }
  std::vector<std::filesystem::path> FilesLeft() const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory.path)) files.push_back(entry.path());
    return files;
  }
  machine::VideoState& Video() { return machine::Memory().video; }

  TempDirectory directory;
  kestra_test::ScopedSyscalls syscalls_;
};

}  // namespace picture_test
