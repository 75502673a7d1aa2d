// ShowPcxFile: pictures written by the writer and by another encoder come back
// pixel for pixel with their palette; the trailer, the buffer strategies, the
// carry of a run across lines, cutting and early ends; and damaged files that
// must never take the reader outside its buffers or the screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <vector>

#include "picture_fixture.h"

namespace {

using picture_test::MemoryBudget;
using picture_test::PictureTest;
using Bytes = std::vector<uint8_t>;

constexpr size_t kPixels = machine::kGraphicsWidth * machine::kGraphicsHeight;

Bytes HeaderBytes(int bits, int planes, int bytes_per_line, int x_max, int y_max, const uint8_t* palette = nullptr,
                  int x_min = 0, int y_min = 0) {
  picture::PcxHeader header;
  header.bits_per_pixel = static_cast<uint8_t>(bits);
  header.planes = static_cast<uint8_t>(planes);
  header.bytes_per_line = static_cast<uint16_t>(bytes_per_line);
  header.x_min = static_cast<uint16_t>(x_min);
  header.y_min = static_cast<uint16_t>(y_min);
  header.x_max = static_cast<uint16_t>(x_max);
  header.y_max = static_cast<uint16_t>(y_max);
  if (palette != nullptr) std::copy_n(palette, 48, header.palette.begin());
  Bytes bytes(picture::kPcxHeaderBytes);
  picture::EncodePcxHeader(header, std::span<uint8_t, picture::kPcxHeaderBytes>(bytes.data(), bytes.size()));
  return bytes;
}

// The PCX code as most other encoders write it, independent of ours: every
// plane of every line encoded on its own, runs of at most 63, a count byte
// before every value of C0h or more.
void AppendPlaneCode(const uint8_t* plane, int count, Bytes& out) {
  for (int i = 0; i < count;) {
    int run = 1;
    while (i + run < count && run < 63 && plane[i + run] == plane[i]) ++run;
    if (run > 1 || plane[i] >= 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
    out.push_back(plane[i]);
    i += run;
  }
}

// A 640 x 480 4-plane picture of the given pixels, made by that encoder.
Bytes OtherEncoderPicture(const std::vector<uint8_t>& pixels, const uint8_t* palette) {
  Bytes file = HeaderBytes(1, 4, 80, 639, 479, palette);
  for (int row = 0; row < 480; ++row) {
    for (int p = 0; p < 4; ++p) {
      uint8_t plane[80];
      for (int b = 0; b < 80; ++b) {
        uint8_t value = 0;
        for (int i = 0; i < 8; ++i) value = static_cast<uint8_t>(value << 1 | ((pixels[row * 640 + b * 8 + i] >> p) & 1));
        plane[b] = value;
      }
      AppendPlaneCode(plane, 80, file);
    }
  }
  return file;
}

class PcxViewerTest : public PictureTest {
 protected:
  // Draws the test screen, writes it, then clears the screen and the DAC.
  Bytes WriteDrawnScreen(const std::string& name) {
    picture_test::DrawTestScreen(Video());
    drawn.assign(Video().pixels, Video().pixels + kPixels);
    std::memcpy(drawn_dac, Video().dac, sizeof drawn_dac);
    EXPECT_EQ(picture::WriteScreenPcx("C:\\" + name), 0);
    ClearScreen();
    return picture_test::ReadHostFile(HostFile(name));
  }
  void ClearScreen(uint8_t colour = 0) {
    std::memset(Video().pixels, colour, kPixels);
    std::memset(Video().dac, 0, sizeof Video().dac);
    std::memset(Video().palette, 0x3F, sizeof Video().palette);
  }
  bool ScreenIs(const std::vector<uint8_t>& pixels) { return std::equal(pixels.begin(), pixels.end(), Video().pixels); }
  // Nothing of the machine memory behind the pixel array was touched.
  void ExpectNothingBehindThePixels() {
    for (uint8_t b : Video().text_shadow) ASSERT_EQ(b, 0);
  }

  std::vector<uint8_t> drawn;
  uint8_t drawn_dac[256][3]{};
};

TEST_F(PcxViewerTest, ShowsTheWrittenScreenWithItsPalette) {
  WriteDrawnScreen("DRAWN.PCX");
  ASSERT_EQ(picture::ShowPcxFile("C:\\drawn.pcx"), 0);
  EXPECT_TRUE(ScreenIs(drawn));
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(Video().palette[k], k) << k;
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Video().dac[k][c], drawn_dac[k][c]) << k;
  }
  EXPECT_EQ(Video().palette[16], 0);
  // No trailer: the DAC above 15 keeps its state.
  for (int k = 16; k < 256; ++k) EXPECT_EQ(Video().dac[k][0], 0) << k;
}

