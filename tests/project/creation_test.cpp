// Creating a project: the records of a new project with and without a
// template, and the free-space probe (which leaves no file behind, and on a
// file system too small for it fails before any project file exists).
#include <gtest/gtest.h>

#include <cstdlib>

#include "fixture.h"
#include "machine/byte_codec.h"
#include "project/project_file.h"
#include "project/project_selection.h"

namespace {

using namespace project;
using testing_support::MachineFixture;

// Records count from 1: record 1 starts at byte 0, record 5 at 4 * kProjectRecordLength. The span
// points into the image, which must outlive it, and the number is not checked against the image's
// size, so the tests assert the size first.
std::span<const uint8_t, kProjectRecordLength> RecordOf(const std::vector<uint8_t>& image, int number) {
  return std::span<const uint8_t, kProjectRecordLength>(image.data() + (number - 1) * kProjectRecordLength,
                                                        kProjectRecordLength);
}

class CreationTest : public MachineFixture {};

TEST_F(CreationTest, ANewProjectHasItsFiveRecords) {
  ASSERT_EQ(CreateProjectFile("D:\\JOBS\\PLANT", "", "07-04-2026"), 0);
  const std::vector<uint8_t> image = ReadHostFile("JOBS/PLANT.KPJ");
  ASSERT_EQ(image.size(), 5u * kProjectRecordLength);
  const GeneralProjectRecord general = DecodeGeneralProjectRecord(RecordOf(image, 1));
  EXPECT_EQ(general.FormatMarker, kFormatMarkerNew);
  EXPECT_EQ(std::string(general.ProjectDate, 20), "07-04-2026          ");
  // The path "D:\JOBS\" has 8 characters, so 32 blanks fill the 40-character field.
  EXPECT_EQ(std::string(general.ProjectDirectory, 40), "D:\\JOBS\\" + std::string(32, ' '));
  EXPECT_EQ(machine::FixedTextTrimmed(general.ProjectName), "");
  for (int number = 2; number <= 4; ++number) {
    const CoverPageRecord page = DecodeCoverPageRecord(RecordOf(image, number));
    EXPECT_EQ(std::string(page.CoverLines[0], kCoverLineWidth), std::string(kCoverLineWidth, ' '));
    EXPECT_EQ(std::string(page.CoverLines[19], kCoverLineWidth), std::string(kCoverLineWidth, ' '));
  }
  // Comparing encoded bytes instead of single fields makes a difference anywhere in the drawing
  // record show.
  std::array<uint8_t, kProjectRecordLength> expected{};
  EncodeDrawingRecord(NewDrawingRecord(1), expected);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), RecordOf(image, 5).begin()));
  EXPECT_EQ(HostNames("JOBS"), (std::vector<std::string>{"PLANT.KPJ"}));
}

TEST_F(CreationTest, ATemplateGivesItsGeneralDataAndCoverButOneDefaultDrawing) {
  // Nine records stand for one general record, three cover pages and five drawings; the new
  // project must still come out with five records. Byte i is (i * 7 + 3) mod 256, so 3, 10, 17 and
  // so on. The pattern repeats only after 256 bytes, which exposes a copy shifted by less than
  // that.
  std::vector<uint8_t> model(9 * kProjectRecordLength);
  for (size_t i = 0; i < model.size(); ++i) model[i] = static_cast<uint8_t>(i * 7 + 3);
  WriteHostFile("MODEL.KPJ", model);
  ASSERT_EQ(CreateProjectFile("D:\\JOBS\\PLANT", "D:\\MODEL.KPJ", "07-04-2026"), 0);
  const std::vector<uint8_t> image = ReadHostFile("JOBS/PLANT.KPJ");
  ASSERT_EQ(image.size(), 5u * kProjectRecordLength);
  // The first four records match the template byte for byte, so the date passed to
  // CreateProjectFile does not replace the template's.
  EXPECT_TRUE(std::equal(model.begin(), model.begin() + 4 * kProjectRecordLength, image.begin()));
  // These are the defaults, not the template's byte pattern, so record 5 was built anew.
  EXPECT_EQ(DecodeDrawingRecord(RecordOf(image, 5)).GridDensity, 2);
  EXPECT_EQ(machine::FixedTextTrimmed(DecodeDrawingRecord(RecordOf(image, 5)).DrawingTitle), "DRAWING #1");
}

TEST_F(CreationTest, TheProbeLeavesNoFile) {
  // The two flags tell failures apart: opened is false when the directory is missing, while a full
  // file system gives opened true and ok false.
  const SpaceProbe probe = ProbeFreeSpace("D:\\JOBS\\PLANT");
  EXPECT_TRUE(probe.ok);
  EXPECT_TRUE(probe.opened);
  EXPECT_TRUE(HostNames("JOBS").empty());
  // A directory that is not there cannot take the probe.
  const SpaceProbe nowhere = ProbeFreeSpace("D:\\NOPE\\PLANT");
  EXPECT_FALSE(nowhere.ok);
  EXPECT_FALSE(nowhere.opened);
}

TEST_F(CreationTest, TooLittleSpaceFailsTheProbeBeforeAnyProjectFileExists) {
  const std::string mount_point = Host("SMALL").string();
  std::filesystem::create_directories(mount_point);
  const std::string mount = "mount -t tmpfs -o size=100k tmpfs '" + mount_point + "' 2>/dev/null";
  if (std::system(mount.c_str()) != 0) GTEST_SKIP() << "needs root to mount a small tmpfs";
  const SpaceProbe probe = ProbeFreeSpace("D:\\SMALL\\PLANT");
  // The names are read before the unmount, since afterwards the path would show the directory
  // underneath and not what the probe left.
  const std::vector<std::string> left = HostNames("SMALL");
  std::system(("umount '" + mount_point + "'").c_str());
  EXPECT_FALSE(probe.ok);
  EXPECT_TRUE(probe.opened);
  EXPECT_TRUE(left.empty());
}

}  // namespace

namespace {

// The fatal-error exit prints its line (also on standard output without a
// host) and ends the suite with the error's number.
TEST(FatalErrorExit, PrintsTheProgramsLineAndEnds) {
  // The statement runs in a child process and the pattern is matched against its standard error
  // only, so standard output is redirected there first.
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        std::freopen("/dev/stderr", "w", stdout);
        project::ProjectSelectionFatalError(61);
      },
      ::testing::ExitedWithCode(61), "\nKESTRAP:  ERROR 61\n");
}

}  // namespace
