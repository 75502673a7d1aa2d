// The project file's record codecs: every field at the offset of the record
// layout, reserved bytes carried, the values of a new project, the drawing
// count and the usability check of damaged drawings.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "machine/byte_codec.h"
#include "project/project_file.h"

namespace {

using namespace project;
using Bytes = std::array<uint8_t, kProjectRecordLength>;

// Checks that each record of a project file is encoded to fixed byte offsets and decoded back
// without loss, and that new and damaged records get the expected values and verdicts. The layout
// tests fill a record with recognisable values, encode it, read the bytes at literal offsets, then
// decode and encode again and compare the whole buffer. The literal offsets catch a field placed
// wrongly in the same way by encoder and decoder, which the round trip alone would miss. TextAt
// keeps padding and zero bytes, so its results compare at full field width.
std::string TextAt(const Bytes& bytes, size_t offset, size_t width) {
  return std::string(reinterpret_cast<const char*>(bytes.data()) + offset, width);
}

// Encodes into two buffers of different fill: a byte that no field writes
// shows up as a difference.
template <typename Record, typename Encode>
Bytes EncodeCoveringEveryByte(const Record& record, Encode encode) {
  Bytes first;
  Bytes second;
  // The two fills differ in every bit, so a byte the encoder leaves alone reads 0xAA in one buffer
  // and 0x55 in the other. Equal buffers thus prove full coverage whatever the values of the
  // record are.
  first.fill(0xAA);
  second.fill(0x55);
  encode(record, first);
  encode(record, second);
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i], second[i]) << "byte " << i << " is not written by any field";
  }
  return first;
}

TEST(ByteCodec, LittleEndianIntegersAndSingles) {
  std::array<uint8_t, 8> bytes{};
  // Offsets 1 and 3 are odd on purpose: the record layouts hold numbers at unaligned places. -2 is
  // 0xFFFE and is stored low byte first, as FE FF; 1.0f is 0x3F800000, stored as 00 00 80 3F.
  machine::PutInt16(bytes, 1, -2);
  EXPECT_EQ(bytes[1], 0xFE);
  EXPECT_EQ(bytes[2], 0xFF);
  machine::PutFloat32(bytes, 3, 1.0f);
  EXPECT_EQ(bytes[3], 0x00);
  EXPECT_EQ(bytes[4], 0x00);
  EXPECT_EQ(bytes[5], 0x80);
  EXPECT_EQ(bytes[6], 0x3F);
  EXPECT_EQ(machine::GetInt16(bytes, 1), -2);
  EXPECT_EQ(machine::GetFloat32(bytes, 3), 1.0f);
}

TEST(ByteCodec, FixedTextsArePaddedCutAndTrimmed) {
  // A fixed text has no terminating zero, so the whole field must be read with its width, as
  // std::string(field, 6) does.
  char field[6];
  machine::SetFixedText(field, "AB");
  EXPECT_EQ(std::string(field, 6), "AB    ");
  EXPECT_EQ(machine::FixedTextTrimmed(field), "AB");
  // Eight characters into six: the tail is dropped and nothing is written past the field.
  machine::SetFixedText(field, "ABCDEFGH");
  EXPECT_EQ(std::string(field, 6), "ABCDEF");
}