TEST_F(PcxViewerTest, ShowsAFourPlanePictureOfAnotherEncoder) {
  // Neither Pillow nor ImageMagick writes 4 planes of 1 bit (both write 8-bit
  // pictures), so the picture is made here by a plain PCX encoder; Pillow,
  // when present, confirms it reads as the same pixels.
  std::vector<uint8_t> pixels(kPixels);
  for (size_t i = 0; i < kPixels; ++i) pixels[i] = static_cast<uint8_t>(((i % 640) / 9 + (i / 640) / 7) % 16);
  uint8_t palette[48];
  for (int i = 0; i < 48; ++i) palette[i] = static_cast<uint8_t>(255 - i * 5);
  Bytes file = OtherEncoderPicture(pixels, palette);
  picture_test::WriteHostFile(HostFile("OTHER.PCX"), file);

  std::string check = "/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                      "sys.stdout.buffer.write(im.tobytes())\" " + HostFile("OTHER.PCX").string() + " 2>/dev/null";
  if (FILE* pipe = popen(check.c_str(), "r")) {
    std::vector<uint8_t> read(kPixels);
    size_t got = fread(read.data(), 1, read.size(), pipe);
    if (pclose(pipe) == 0) {
      EXPECT_EQ(got, kPixels);
      EXPECT_EQ(read, pixels) << "Pillow reads the test picture differently";
    } else {
      std::printf("Pillow is not available: the test picture is not cross-checked\n");
    }
  }

  ClearScreen(3);
  ASSERT_EQ(picture::ShowPcxFile("C:\\OTHER.PCX"), 0);
  EXPECT_TRUE(ScreenIs(pixels));
  for (int k = 0; k < 16; ++k)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Video().dac[k][c], palette[k * 3 + c] >> 2) << k;
}

TEST_F(PcxViewerTest, EveryBufferStrategyShowsTheSamePicture) {
  Bytes file = WriteDrawnScreen("DRAWN.PCX");
  const size_t data = file.size() - 128;
  ASSERT_LT(data, 64000u);
  struct Strategy {
    const char* name;
    size_t budget;
  };
  const Strategy strategies[] = {
      {"whole picture", 320 + data},
      {"halved chunk", 320 + data - 1},
      {"small chunk", 320 + 1100},
      {"byte by byte", 320 + 1000},
  };
  for (const Strategy& s : strategies) {
    ClearScreen();
    MemoryBudget::Install(s.budget);
    ASSERT_EQ(picture::ShowPcxFile("C:\\DRAWN.PCX"), 0) << s.name;
    EXPECT_TRUE(ScreenIs(drawn)) << s.name;
    EXPECT_EQ(MemoryBudget::free_bytes, s.budget) << s.name << ": buffers released";
  }
  // The byte-by-byte run tried the whole data, then chunks halved down to
  // the last size of 1024 or more.
  std::vector<size_t> tried = {320, data};
  for (size_t size = data; size >= 1024; size /= 2) tried.push_back(size);
  EXPECT_EQ(MemoryBudget::requests, tried);
}

