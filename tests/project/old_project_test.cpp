// The old project layout: its record offsets, the checks that tell an old
// project from any other 9720-byte file, the conversion into the current
// layout (with devices looked up in the old library), and that a conversion
// leaves every other file, and a failed conversion's file, as it was.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "curvedb/curve_file.h"
#include "fixture.h"
#include "machine/byte_codec.h"
#include "project/old_project.h"
#include "project/project_file.h"
#include "tests/support/run_time_failure.h"
#include "tests/support/scoped_syscalls.h"

namespace {

using namespace project;
using testing_support::MachineFixture;

// Width is deduced from the array, so the field's size cannot be given wrongly, and a plain
// pointer does not compile.
template <size_t Width>
void Set(char (&field)[Width], std::string_view text) {
  machine::SetFixedText(field, text);
}

// Record numbers count from 1, as in the files, so record 2 starts at kOldRecordLength. The span
// is writable and changes the image in place; it must not outlive the vector or a resize of it.
std::span<uint8_t, kOldRecordLength> OldRecordOf(std::vector<uint8_t>& image, int number) {
  return std::span<uint8_t, kOldRecordLength>(image.data() + (number - 1) * kOldRecordLength, kOldRecordLength);
}

// The values form a plausible drawing, with each minimum below its maximum, so that
// IsOldProjectImage accepts it. Grid density 3 differs from a new drawing's 2, which shows that
// conversion carries the value instead of using the default. The device slots stay zero, meaning
// empty.
OldDrawingRecord SampleOldDrawing(std::string_view title) {
  OldDrawingRecord drawing{};
  Set(drawing.DrawingTitle, title);
  drawing.GridDensity = 3;
  drawing.CurrentMultiplier = 10;
  drawing.DrawingVoltage = 4160;
  drawing.MinCurrent = 0.5f;
  drawing.MaxCurrent = 5000;
  drawing.MinTime = 0.02f;
  drawing.MaxTime = 500;
  return drawing;
}

// An old project of two drawings: drawing 1 holds library devices 7 (slot 1)
// and 9 (slot 3); cover line n reads "COVER LINE n".
std::vector<uint8_t> SampleOldImage() {
  // Starting from blanks matters because records not written below keep this fill, and the
  // plausibility check turns down a zero byte in the cover.
  std::vector<uint8_t> image(kOldProjectLength, ' ');
  OldGeneralRecord general{};
  Set(general.ProjectDate, "01-15-1991");
  Set(general.ProjectLocation, "RIVER SITE");
  // A count of 2 makes records 2 and 3 the drawings; the drawing records after them stay blank and
  // are not looked at.
  general.DrawingCount = 2;
  Set(general.ProjectName, "MILL EXPANSION");
  Set(general.ProjectDesigner, "J SMITH");
  Set(general.ClientName, "ACME PAPER");
  Set(general.ClientAddress, "1 MILL ROAD");
  Set(general.ClientCity, "PAPERTOWN");
  Set(general.ClientPhone, "555-0100");
  EncodeOldGeneralRecord(general, OldRecordOf(image, 1));
  OldDrawingRecord first = SampleOldDrawing("FEEDER 1");
  // Slots 1 and 3 are filled and slot 2 is left empty, so a conversion that closed the gap would
  // be noticed.
  first.LibraryRecord[0] = 7;
  first.Setting[0] = 2.5f;
  first.Option[0] = 3;
  first.LibraryRecord[2] = 9;
  EncodeOldDrawingRecord(first, OldRecordOf(image, 2));
  EncodeOldDrawingRecord(SampleOldDrawing("MAIN BUS"), OldRecordOf(image, 3));
  for (int line = 0; line < kOldCoverLines; ++line) {
    char text[kCoverLineWidth];
    Set(text, "COVER LINE " + std::to_string(line + 1));
    // The fixed-width text carries no terminator, so exactly kCoverLineWidth bytes are copied.
    std::memcpy(OldRecordOf(image, kOldFirstCoverRecord + line / 2).data() + (line % 2) * kCoverLineWidth, text,
                kCoverLineWidth);
  }
  return image;
}

// Takes the place of the library file in the conversion test. It knows record 7 only and answers
// nullopt for others, so the sample's record 9 exercises the missing-device path without any file
// on disk.
std::optional<LibraryDevice> SampleLibrary(int record) {
  if (record != 7) return std::nullopt;
  LibraryDevice device{};
  Set(device.Model, "FRN-R-100");
  device.DeviceType = curvedb::kFuse;
  device.MeltI2t = 100;
  device.ClearI2t = 200;
  device.FuseRating = 100;
  return device;
}

// Read-only counterpart of OldRecordOf for the current layout. The number is not checked, so the
// image's size has to be asserted before this is used.
std::span<const uint8_t, kProjectRecordLength> NewRecordOf(const std::vector<uint8_t>& image, int number) {
  return std::span<const uint8_t, kProjectRecordLength>(image.data() + (number - 1) * kProjectRecordLength,
                                                        kProjectRecordLength);
}

TEST(OldLayout, RecordFieldsStandAtTheirOffsets) {
  std::vector<uint8_t> image = SampleOldImage();
  // The offsets are literals read through the byte codec, not through DecodeOldDrawingRecord. An
  // encoder and decoder that shared the same wrong offset would agree with each other but fail
  // here.
  std::span<const uint8_t> general = OldRecordOf(image, 1);
  EXPECT_EQ(std::string(general.begin(), general.begin() + 10), "01-15-1991");
  EXPECT_EQ(machine::GetInt16(general, 40), 2);
  EXPECT_EQ(std::string(general.begin() + 42, general.begin() + 56), "MILL EXPANSION");
  EXPECT_EQ(std::string(general.begin() + 84, general.begin() + 94), "ACME PAPER");
  EXPECT_EQ(std::string(general.begin() + 144, general.begin() + 152), "555-0100");
  std::span<const uint8_t> drawing = OldRecordOf(image, 2);
  EXPECT_EQ(std::string(drawing.begin(), drawing.begin() + 8), "FEEDER 1");
  EXPECT_EQ(machine::GetInt16(drawing, 14), 3);
  EXPECT_EQ(machine::GetInt16(drawing, 16), 10);
  EXPECT_EQ(machine::GetFloat32(drawing, 18), 4160.0f);
  // Library record numbers start at 22 with two bytes per slot, so slot 3 is at 22 + 2 * 2 = 26.
  // Ten slots end at 42, where the four-byte settings begin; these end at 82, where the two-byte
  // options begin and run to 102. Four axis limits follow, with the maximum time last, at 114.
  EXPECT_EQ(machine::GetInt16(drawing, 22), 7);
  EXPECT_EQ(machine::GetInt16(drawing, 26), 9);
  EXPECT_EQ(machine::GetFloat32(drawing, 42), 2.5f);
  EXPECT_EQ(machine::GetInt16(drawing, 82), 3);
  EXPECT_EQ(machine::GetFloat32(drawing, 102), 0.5f);
  EXPECT_EQ(machine::GetFloat32(drawing, 114), 500.0f);
  const OldDrawingRecord decoded = DecodeOldDrawingRecord(OldRecordOf(image, 2));
  EXPECT_EQ(decoded.LibraryRecord[2], 9);
  EXPECT_EQ(decoded.MaxCurrent, 5000.0f);
}

TEST(OldLayout, OnlyPlausibleOldProjectsAreAccepted) {
  // The undamaged sample must pass first; otherwise the rejections below would prove nothing about
  // the damage.
  EXPECT_TRUE(IsOldProjectImage(SampleOldImage()));
  struct Case {
    const char* what;
    void (*damage)(std::vector<uint8_t>&);
  };
  // Each entry spoils a valid image in one way, so the rejection can be put down to that damage.
  // Offsets up to kOldRecordLength lie in the general record: 40 is the drawing count, and byte 45
  // is the fourth character of the name that starts at 42. Adding kOldRecordLength reaches drawing
  // 1, where offset 110 is the minimum time; 900 there exceeds the maximum of 500. The lambdas
  // capture nothing, which lets them convert to plain function pointers.
  const Case cases[] = {
      {"all zero", [](std::vector<uint8_t>& image) { std::fill(image.begin(), image.end(), 0); }},
      {"all blank", [](std::vector<uint8_t>& image) { std::fill(image.begin(), image.end(), ' '); }},
      {"25 drawings", [](std::vector<uint8_t>& image) { machine::PutInt16(image, 40, 25); }},
      {"control code in the name", [](std::vector<uint8_t>& image) { image[45] = 7; }},
      {"multiplier 5", [](std::vector<uint8_t>& image) { machine::PutInt16(image, kOldRecordLength + 16, 5); }},
      {"voltage NaN",
       [](std::vector<uint8_t>& image) {
         // NaN compares false with every number, so a test for too small or too large values alone
         // would let it through.
         machine::PutFloat32(image, kOldRecordLength + 18, std::numeric_limits<float>::quiet_NaN());
       }},
      {"negative library record", [](std::vector<uint8_t>& image) { machine::PutInt16(image, 2 * kOldRecordLength + 22, -4); }},
      {"times reversed", [](std::vector<uint8_t>& image) { machine::PutFloat32(image, kOldRecordLength + 110, 900); }},
      {"zero byte in the cover", [](std::vector<uint8_t>& image) { image[30 * kOldRecordLength + 5] = 0; }},
      {"one byte short", [](std::vector<uint8_t>& image) { image.pop_back(); }},
  };
  for (const Case& c : cases) {
    // A fresh image for each case keeps one damage from adding to the next.
    std::vector<uint8_t> image = SampleOldImage();
    c.damage(image);
    EXPECT_FALSE(IsOldProjectImage(image)) << c.what;
  }
  // A drawing beyond the count is not looked at.
  std::vector<uint8_t> image = SampleOldImage();
  // This is record 4, a third drawing, while the count is 2. The same multiplier of 5 was rejected
  // in drawing 1.
  machine::PutInt16(image, 3 * kOldRecordLength + 16, 5);
  EXPECT_TRUE(IsOldProjectImage(image));
}

TEST(OldLayout, ConversionCarriesEveryFieldIntoTheCurrentLayout) {
  const std::vector<uint8_t> image = ConvertOldProjectImage(SampleOldImage(), "D:\\JOBS\\", SampleLibrary);
  // One general record, three cover pages and two drawings make six, so the drawings are records 5
  // and 6. The assertion guards the unchecked spans taken below.
  ASSERT_EQ(image.size(), 6u * kProjectRecordLength);

  const GeneralProjectRecord general = DecodeGeneralProjectRecord(NewRecordOf(image, 1));
  EXPECT_EQ(general.FormatMarker, kFormatMarkerConverted);
  EXPECT_EQ(machine::FixedTextTrimmed(general.ProjectName), "MILL EXPANSION");
  EXPECT_EQ(machine::FixedTextTrimmed(general.ProjectLocation), "RIVER SITE");
  EXPECT_EQ(machine::FixedTextTrimmed(general.ProjectDesigner), "J SMITH");
  EXPECT_EQ(machine::FixedTextTrimmed(general.ProjectDate), "01-15-1991");
  EXPECT_EQ(machine::FixedTextTrimmed(general.ClientName), "ACME PAPER");
  EXPECT_EQ(machine::FixedTextTrimmed(general.ClientAddress), "1 MILL ROAD");
  EXPECT_EQ(machine::FixedTextTrimmed(general.ClientCity), "PAPERTOWN");
  // Compared untrimmed to check the padding: 8 characters and 12 blanks fill the 20.
  EXPECT_EQ(std::string(general.ClientPhone, 20), "555-0100            ");
  EXPECT_EQ(machine::FixedTextTrimmed(general.ProjectComment), "");
  // The sample holds no database name, so the conversion supplies this one; the project directory
  // below comes from the function's second argument.
  EXPECT_EQ(machine::FixedTextTrimmed(general.DefaultCurveDatabase), "VANTO");
  EXPECT_EQ(machine::FixedTextTrimmed(general.ProjectDirectory), "D:\\JOBS\\");

  for (int cover = 0; cover < 3; ++cover) {
    const CoverPageRecord page = DecodeCoverPageRecord(NewRecordOf(image, 2 + cover));
    for (int line : {0, 19}) {
      EXPECT_EQ(machine::FixedTextTrimmed(page.CoverLines[line]),
                "COVER LINE " + std::to_string(cover * 20 + line + 1));
    }
  }

  const DrawingRecord first = DecodeDrawingRecord(NewRecordOf(image, 5));
  EXPECT_EQ(machine::FixedTextTrimmed(first.DrawingTitle), "FEEDER 1");
  EXPECT_EQ(first.GridDensity, 3);
  EXPECT_EQ(first.CurrentMultiplier, 10);
  EXPECT_EQ(first.DrawingVoltage, 4160.0f);
  EXPECT_EQ(first.MinCurrent, 0.5f);
  EXPECT_EQ(first.MaxTime, 500.0f);
  // Neither this flag nor the next is set in the old sample; the conversion turns both on.
  EXPECT_EQ(first.OneLineShown, 1);
  EXPECT_EQ(first.I2tCheck, 1);
  // A converted slot joins two sources: record number, setting and option come from the old
  // drawing, while the identifier, type, I2t values and fuse rating come from the library lookup.
  const DeviceSlot& found = first.Slot[0];
  EXPECT_EQ(machine::FixedTextTrimmed(found.CurveFileName), "VANTO");
  EXPECT_EQ(found.CurveRecordNumber, 7);
  EXPECT_EQ(machine::FixedTextTrimmed(found.DeviceId), "FRN-R-100");
  EXPECT_EQ(found.DeviceType, curvedb::kFuse);
  EXPECT_EQ(found.SettingValues[0], 2.5f);
  EXPECT_EQ(found.OptionValues[0], 3);
  EXPECT_EQ(found.MeltI2t, 100.0f);
  EXPECT_EQ(found.ClearI2t, 200.0f);
  EXPECT_EQ(found.FuseRating, 100.0f);
  EXPECT_EQ(found.VoltageScaling, 2);
  // A device the library lacks keeps its record number with blank data.
  const DeviceSlot& missing = first.Slot[2];
  EXPECT_EQ(missing.CurveRecordNumber, 9);
  EXPECT_EQ(machine::FixedTextTrimmed(missing.DeviceId), "");
  EXPECT_EQ(missing.DeviceType, 0);
  // An old record number of 0 means an empty slot. It stays 0 and does not receive the curve file
  // name that slot 1 was given.
  EXPECT_EQ(first.Slot[1].CurveRecordNumber, 0);
  EXPECT_EQ(machine::FixedTextTrimmed(first.Slot[1].CurveFileName), "");

  const DrawingRecord second = DecodeDrawingRecord(NewRecordOf(image, 6));
  EXPECT_EQ(machine::FixedTextTrimmed(second.DrawingTitle), "MAIN BUS");
}

class ConvertOldProjectTest : public MachineFixture {};

TEST_F(ConvertOldProjectTest, AnOldProjectIsRewrittenWithTheLibrarysDevices) {
  WriteHostFile("JOBS/OLD.KPJ", SampleOldImage());
  // The old library: device records of the curve database layout.
  std::vector<uint8_t> library(8 * curvedb::kCurveRecordLength, 0);
  curvedb::DeviceRecord device{};
  curvedb::InitDeviceRecord(device);
  device.DeviceType = curvedb::kOverloadRelay;
  Set(device.Model, "OL-RELAY-9");
  device.MeltI2t = 11;
  device.ClearI2t = 22;
  // No fuse rating is set on this device. The conversion takes it from this curve current, so the
  // slot's FuseRating is expected to be 33.
  device.CurveCurrent[0][2] = 33;
  // Record 7 starts at 6 * kCurveRecordLength, because library records also count from 1.
  curvedb::EncodeDeviceRecord(device, std::span<uint8_t, curvedb::kCurveRecordLength>(
                                          library.data() + 6 * curvedb::kCurveRecordLength,
                                          curvedb::kCurveRecordLength));
  // The library stands beside the project; ConvertOldProject is given only the project's path,
  // without an extension, and has to find both files from it.
  WriteHostFile("JOBS/VANTO.LIB", library);

  EXPECT_EQ(ConvertOldProject("D:\\JOBS\\OLD"), ConversionResult::kConverted);
  const std::vector<uint8_t> image = ReadHostFile("JOBS/OLD.KPJ");
  ASSERT_EQ(image.size(), 6u * kProjectRecordLength);
  EXPECT_EQ(DecodeGeneralProjectRecord(NewRecordOf(image, 1)).FormatMarker, kFormatMarkerConverted);
  const DeviceSlot slot = DecodeDrawingRecord(NewRecordOf(image, 5)).Slot[0];
  EXPECT_EQ(machine::FixedTextTrimmed(slot.DeviceId), "OL-RELAY-9");
  EXPECT_EQ(slot.DeviceType, curvedb::kOverloadRelay);
  EXPECT_EQ(slot.MeltI2t, 11.0f);
  EXPECT_EQ(slot.ClearI2t, 22.0f);
  EXPECT_EQ(slot.FuseRating, 33.0f);
  // Record 9 lies past the library's end.
  EXPECT_EQ(machine::FixedTextTrimmed(DecodeDrawingRecord(NewRecordOf(image, 5)).Slot[2].DeviceId), "");
  // The exact listing also shows that no temporary or backup file stays behind.
  EXPECT_EQ(HostNames("JOBS"), (std::vector<std::string>{"OLD.KPJ", "VANTO.LIB"}));
  // Converted once: the second run leaves it alone.
  EXPECT_EQ(ConvertOldProject("D:\\JOBS\\OLD"), ConversionResult::kUnchanged);
  EXPECT_EQ(ReadHostFile("JOBS/OLD.KPJ"), image);
}

TEST_F(ConvertOldProjectTest, OtherFilesAreReportedAndNeverChanged) {
  // Only the general record is filled in; the other four stay zero, so kUnchanged does not depend
  // on what they hold.
  std::vector<uint8_t> current(5 * kProjectRecordLength, 0);
  EncodeGeneralProjectRecord(NewGeneralProjectRecord("01-01-2000", "D:\\JOBS\\"),
                             std::span<uint8_t, kProjectRecordLength>(current.data(), kProjectRecordLength));
  // The length is that of an old project but the contents are not: the drawing count at offset 40
  // reads 0x5A5A, or 23130. Length alone must not be enough to start a conversion.
  std::vector<uint8_t> not_old(kOldProjectLength, 0x5A);
  not_old[3] = 1;
  // Neither the old project's length nor a whole number of current records.
  const std::vector<uint8_t> odd_length(4 * kProjectRecordLength + 100, ' ');
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    ConversionResult expected;
  };
  const Case cases[] = {
      {"CURRENT", current, ConversionResult::kUnchanged},
      {"NOTOLD", not_old, ConversionResult::kNotOld},
      {"ODD", odd_length, ConversionResult::kWrongLength},
      {"EMPTY", {}, ConversionResult::kWrongLength},
  };
  for (const Case& c : cases) {
    WriteHostFile(std::string("JOBS/") + c.name + ".KPJ", c.bytes);
    EXPECT_EQ(ConvertOldProject(std::string("D:\\JOBS\\") + c.name), c.expected) << c.name;
    EXPECT_EQ(ReadHostFile(std::string("JOBS/") + c.name + ".KPJ"), c.bytes) << c.name;
  }
  EXPECT_EQ(ConvertOldProject("D:\\JOBS\\NOSUCH"), ConversionResult::kMissing);
  // NOSUCH.KPJ is absent from the list, so asking for a missing project does not create it.
  EXPECT_EQ(HostNames("JOBS"), (std::vector<std::string>{"CURRENT.KPJ", "EMPTY.KPJ", "NOTOLD.KPJ", "ODD.KPJ"}));
}

// Has the signature of pwrite, whose place it takes in the system call table. Returning -1 with
// ENOSPC is how a full disk looks to the caller.
ssize_t FailingWrite(int, const void*, size_t, off_t) {
  errno = ENOSPC;
  return -1;
}

TEST_F(ConvertOldProjectTest, AFailedWriteKeepsTheOldFileWhole) {
  const std::vector<uint8_t> old = SampleOldImage();
  WriteHostFile("JOBS/OLD.KPJ", old);
  int raised = 0;
  {
    // The inner block limits the failing write to the conversion; the sample is written before it
    // and the results are read after it.
    const kestra_test::ScopedSyscalls injected;
    injected.table().pwrite = FailingWrite;
    raised = kestra_test::RunTimeNumberOf([] { ConvertOldProject("D:\\JOBS\\OLD"); });
  }
  EXPECT_EQ(raised, machine::kDiskFull);
  // A conversion that wrote over the project in place could not promise this, so the new contents
  // must not touch the old file until they are written.
  EXPECT_EQ(ReadHostFile("JOBS/OLD.KPJ"), old);
  EXPECT_EQ(HostNames("JOBS"), (std::vector<std::string>{"OLD.KPJ"}));
}

}  // namespace