TEST(GeneralProjectRecord, EveryFieldAtItsOffset) {
  GeneralProjectRecord record{};
  record.FormatMarker = 0x1234;
  // The field pointers refer into the record above, so filling them through this table changes the
  // record that is encoded.
  struct Text { char* field; size_t width; size_t offset; const char* value; };
  const Text texts[] = {
      {record.ProjectName, 20, 2, "NAME"},          {record.ProjectLocation, 20, 22, "LOCATION"},
      {record.ProjectDesigner, 20, 42, "DESIGNER"}, {record.ProjectDate, 20, 62, "01-02-2024"},
      {record.ClientName, 20, 82, "CLIENT"},        {record.ClientAddress, 20, 102, "ADDRESS"},
      {record.ClientCity, 20, 122, "CITY"},         {record.ClientPhone, 20, 142, "PHONE"},
      {record.ProjectComment, 62, 162, "COMMENT"},  {record.DefaultCurveDatabase, 10, 224, "CURVES"},
      {record.ProjectDirectory, 40, 234, "D:\\JOBS\\"},
  };
  for (const Text& text : texts) {
    // Points instead of spaces fill the rest of the field, so an encoder that trimmed or padded
    // the text again would be noticed.
    std::memset(text.field, '.', text.width);
    std::memcpy(text.field, text.value, std::strlen(text.value));
  }
  // Multiplying by 7 makes neighbouring bytes differ by more than one, so a reserved area that is
  // shifted or cleared does not match.
  for (size_t i = 0; i < sizeof record.Reserved274; ++i) record.Reserved274[i] = static_cast<uint8_t>(i * 7 + 1);

  Bytes bytes = EncodeCoveringEveryByte(record, EncodeGeneralProjectRecord);
  EXPECT_EQ(machine::GetInt16(bytes, 0), 0x1234);
  for (const Text& text : texts) {
    std::string expected(text.width, '.');
    expected.replace(0, std::strlen(text.value), text.value);
    EXPECT_EQ(TextAt(bytes, text.offset, text.width), expected) << text.value;
  }
  EXPECT_EQ(bytes[274], 1);
  // The last byte of the record is reserved byte 1584, since 274 + 1584 = 1858. Its value is 1584
  // * 7 + 1 = 11089, which keeps 81 in one byte.
  EXPECT_EQ(bytes[1858], static_cast<uint8_t>(1584 * 7 + 1));

  GeneralProjectRecord decoded = DecodeGeneralProjectRecord(bytes);
  Bytes again{};
  // With the offsets proved above, equal bytes here show that the decoder reads each field from
  // where the encoder puts it.
  EncodeGeneralProjectRecord(decoded, again);
  EXPECT_EQ(again, bytes);
}

TEST(CoverPageRecord, LinesAndReservedTail) {
  CoverPageRecord record{};
  // Each line gets its own letter, from A to T for the twenty lines, so the checks of the first
  // and last line also prove their order.
  for (int line = 0; line < kCoverLines; ++line) {
    std::memset(record.CoverLines[line], 'A' + line, kCoverLineWidth);
  }
  for (size_t i = 0; i < sizeof record.Reserved1520; ++i) record.Reserved1520[i] = static_cast<uint8_t>(i + 3);
  Bytes bytes = EncodeCoveringEveryByte(record, EncodeCoverPageRecord);
  EXPECT_EQ(TextAt(bytes, 0, 76), std::string(76, 'A'));
  EXPECT_EQ(TextAt(bytes, 19 * 76, 76), std::string(76, 'A' + 19));
  // The twenty lines of 76 characters end at 1520, where the reserved tail begins with the value
  // 3.
  EXPECT_EQ(bytes[1520], 3);
  Bytes again{};
  EncodeCoverPageRecord(DecodeCoverPageRecord(bytes), again);
  EXPECT_EQ(again, bytes);
}

// Distinct values in every field of a drawing, so that any two fields
// swapped or shifted show up.
DrawingRecord DistinctDrawing() {
  // Slot numbers are single digits, so the texts have the same length in every slot and the
  // padding expected by the layout test is constant.
  DrawingRecord record{};
  for (int s = 0; s < kSlotCount; ++s) {
    DeviceSlot& slot = record.Slot[s];
    machine::SetFixedText(slot.CurveFileName, "FILE" + std::to_string(s));
    machine::SetFixedText(slot.DeviceId, "DEVICE" + std::to_string(s));
    machine::SetFixedText(slot.LabelText, "LABEL" + std::to_string(s));
    slot.CurveRecordNumber = static_cast<int16_t>(100 + s);
    slot.VoltageScaling = static_cast<int16_t>(200 + s);
    slot.Reserved300 = static_cast<int16_t>(300 + s);
    slot.ColourIndex = static_cast<int16_t>(400 + s);
    slot.HatchIndex = static_cast<int16_t>(500 + s);
    for (int v = 0; v < kSlotValues; ++v) {
      // Slot and value number together give one running index: s = 2 and v = 3 make 33, stored as
      // 1033 here and as 33.5 in the setting. A table laid out by value first would put them
      // elsewhere.
      slot.OptionValues[v] = static_cast<int16_t>(1000 + s * 15 + v);
      slot.SettingValues[v] = 0.5f + static_cast<float>(s * 15 + v);
    }
    // Quarters and halves are exact in a float at this size, so the layout test can compare with
    // == and needs no tolerance.
    slot.MeltI2t = 2000.25f + s;
    slot.ClearI2t = 3000.25f + s;
    slot.LabelCurrent = 4000.5f + s;
    slot.LabelTime = 5000.5f + s;
    slot.LabelAux = 6000.5f + s;
    slot.DeviceType = static_cast<int16_t>(700 + s);
    slot.FuseRating = 7000.5f + s;
    record.OneLineSequence[s] = static_cast<int16_t>(800 + s);
  }
  for (size_t i = 0; i < sizeof record.Reserved240; ++i) record.Reserved240[i] = static_cast<uint8_t>(0xC0 + i);
  for (size_t i = 0; i < sizeof record.Reserved1713; ++i) record.Reserved1713[i] = static_cast<uint8_t>(i + 9);
  machine::SetFixedText(record.DrawingTitle, "TITLE OF IT");
  record.GridDensity = 901;
  record.GridLineStyle = 902;
  record.CurrentMultiplier = 903;
  record.MinCurrent = 1.5f;
  record.MaxCurrent = 2.5f;
  record.MinTime = 3.5f;
  record.MaxTime = 4.5f;
  record.DrawingVoltage = 5.5f;
  record.OneLineShown = 904;
  record.I2tCheck = 905;
  return record;
}

