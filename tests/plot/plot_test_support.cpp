// The plot tests' fixture: machine reset, pixel counting and PNG snapshots.
#include "tests/plot/plot_test_support.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "machine/machine.h"
#include "machine/render.h"

namespace plot_test {

void SetWindow(int x0, int y0, int height, int width) {
  // The reference writes straight into the shared chain block. The values go in as x0, y0, height,
  // width, so ResetEngine's 365, 10, 806, 557 means height 806 and width 557.
  plot::PlotWindow& w = menu::Chain().Plot.Window;
  w = {static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(height),
       static_cast<int16_t>(width)};
}

void SetAxes(float min_current, float max_current, float min_time, float max_time) {
  // The limits must be stored first: ComputeAxisScales takes no arguments and has to find them in
  // the chain block.
  menu::Chain().Plot.Axis = {min_current, max_current, min_time, max_time};
  plot::ComputeAxisScales();
}

void ResetEngine() {
  // The memory reset comes before any setting, because the values below live in that shared state.
  machine::ResetMemoryForTesting();
  machine::SetVideoMode(machine::kModeGraphics);
  menu::ChainBlock& chain = menu::Chain();
  chain.Toolkit.ScreenMode = plot::kGraphicsScreenMode;
  chain.Plot.HostNumber = 2;
  SetWindow(365, 10, 806, 557);
  chain.Plot.GridDensity = 2;
  chain.Plot.GridLineStyle = 3;
  chain.Plot.CurrentMultiplier = 1;
  SetAxes(0.1f, 10000.0f, 0.01f, 1000.0f);
}

int CountColour(int x0, int y0, int x1, int y1, int colour) {
  const machine::VideoState& video = machine::Memory().video;
  int count = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      // The range tests run before the pixel is indexed. Without them x = kGraphicsWidth would
      // read the first pixel of the next row. Positions off the screen count as no match.
      if (x >= 0 && y >= 0 && x < machine::kGraphicsWidth && y < machine::kGraphicsHeight &&
          video.pixels[y * machine::kGraphicsWidth + x] == colour) {
        ++count;
      }
    }
  }
  return count;
}

void Snapshot(const std::string& name) {
  machine::Frame frame;
  machine::RenderFrame(machine::Memory().video, frame);
  std::filesystem::create_directories(PLOT_ARTEFACT_DIR);
  const std::string path = std::string(PLOT_ARTEFACT_DIR) + "/" + name + ".png";
  FILE* file = std::fopen(path.c_str(), "wb");
  // A file that cannot be opened ends the snapshot quietly, without failing the test.
  if (file == nullptr) return;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here with a nonzero result, and this branch then frees
  // its structures and closes the file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, frame.width, frame.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(frame.width) * 3);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const uint32_t p = frame.pixels[static_cast<size_t>(y) * frame.width + x];
      // A pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x123456 becomes
      // the bytes 0x12, 0x34, 0x56.
      row[x * 3] = static_cast<png_byte>(p >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

std::string ScreenRow(int row) {
  char lines[machine::kGraphicsTextRows][81];
  machine::ScreenTextLines(lines, machine::kGraphicsTextRows);
  std::string text(lines[row], 80);
  // Zero cells become blanks so that expected text can be written with spaces.
  for (char& c : text) {
    if (c == '\0') c = ' ';
  }
  return text;
}

}  // namespace plot_test
