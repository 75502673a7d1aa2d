// Screen text and PNG snapshots of the shared video memory (see snapshot.h).
#include "start/snapshot.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

#include "machine/memory.h"
#include "machine/video.h"
#include "start/keys.h"

namespace start {

// The video mode fixes the row count once, and that one count drives both the fill and the
// conversion.
std::vector<std::string> ScreenLines() {
  // Sized for the 30 rows of graphics mode, so the 25 of text mode fit too.
  char rows[machine::kGraphicsTextRows][81];
  const int count = machine::VideoMode() == machine::kModeGraphics ? machine::kGraphicsTextRows
                                                                   : machine::kTextRows;
  machine::ScreenTextLines(rows, count);
  std::vector<std::string> lines;
  // The view has an explicit length of 80, so trailing blanks stay. Characters outside ASCII take
  // several bytes in UTF-8, so a line can be longer than 80 bytes.
  for (int row = 0; row < count; ++row)
    lines.push_back(Utf8FromCp437(std::string_view(rows[row], machine::kTextColumns)));
  return lines;
}

// Reads the screen afresh at each call and searches row by row, so text that runs over onto the
// next row is not found. The match is exact, case included.
bool ScreenShows(std::string_view text) {
  for (const std::string& line : ScreenLines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

namespace {

// libpng reports errors by longjmp: nothing here changes after the setjmp.
bool EncodePng(FILE* file, const machine::Frame& frame, png_structp png, png_infop info) {
  // Built before the setjmp, so that the error return below still finds it whole and frees it.
  std::vector<png_byte> row(static_cast<size_t>(frame.width) * 3);
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, frame.width, frame.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const uint32_t pixel = frame.pixels[static_cast<size_t>(y) * frame.width + x];
      // Pixels are 0x00RRGGBB and each cast keeps the low 8 bits: 0x00123456 gives the bytes 0x12,
      // 0x34, 0x56.
      row[x * 3] = static_cast<png_byte>(pixel >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(pixel >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(pixel);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::string WritePng(const std::string& path, const machine::Frame& frame) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return fmt::format("cannot write {}: {}", path, std::strerror(errno));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // Encoding starts only when both libpng structures exist; any failure still falls through to the
  // cleanup below.
  bool written = png != nullptr && info != nullptr && EncodePng(file, frame, png, info);
  png_destroy_write_struct(png != nullptr ? &png : nullptr, info != nullptr ? &info : nullptr);
  // Closing flushes what is still buffered, so a full disk may show up only here.
  if (std::fclose(file) != 0) written = false;
  return written ? "" : fmt::format("cannot write {}", path);
}

std::string WriteSnapshot(const std::string& directory, const std::string& name, bool with_png) {
  const std::string base = directory + "/" + name;
  FILE* file = std::fopen((base + ".txt").c_str(), "w");
  if (file == nullptr) return fmt::format("cannot write {}.txt: {}", base, std::strerror(errno));
  for (const std::string& line : ScreenLines()) std::fprintf(file, "%s\n", line.c_str());
  if (std::fclose(file) != 0) return fmt::format("cannot write {}.txt", base);
  // In text mode without `with_png` the text file is all; graphics mode goes on to the picture
  // either way.
  if (!with_png && machine::VideoMode() != machine::kModeGraphics) return "";
  machine::Frame frame;
  machine::RenderFrame(machine::Memory().video, frame);
  return WritePng(base + ".png", frame);
}

}  // namespace start