TEST(DrawingRecord, EveryFieldAtItsOffset) {
  const DrawingRecord record = DistinctDrawing();
  Bytes bytes = EncodeCoveringEveryByte(record, EncodeDrawingRecord);

  for (size_t s = 0; s < kSlotCount; ++s) {
    SCOPED_TRACE("slot " + std::to_string(s + 1));
    const int n = static_cast<int>(s);
    // The file keeps the slots field by field, not slot by slot: ten file names, later ten device
    // names, and so on. The device name of the third slot, s = 2, starts at 100 + 2 * 14 = 128.
    EXPECT_EQ(TextAt(bytes, 0 + s * 10, 10), "FILE" + std::to_string(s) + "     ");
    EXPECT_EQ(TextAt(bytes, 100 + s * 14, 14), "DEVICE" + std::to_string(s) + "       ");
    EXPECT_EQ(TextAt(bytes, 1379 + s * 13, 13), "LABEL" + std::to_string(s) + "       ");
    // Each pair is the offset of the first slot and the value for this one; the step to the next
    // slot is two bytes here and four for the reals below.
    const struct { size_t offset; int value; } words[] = {
        {260, 100 + n}, {280, 200 + n}, {300, 300 + n}, {333, 400 + n},
        {353, 500 + n}, {1631, 800 + n}, {1651, 700 + n},
    };
    for (const auto& word : words) {
      EXPECT_EQ(machine::GetInt16(bytes, word.offset + s * 2), word.value) << "offset " << word.offset;
    }
    const struct { size_t offset; float value; } reals[] = {
        {1299, 2000.25f + n}, {1339, 3000.25f + n}, {1509, 4000.5f + n},
        {1549, 5000.5f + n},  {1589, 6000.5f + n},  {1671, 7000.5f + n},
    };
    for (const auto& real : reals) {
      EXPECT_EQ(machine::GetFloat32(bytes, real.offset + s * 4), real.value) << "offset " << real.offset;
    }
    for (size_t v = 0; v < kSlotValues; ++v) {
      // For s = 2 and v = 3 the index 33 gives offset 399 + 33 * 2 = 465, and for the setting 699
      // + 33 * 4 = 831.
      EXPECT_EQ(machine::GetInt16(bytes, 399 + (s * 15 + v) * 2), 1000 + n * 15 + static_cast<int>(v));
      EXPECT_EQ(machine::GetFloat32(bytes, 699 + (s * 15 + v) * 4), 0.5f + static_cast<float>(s * 15 + v));
    }
  }
  EXPECT_EQ(bytes[240], 0xC0);
  EXPECT_EQ(bytes[259], 0xC0 + 19);
  EXPECT_EQ(TextAt(bytes, 320, 13), "TITLE OF IT  ");
  EXPECT_EQ(machine::GetInt16(bytes, 373), 901);
  EXPECT_EQ(machine::GetInt16(bytes, 375), 902);
  EXPECT_EQ(machine::GetInt16(bytes, 377), 903);
  EXPECT_EQ(machine::GetFloat32(bytes, 379), 1.5f);
  EXPECT_EQ(machine::GetFloat32(bytes, 383), 2.5f);
  EXPECT_EQ(machine::GetFloat32(bytes, 387), 3.5f);
  EXPECT_EQ(machine::GetFloat32(bytes, 391), 4.5f);
  EXPECT_EQ(machine::GetFloat32(bytes, 395), 5.5f);
  EXPECT_EQ(machine::GetInt16(bytes, 1629), 904);
  EXPECT_EQ(machine::GetInt16(bytes, 1711), 905);
  EXPECT_EQ(bytes[1713], 9);
  // The last reserved byte has index 145 and closes the record at 1713 + 145 = 1858.
  EXPECT_EQ(bytes[1858], 9 + 145);

  Bytes again{};
  // The bytes can only come back equal because the stored I2tCheck is 905; a 0 would be read as 1
  // and written back as 1.
  EncodeDrawingRecord(DecodeDrawingRecord(bytes), again);
  EXPECT_EQ(again, bytes);
}

