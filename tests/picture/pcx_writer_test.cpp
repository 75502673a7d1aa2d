// WriteScreenPcx: the file it writes, its buffers and every failure result,
// with no file left behind after a failure.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "picture_fixture.h"

namespace {

using picture_test::MemoryBudget;
using picture_test::PictureTest;
using Bytes = std::vector<uint8_t>;
using picture_test::Word;

// Records the size of every write and can fail one of them.
struct WriteSpy {
  // The members are static because the system-call table holds a plain function pointer, which has
  // no object to work on. The state outlives a test, so Install has to reset it.
  static inline std::vector<size_t> sizes;
  static inline int fail_at = -1;    // index of the write that fails
  static inline ssize_t stored = 0;  // bytes it stores; -1 = error
  static inline int error = 0;
  static inline decltype(machine::FileSyscalls::pwrite) real = nullptr;
  static ssize_t Pwrite(int fd, const void* buffer, size_t count, off_t offset) {
    // Taken before the push, so the index counts from 0: the header is write 0 and the data starts
    // at write 1.
    int index = static_cast<int>(sizes.size());
    sizes.push_back(count);
    if (index == fail_at) {
      if (stored < 0) {
        errno = error;
        return -1;
      }
      // A short write really stores the first bytes and returns that smaller count, so the file on
      // disk holds a partial picture when the writer notices.
      return real(fd, buffer, static_cast<size_t>(stored), offset);
    }
    return real(fd, buffer, count, offset);
  }
  // A fail_index of -1 matches no write and leaves pure recording. Call RestoreSyscalls before
  // installing again in the same test: otherwise real would point to Pwrite itself and the next
  // write would recurse without end.
  static void Install(int fail_index, ssize_t bytes_stored, int error_number) {
    sizes.clear();
    fail_at = fail_index;
    stored = bytes_stored;
    error = error_number;
    real = machine::Syscalls().pwrite;
    machine::Syscalls().pwrite = Pwrite;
  }
};

class PcxWriterTest : public PictureTest {};

TEST_F(PcxWriterTest, OneColourScreenGivesTwelveBytesALine) {
  std::memset(Video().pixels, 15, sizeof Video().pixels);
  ASSERT_EQ(picture::WriteScreenPcx("C:\\ONE.PCX"), 0);
  Bytes file = picture_test::ReadHostFile(HostFile("ONE.PCX"));
  // A line is 320 bytes of FFh: five runs of 63 and one of 5, six pairs or 12 bytes. The whole
  // file is 128 + 5760 = 5888 bytes.
  ASSERT_EQ(file.size(), 128u + 480u * 12u);
  // All four planes are FFh: runs go on across the planes of a line and
  // restart on every line.
  Bytes line = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xC5, 0xFF};
  for (int row = 0; row < 480; ++row)
    ASSERT_TRUE(std::equal(line.begin(), line.end(), file.begin() + 128 + row * 12)) << row;
}

TEST_F(PcxWriterTest, WritesFullOutputBuffersAndTruncatesAnOldFile) {
  picture_test::WriteHostFile(HostFile("OLD.PCX"), Bytes(300000, 0x77));
  picture_test::DrawTestScreen(Video());
  WriteSpy::Install(-1, 0, 0);
  ASSERT_EQ(picture::WriteScreenPcx("C:\\old.pcx"), 0);
  Bytes file = picture_test::ReadHostFile(HostFile("OLD.PCX"));
  // The header, then one write per full 5000-byte buffer and the rest.
  ASSERT_GE(WriteSpy::sizes.size(), 3u);
  EXPECT_EQ(WriteSpy::sizes.front(), 128u);
  size_t total = 0;
  for (size_t i = 0; i < WriteSpy::sizes.size(); ++i) {
    total += WriteSpy::sizes[i];
    // The header and the last write are left out, as only the writes between them must fill the
    // buffer exactly.
    if (i > 0 && i + 1 < WriteSpy::sizes.size()) {
      EXPECT_EQ(WriteSpy::sizes[i], 5000u) << i;
    }
  }
  // Equal sizes show that nothing of the 300000 old bytes remains behind the new data.
  EXPECT_EQ(file.size(), total);
  // The data is the code of the screen's lines.
  Bytes expected;
  // The expected data is built without an output buffer, so a byte lost or repeated where one
  // 5000-byte write ends and the next begins would show.
  Bytes line(320);
  for (int row = 0; row < 480; ++row) {
    picture::ReadScreenLine(18, line, row);
    picture::AppendPcxLine(line, expected);
  }
  EXPECT_EQ(file.size(), 128 + expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), file.begin() + 128));
}