TEST_F(PcxViewerTest, LargePictureIsReadInChunks) {
  // Noise does not compress: the data is far above 64000 bytes.
  std::mt19937 random(7);
  for (size_t i = 0; i < kPixels; ++i) Video().pixels[i] = static_cast<uint8_t>(random() % 16);
  std::vector<uint8_t> noise(Video().pixels, Video().pixels + kPixels);
  ASSERT_EQ(picture::WriteScreenPcx("C:\\NOISE.PCX"), 0);
  ClearScreen();
  MemoryBudget::Install(1u << 30);
  ASSERT_EQ(picture::ShowPcxFile("C:\\NOISE.PCX"), 0);
  EXPECT_TRUE(ScreenIs(noise));
  EXPECT_EQ(MemoryBudget::requests, (std::vector<size_t>{320, 60000}));
  // A refill that fails gives -1.
  static int reads;
  reads = 0;
  machine::Syscalls().pread = [](int fd, void* buffer, size_t count, off_t offset) -> ssize_t {
    if (count == 60000 && ++reads == 2) {
      errno = EIO;
      return -1;
    }
    return ::pread(fd, buffer, count, offset);
  };
  EXPECT_EQ(picture::ShowPcxFile("C:\\NOISE.PCX"), -1);
}

TEST_F(PcxViewerTest, TrailerLoadsTheWholeDac) {
  // An 8-bit picture, 16 x 2, with a trailer.
  Bytes file = HeaderBytes(8, 1, 16, 15, 1);
  for (int row = 0; row < 2; ++row) AppendPlaneCode(Bytes(16, 0x33).data(), 16, file);
  file.push_back(0x0C);
  for (int k = 0; k < 256; ++k) {
    file.push_back(static_cast<uint8_t>(k));
    file.push_back(static_cast<uint8_t>(255 - k));
    file.push_back(static_cast<uint8_t>(k ^ 0x5A));
  }
  for (bool short_of_memory : {false, true}) {
    ClearScreen();
    if (short_of_memory) MemoryBudget::Install(16 + 300);  // not the 768-byte table
    ASSERT_EQ(picture::ShowPcxBytes(file), 0);
    for (int k = 0; k < 256; ++k) {
      EXPECT_EQ(Video().dac[k][0], k / 4) << k;
      EXPECT_EQ(Video().dac[k][1], (255 - k) / 4) << k;
      EXPECT_EQ(Video().dac[k][2], (k ^ 0x5A) / 4) << k;
    }
    picture::SetPcxAllocator(nullptr);
  }
}

TEST_F(PcxViewerTest, FailureResults) {
  WriteDrawnScreen("DRAWN.PCX");
  picture_test::WriteHostFile(HostFile("EMPTY.PCX"), {});
  picture_test::WriteHostFile(HostFile("TINY.PCX"), Bytes(768, 0));
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  png.resize(3000, 0x0C);
  picture_test::WriteHostFile(HostFile("PHOTO.PCX"), png);
  std::filesystem::create_directory(HostFile("PICS.PCX"));
  ClearScreen(3);
  for (const char* name : {"EMPTY.PCX", "TINY.PCX", "PHOTO.PCX"}) {
    EXPECT_EQ(picture::ShowPcxFile(std::string("C:\\") + name), picture::kPcxNotAPicture) << name;
  }
  // Refused before anything is set.
  EXPECT_TRUE(std::all_of(Video().pixels, Video().pixels + kPixels, [](uint8_t p) { return p == 3; }));
  EXPECT_EQ(Video().dac[12][0], 0);
  EXPECT_EQ(picture::ShowPcxFile("C:\\MISSING.PCX"), machine::kDosFileNotFound);
  EXPECT_EQ(picture::ShowPcxFile("C:\\NODIR\\X.PCX"), machine::kDosPathNotFound);
  EXPECT_EQ(picture::ShowPcxFile("C:\\PICS.PCX"), machine::kDosAccessDenied);
  MemoryBudget::Install(100);
  EXPECT_EQ(picture::ShowPcxFile("C:\\DRAWN.PCX"), -2);
  picture::SetPcxAllocator(nullptr);

  struct ReadFailure {
    const char* name;
    size_t count;  // the read that fails, by its size
    int16_t result;
  };
  for (ReadFailure f : {ReadFailure{"byte before the trailer", 1, -5}, ReadFailure{"header", 128, -1}}) {
    static size_t failing;
    failing = f.count;
    machine::Syscalls().pread = [](int fd, void* buffer, size_t count, off_t offset) -> ssize_t {
      if (count == failing) return 0;
      return ::pread(fd, buffer, count, offset);
    };
    EXPECT_EQ(picture::ShowPcxFile("C:\\DRAWN.PCX"), f.result) << f.name;
    RestoreSyscalls();
  }
}