TEST(DrawingRecord, StoredI2tCheckZeroReadsAsOn) {
  Bytes bytes{};
  EncodeDrawingRecord(NewDrawingRecord(1), bytes);
  for (int stored : {0, 1, 2}) {
    // Written straight into the encoded bytes, so the decoder alone decides what a stored 0 means.
    machine::PutInt16(bytes, 1711, static_cast<int16_t>(stored));
    EXPECT_EQ(DecodeDrawingRecord(bytes).I2tCheck, stored == 0 ? 1 : stored) << stored;
  }
}

TEST(NewProject, GeneralAndCoverRecords) {
  GeneralProjectRecord general = NewGeneralProjectRecord("03-04-2025", "D:\\JOBS\\");
  Bytes bytes{};
  EncodeGeneralProjectRecord(general, bytes);
  EXPECT_EQ(machine::GetInt16(bytes, 0), 200);
  EXPECT_EQ(TextAt(bytes, 2, 60), std::string(60, ' '));
  EXPECT_EQ(TextAt(bytes, 62, 20), "03-04-2025          ");
  // Four client texts of 20, the comment of 62 and the curve database name of 10 make these 152
  // bytes, all blank in a new project.
  EXPECT_EQ(TextAt(bytes, 82, 152), std::string(152, ' '));
  EXPECT_EQ(TextAt(bytes, 234, 40), "D:\\JOBS\\" + std::string(32, ' '));
  EXPECT_EQ(TextAt(bytes, 274, 1585), std::string(1585, '\0'));

  // The buffer still holds the general record, so the expected spaces and zeros can only come from
  // the cover encoder overwriting it.
  EncodeCoverPageRecord(NewCoverPageRecord(), bytes);
  EXPECT_EQ(TextAt(bytes, 0, 1520), std::string(1520, ' '));
  EXPECT_EQ(TextAt(bytes, 1520, 339), std::string(339, '\0'));
}

TEST(NewProject, DrawingDefaults) {
  DrawingRecord drawing = NewDrawingRecord(12);
  // The title field is 13 wide: DRAWING #12 takes 11 characters and gets two spaces, DRAWING #1
  // gets three.
  EXPECT_EQ(std::string(drawing.DrawingTitle, 13), "DRAWING #12  ");
  EXPECT_EQ(std::string(NewDrawingRecord(1).DrawingTitle, 13), "DRAWING #1   ");
  EXPECT_EQ(drawing.GridDensity, 2);
  EXPECT_EQ(drawing.GridLineStyle, 3);
  EXPECT_EQ(drawing.CurrentMultiplier, 1);
  EXPECT_EQ(drawing.MinCurrent, 0.1f);
  EXPECT_EQ(drawing.MaxCurrent, 10000.0f);
  EXPECT_EQ(drawing.MinTime, 0.01f);
  EXPECT_EQ(drawing.MaxTime, 1000.0f);
  EXPECT_EQ(drawing.DrawingVoltage, 480.0f);
  EXPECT_EQ(drawing.OneLineShown, 1);
  EXPECT_EQ(drawing.I2tCheck, 1);
  for (int s = 0; s < kSlotCount; ++s) {
    const DeviceSlot& slot = drawing.Slot[s];
    EXPECT_EQ(slot.CurveRecordNumber, 0);
    EXPECT_EQ(slot.VoltageScaling, 2);
    // Colours and hatches count from 1 while slots count from 0, so each slot of a new drawing
    // starts with its own pair.
    EXPECT_EQ(slot.ColourIndex, s + 1);
    EXPECT_EQ(slot.HatchIndex, s + 1);
    EXPECT_EQ(std::string(slot.CurveFileName, 10), std::string(10, ' '));
    EXPECT_EQ(std::string(slot.DeviceId, 14), std::string(14, ' '));
    EXPECT_EQ(std::string(slot.LabelText, 13), std::string(13, ' '));
  }
  // Everything not set above is zero, reserved areas included.
  Bytes bytes{};
  EncodeDrawingRecord(drawing, bytes);
  EXPECT_EQ(TextAt(bytes, 240, 20), std::string(20, '\0'));
  // Covers both value tables, 150 integers of two bytes and 150 floats of four, which lie next to
  // each other.
  EXPECT_EQ(TextAt(bytes, 399, 900), std::string(900, '\0'));
  EXPECT_EQ(TextAt(bytes, 1713, 146), std::string(146, '\0'));
  // The damage test below starts from a new drawing, so its refusals mean something only if the
  // undamaged one is accepted.
  EXPECT_TRUE(DrawingValuesUsable(drawing));
}