TEST_F(PcxWriterTest, MemoryShortShrinksTheOutputBufferThenFails) {
  picture_test::DrawTestScreen(Video());
  // 1400 bytes: the 320-byte line buffer and a 1000-byte output buffer.
  MemoryBudget::Install(1400);
  WriteSpy::Install(-1, 0, 0);
  ASSERT_EQ(picture::WriteScreenPcx("C:\\SMALL.PCX"), 0);
  // The line buffer leaves 1080 bytes free, so 5000, 4000 and 2000 are refused and 1000 fits.
  EXPECT_EQ(MemoryBudget::requests, (std::vector<size_t>{320, 5000, 4000, 2000, 1000}));
  for (size_t i = 1; i + 1 < WriteSpy::sizes.size(); ++i) EXPECT_EQ(WriteSpy::sizes[i], 1000u) << i;
  EXPECT_EQ(MemoryBudget::free_bytes, 1400u);  // both buffers released
  Bytes small = picture_test::ReadHostFile(HostFile("SMALL.PCX"));
  picture::SetPcxAllocator(nullptr);
  ASSERT_EQ(picture::WriteScreenPcx("C:\\FULL.PCX"), 0);
  // The buffer size may change how the data is cut into writes, but not the bytes of the file.
  EXPECT_EQ(small, picture_test::ReadHostFile(HostFile("FULL.PCX")));
  // Both files have to go, since the test ends by expecting an empty drive after the failures
  // below.
  std::filesystem::remove(HostFile("SMALL.PCX"));
  std::filesystem::remove(HostFile("FULL.PCX"));

  // 900 bytes: no output buffer at any size tried.
  MemoryBudget::Install(900);
  EXPECT_EQ(picture::WriteScreenPcx("C:\\SHORT.PCX"), -2);
  EXPECT_EQ(MemoryBudget::requests, (std::vector<size_t>{320, 5000, 4000, 2000, 1000}));
  // With 580 bytes left after the line buffer, even 1000 is refused; the line buffer must still be
  // given back.
  EXPECT_EQ(MemoryBudget::free_bytes, 900u);
  // 300 bytes: not even the line buffer.
  MemoryBudget::Install(300);
  EXPECT_EQ(picture::WriteScreenPcx("C:\\SHORT.PCX"), -2);
  EXPECT_TRUE(FilesLeft().empty());
}

TEST_F(PcxWriterTest, FailedWritesDeleteTheFile) {
  picture_test::DrawTestScreen(Video());
  struct WriteFailure {
    const char* name;
    int fail_at;
    ssize_t stored;
    int error;
    int16_t result;
  };
  // A short count, ENOSPC and EDQUOT all give -4, while EACCES comes back as the positive code 5.
  // The quota case needs a fourth write, so the picture must code to more than 10000 bytes; a
  // screen of one colour, with 5760, would never reach it.
  const WriteFailure failures[] = {
      {"short header write", 0, 100, 0, -4},
      {"short data write", 2, 4000, 0, -4},
      {"nothing stored", 1, 0, 0, -4},
      {"disk full error", 1, -1, ENOSPC, -4},
      {"quota error", 3, -1, EDQUOT, -4},
      {"access error", 1, -1, EACCES, 5},
  };
  for (const WriteFailure& f : failures) {
    WriteSpy::Install(f.fail_at, f.stored, f.error);
    EXPECT_EQ(picture::WriteScreenPcx("C:\\FAIL.PCX"), f.result) << f.name;
    EXPECT_EQ(WriteSpy::sizes.size(), static_cast<size_t>(f.fail_at + 1)) << f.name << ": stops at the failure";
    EXPECT_TRUE(FilesLeft().empty()) << f.name;
    // Puts the true pwrite back so that the next Install does not save the spy as the real call.
    RestoreSyscalls();
  }
}

TEST_F(PcxWriterTest, CannotCreateAndUnsupportedTypes) {
  EXPECT_EQ(picture::WriteScreenPcx("C:\\NOWHERE\\X.PCX"), -1);
  EXPECT_EQ(picture::WriteScreenPcx("Q:\\X.PCX"), -1);
  std::filesystem::create_directory(HostFile("DIR"));
  EXPECT_EQ(picture::WriteScreenPcx("C:\\DIR"), -1);
  // Removed so that the final check sees only what the writer itself left.
  std::filesystem::remove(HostFile("DIR"));
  for (int type : {3, 15, 25, 95}) {
    picture::SelectDisplayType(type, 0, 0);
    EXPECT_EQ(picture::WriteScreenPcx("C:\\X.PCX"), -3) << type;
  }
  EXPECT_TRUE(FilesLeft().empty());
}

TEST_F(PcxWriterTest, Type19HasThe256ColourTrailer) {
  picture::SelectDisplayType(19, 0, 0);
  // The masks keep each component within the DAC's 6 bits, and the three formulas differ so that
  // swapped components are noticed. Register 255 gets 63, 61 and 0.
  for (int k = 0; k < 256; ++k) machine::SetDacRegister(k, k & 63, (k * 3) & 63, (255 - k) & 63);
  std::memset(Video().pixels, 9, sizeof Video().pixels);
  ASSERT_EQ(picture::WriteScreenPcx("C:\\VGA.PCX"), 0);
  Bytes file = picture_test::ReadHostFile(HostFile("VGA.PCX"));
  // 200 lines of 320 equal bytes take 12 bytes each, and the trailer is a marker byte plus 256 x 3
  // palette bytes: 128 + 2400 + 769 = 3297.
  ASSERT_EQ(file.size(), 128u + 200u * 12u + 769u);
  EXPECT_EQ(file[3], 8);
  EXPECT_EQ(file[65], 1);
  EXPECT_EQ(Word(file.data(), 66), 320);
  const uint8_t* trailer = file.data() + file.size() - 769;
  EXPECT_EQ(trailer[0], 0x0C);
  for (int k = 0; k < 256; ++k) {
    // Trailer components are scaled to 8 bits like the header palette: the last entry is 252, 244,
    // 0.
    EXPECT_EQ(trailer[1 + k * 3], (k & 63) << 2) << k;
    EXPECT_EQ(trailer[2 + k * 3], ((k * 3) & 63) << 2) << k;
    EXPECT_EQ(trailer[3 + k * 3], ((255 - k) & 63) << 2) << k;
  }
}

}  // namespace