TEST_F(PcxViewerTest, RunCarriesAcrossLines) {
  // 8 x 3 pixels, 4 planes of 1 byte: a run of 8 fills line 0 and carries 4
  // bytes into line 1; line 2 is 0F, 0F and two zeros of the padding.
  Bytes file = HeaderBytes(1, 4, 1, 7, 2);
  file.insert(file.end(), {0xC8, 0xAA, 0xC2, 0x0F});
  file.resize(file.size() + 700, 0x00);  // L - 769 falls in the header: no trailer
  ClearScreen(9);
  ASSERT_EQ(picture::ShowPcxBytes(file), 0);
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(Video().pixels[x], x % 2 == 0 ? 15 : 0) << x;
    EXPECT_EQ(Video().pixels[640 + x], x % 2 == 0 ? 15 : 0) << x;
    EXPECT_EQ(Video().pixels[1280 + x], x >= 4 ? 3 : 0) << x;
  }
  EXPECT_EQ(Video().pixels[8], 9);
  EXPECT_EQ(Video().pixels[3 * 640], 9);
  // The same picture without the padding (132 bytes) has no room for a
  // trailer, and none is looked for: lines 0 and 1 show, line 2 stops where
  // the data ends.
  file.resize(picture::kPcxHeaderBytes + 4);
  ClearScreen(9);
  ASSERT_EQ(picture::ShowPcxBytes(file), 0);
  EXPECT_EQ(Video().pixels[0], 15);
  EXPECT_EQ(Video().pixels[640], 15);
  EXPECT_EQ(Video().pixels[1280 + 4], 9);
}

TEST_F(PcxViewerTest, WidthsThatAreNotWholeBytesShowTheirLastColumns) {
  // 100 x 2 pixels of colour 15: 13 bytes a plane line (of 14), the last one
  // with 4 pixels inside the picture and 4 of padding, set too.
  Bytes file = HeaderBytes(1, 4, 14, 99, 1);
  for (int row = 0; row < 2; ++row)
    for (int p = 0; p < 4; ++p) file.insert(file.end(), {0xCE, 0xFF});
  ClearScreen(2);
  ASSERT_EQ(picture::ShowPcxBytes(file), 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 110; ++x) EXPECT_EQ(Video().pixels[y * 640 + x], x < 100 && y < 2 ? 15 : 2) << x << "," << y;
}