TEST(DrawingCount, FileLengths) {
  // The count is the number of whole records less the four before the drawings, kept between 0 and
  // 24. At 9294 bytes the fifth record is one byte short and gives no drawing; 9395 bytes still
  // give one, as the extra 100 are no whole record. The last length needs more than 32 bits.
  const struct { int64_t length; int drawings; } cases[] = {
      {-1, 0},          {0, 0},           {4 * 1859, 0},    {5 * 1859 - 1, 0}, {5 * 1859, 1},
      {5 * 1859 + 100, 1}, {28 * 1859, 24}, {29 * 1859, 24},  {int64_t{1} << 40, 24},
  };
  for (const auto& c : cases) EXPECT_EQ(DrawingCount(c.length), c.drawings) << c.length;
}

TEST(DrawingValuesUsable, DamagedValuesAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The lambdas capture nothing, so they can be kept as plain function pointers; NaN and infinity
  // are passed in as arguments instead. Slot[9] and value 14 are the last of their tables, so a
  // check that stops early misses them.
  const struct { const char* name; void (*damage)(DrawingRecord&, float, float); } cases[] = {
      {"NaN lowest current", [](DrawingRecord& d, float n, float) { d.MinCurrent = n; }},
      {"infinite highest time", [](DrawingRecord& d, float, float i) { d.MaxTime = i; }},
      {"infinite voltage", [](DrawingRecord& d, float, float i) { d.DrawingVoltage = -i; }},
      {"NaN slot setting", [](DrawingRecord& d, float n, float) { d.Slot[9].SettingValues[14] = n; }},
      {"NaN tag position", [](DrawingRecord& d, float n, float) { d.Slot[3].LabelTime = n; }},
      {"zero lowest current", [](DrawingRecord& d, float, float) { d.MinCurrent = 0; }},
      {"negative lowest time", [](DrawingRecord& d, float, float) { d.MinTime = -1; }},
      {"current limits reversed", [](DrawingRecord& d, float, float) { d.MinCurrent = 20000; }},
      {"time limits equal", [](DrawingRecord& d, float, float) { d.MinTime = d.MaxTime; }},
      {"zero multiplier", [](DrawingRecord& d, float, float) { d.CurrentMultiplier = 0; }},
  };
  for (const auto& c : cases) {
    // A new drawing for each case keeps one defect from hiding another. Its limits matter too:
    // 20000 is refused because it lies above the default highest current of 10000.
    DrawingRecord drawing = NewDrawingRecord(1);
    c.damage(drawing, nan, inf);
    EXPECT_FALSE(DrawingValuesUsable(drawing)) << c.name;
  }
}

TEST(DamagedRecords, RandomBytesDecodeAndRoundTrip) {
  // The fixed seed gives the same bytes on each run, so a failing round can be repeated.
  std::mt19937 random(1859);
  Bytes bytes;
  for (int round = 0; round < 200; ++round) {
    // Random bytes also form NaNs and infinities in the float fields, and these must keep their
    // exact bits through decoding and encoding for the comparison to hold.
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
    Bytes again{};
    EncodeGeneralProjectRecord(DecodeGeneralProjectRecord(bytes), again);
    EXPECT_EQ(again, bytes);
    EncodeCoverPageRecord(DecodeCoverPageRecord(bytes), again);
    EXPECT_EQ(again, bytes);
    // Decoded before the expected bytes are adjusted below, so a stored 0 in I2tCheck still
    // reaches the decoder. The usability verdict is ignored, as it may go either way; the call
    // only has to cope with such values.
    DrawingRecord drawing = DecodeDrawingRecord(bytes);
    (void)DrawingValuesUsable(drawing);
    EncodeDrawingRecord(drawing, again);
    // Only a stored I2tCheck of 0 is changed on the way through.
    if (machine::GetInt16(bytes, 1711) == 0) machine::PutInt16(bytes, 1711, 1);
    EXPECT_EQ(again, bytes);
  }
}

}  // namespace