TEST_F(PcxViewerTest, TallPicturesAreCutAndTruncatedOnesStop) {
  // 1000 rows of one colour: cut at screen row 479.
  Bytes tall = HeaderBytes(1, 4, 80, 639, 999);
  for (int row = 0; row < 1000; ++row) AppendPlaneCode(Bytes(320, 0xFF).data(), 320, tall);
  ClearScreen();
  ASSERT_EQ(picture::ShowPcxBytes(tall), 0);
  EXPECT_TRUE(std::all_of(Video().pixels, Video().pixels + kPixels, [](uint8_t p) { return p == 15; }));
  ExpectNothingBehindThePixels();

  // The drawn screen cut in the middle of its data: the rows before the cut
  // are shown, the rest of the screen is left as it was.
  Bytes file = WriteDrawnScreen("DRAWN.PCX");
  file.resize(128 + (file.size() - 128) / 2);
  ClearScreen(5);
  ASSERT_EQ(picture::ShowPcxBytes(file), 0);
  int first_untouched = 0;
  auto untouched = [this](int row) {
    return std::all_of(Video().pixels + row * 640, Video().pixels + row * 640 + 640, [](uint8_t p) { return p == 5; });
  };
  while (first_untouched < 480 && !untouched(first_untouched)) ++first_untouched;
  EXPECT_GT(first_untouched, 100);
  EXPECT_LT(first_untouched, 479);
  EXPECT_TRUE(std::equal(drawn.begin(), drawn.begin() + first_untouched * 640, Video().pixels));
  EXPECT_TRUE(std::all_of(Video().pixels + first_untouched * 640, Video().pixels + kPixels,
                          [](uint8_t p) { return p == 5; }));
}

TEST_F(PcxViewerTest, HeadersThatLieStayInsideTheScreen) {
  struct Lie {
    const char* name;
    int bits, planes, bytes_per_line, x_min, x_max, y_min, y_max;
  };
  const Lie lies[] = {
      {"no planes", 1, 0, 80, 0, 639, 0, 479},
      {"255 planes", 1, 255, 80, 0, 639, 0, 479},
      {"one plane of 8 bits, 640 wide", 8, 1, 640, 0, 639, 0, 479},
      {"bytes per line 0", 1, 4, 0, 0, 639, 0, 479},
      {"bytes per line 1000", 1, 4, 1000, 0, 639, 0, 479},
      {"bytes per line 65535", 1, 1, 65535, 0, 65535, 0, 10},
      {"width beyond the screen", 1, 4, 200, 0, 1599, 0, 479},
      {"bits per pixel 0", 0, 4, 80, 0, 639, 0, 479},
      {"bits per pixel 3", 3, 4, 80, 0, 639, 0, 479},
      {"bits per pixel 200", 200, 4, 80, 0, 639, 0, 479},
      {"window turned round", 1, 4, 80, 639, 0, 479, 0},
      {"rows 65535", 1, 4, 80, 0, 639, 0, 65535},
      {"rows from 65000", 1, 4, 80, 0, 639, 65000, 65535},
  };
  std::mt19937 random(11);
  for (const Lie& lie : lies) {
    Bytes file = HeaderBytes(lie.bits, lie.planes, lie.bytes_per_line, lie.x_max, lie.y_max, nullptr, lie.x_min,
                             lie.y_min);
    for (int i = 0; i < 40000; ++i) file.push_back(static_cast<uint8_t>(random()));
    ClearScreen();
    EXPECT_EQ(picture::ShowPcxBytes(file), 0) << lie.name;
    ExpectNothingBehindThePixels();
    EXPECT_TRUE(std::all_of(Video().pixels, Video().pixels + kPixels, [](uint8_t p) { return p < 16; })) << lie.name;
  }
}

TEST_F(PcxViewerTest, RandomBytesNeverCrash) {
  std::mt19937 random(3);
  for (int round = 0; round < 300; ++round) {
    Bytes file(random() % 5000);
    for (uint8_t& b : file) b = static_cast<uint8_t>(random());
    const bool decoded = file.size() >= 128 && round % 2 == 0;
    if (decoded) {
      file[0] = 0x0A;  // a PCX header, so that the data is decoded
      file[1] = 5;
      file[2] = 1;
      file[65] = 4;
    }
    ClearScreen();
    int16_t result = picture::ShowPcxBytes(file);
    EXPECT_EQ(result, decoded ? 0 : picture::kPcxNotAPicture) << round;
    ExpectNothingBehindThePixels();
  }
}

}  // namespace
