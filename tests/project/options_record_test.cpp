// The options record: every field at its packed offset, the reserved words
// and bytes carried, and the defaults of a new options file.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "common/options_record.h"
#include "machine/byte_codec.h"

namespace {

using common::OptionsRecord;
using Bytes = std::array<uint8_t, common::kOptionsRecordLength>;

// The length comes from the width and not from a terminator, so blanks and zero bytes are part of
// the result.
std::string TextAt(const Bytes& bytes, size_t offset, size_t width) {
  return std::string(reinterpret_cast<const char*>(bytes.data()) + offset, width);
}

// The 16-bit fields of the record, in order, with their offsets.
struct Word { const char* name; size_t offset; int16_t OptionsRecord::*field; };
// The order matters beyond this table: Defaults matches its expected values to these entries by
// index. The jumps in offset are the text, array and float fields, which are checked separately.
// The one-byte parity at 156 puts the fields after it on odd offsets, starting with the sheet
// width at 157, so they cannot be read as aligned values.
const Word kWords[] = {
    {"CoverPageFlag", 0, &OptionsRecord::CoverPageFlag},
    {"GeneralDataReportFlag", 2, &OptionsRecord::GeneralDataReportFlag},
    {"DrawingDataReportFlag", 4, &OptionsRecord::DrawingDataReportFlag},
    {"PlotAfterReportsFlag", 6, &OptionsRecord::PlotAfterReportsFlag},
    {"DeviceSettingsReportFlag", 8, &OptionsRecord::DeviceSettingsReportFlag},
    {"LibraryReportFlag", 10, &OptionsRecord::LibraryReportFlag},
    {"LibraryReportKind", 54, &OptionsRecord::LibraryReportKind},
    {"Reserved56", 56, &OptionsRecord::Reserved56},
    {"FirstPageNumber", 106, &OptionsRecord::FirstPageNumber},
    {"LeftMargin", 108, &OptionsRecord::LeftMargin},
    {"OutputDestination", 110, &OptionsRecord::OutputDestination},
    {"OutputPort", 122, &OptionsRecord::OutputPort},
    {"PlotFormat", 124, &OptionsRecord::PlotFormat},
    {"GridDivisions", 126, &OptionsRecord::GridDivisions},
    {"GridLineType", 128, &OptionsRecord::GridLineType},
    {"AmpereScaleFactor", 130, &OptionsRecord::AmpereScaleFactor},
    {"Reserved148", 148, &OptionsRecord::Reserved148},
    {"SerialBaud", 150, &OptionsRecord::SerialBaud},
    {"SerialDataBits", 152, &OptionsRecord::SerialDataBits},
    {"SerialStopBits", 154, &OptionsRecord::SerialStopBits},
    {"PlotLayout", 165, &OptionsRecord::PlotLayout},
    {"PlotRotate", 175, &OptionsRecord::PlotRotate},
    {"SearchType", 225, &OptionsRecord::SearchType},
    {"Reserved259", 259, &OptionsRecord::Reserved259},
    {"Reserved261", 261, &OptionsRecord::Reserved261},
    {"EditorOption263", 263, &OptionsRecord::EditorOption263},
    {"DisplayOption265", 265, &OptionsRecord::DisplayOption265},
};

struct Real { const char* name; size_t offset; float OptionsRecord::*field; };
// Matched by index in Defaults too, so a new entry needs its expected value at the same place.
const Real kReals[] = {
    {"AxisMinCurrent", 132, &OptionsRecord::AxisMinCurrent},
    {"AxisMaxCurrent", 136, &OptionsRecord::AxisMaxCurrent},
    {"AxisMinTime", 140, &OptionsRecord::AxisMinTime},
    {"AxisMaxTime", 144, &OptionsRecord::AxisMaxTime},
    {"SheetWidth", 157, &OptionsRecord::SheetWidth},
    {"SheetHeight", 161, &OptionsRecord::SheetHeight},
    {"PlotOffsetX", 167, &OptionsRecord::PlotOffsetX},
    {"PlotOffsetY", 171, &OptionsRecord::PlotOffsetY},
    {"SearchLowVoltage", 243, &OptionsRecord::SearchLowVoltage},
    {"SearchHighVoltage", 247, &OptionsRecord::SearchHighVoltage},
    {"SearchLowCapacity", 251, &OptionsRecord::SearchLowCapacity},
    {"SearchHighCapacity", 255, &OptionsRecord::SearchHighCapacity},
};

TEST(OptionsRecord, EveryFieldAtItsOffset) {
  OptionsRecord record{};
  int16_t next_word = 1000;
  // The words get 1000 to 1026, and the arrays below start at 2000, 3000 and 4000. With no value
  // used twice, two swapped fields cannot pass unnoticed.
  for (const Word& word : kWords) record.*word.field = next_word++;
  float next_real = 0.25f;
  // The values run from 1.25 to 12.25. Quarters are exact in binary floating point, so the check
  // can compare for equality.
  for (const Real& real : kReals) record.*real.field = (next_real += 1.0f);
  for (int k = 0; k < 24; ++k) record.DrawingSelection[k] = static_cast<int16_t>(2000 + k);
  for (int k = 0; k < 12; ++k) {
    record.CurvePen[k] = static_cast<int16_t>(3000 + k);
    record.CurveLineType[k] = static_cast<int16_t>(4000 + k);
  }
  // Ten characters fill the ten-byte field completely, leaving no room for a terminator or
  // padding; the shorter texts below test the padding.
  machine::SetFixedText(record.LibraryReportDatabase, "LIBRARYDB!");
  machine::SetFixedText(record.LibraryLowModel, "LOW MODEL");
  machine::SetFixedText(record.LibraryHighModel, "HIGH MODEL");
  machine::SetFixedText(record.OutputFileName, "D:PLANT");
  machine::SetFixedText(record.SerialParity, "O");
  machine::SetFixedText(record.SearchModel, "SEARCH*");
  // The value wraps at 256: index 254 holds 255, index 255 holds 0, and the last, index 399, holds
  // 400 - 256 = 144.
  for (size_t i = 0; i < 400; ++i) record.Reserved267[i] = static_cast<uint8_t>(i + 1);

  Bytes first;
  Bytes second;
  // The two buffers start with different fills. A byte that the encoder does not write keeps its
  // fill and makes them differ, which catches gaps between fields that a single zeroed buffer
  // would hide.
  first.fill(0xAA);
  second.fill(0x55);
  common::EncodeOptionsRecord(record, first);
  common::EncodeOptionsRecord(record, second);
  EXPECT_EQ(first, second) << "some byte is written by no field";

  // The counters start over and walk the tables in the same order, so each field is expected to
  // hold the value it was given above.
  next_word = 1000;
  for (const Word& word : kWords) EXPECT_EQ(machine::GetInt16(first, word.offset), next_word++) << word.name;
  next_real = 0.25f;
  for (const Real& real : kReals) EXPECT_EQ(machine::GetFloat32(first, real.offset), (next_real += 1.0f)) << real.name;
  // The 24 selections take the bytes from 58 to 105, right up to the first page number at 106.
  for (size_t k = 0; k < 24; ++k) EXPECT_EQ(machine::GetInt16(first, 58 + 2 * k), 2000 + static_cast<int>(k));
  for (size_t k = 0; k < 12; ++k) {
    // Twelve pens from 177 end at 201, where the line types begin; those end at 225, the offset of
    // the search type.
    EXPECT_EQ(machine::GetInt16(first, 177 + 2 * k), 3000 + static_cast<int>(k));
    EXPECT_EQ(machine::GetInt16(first, 201 + 2 * k), 4000 + static_cast<int>(k));
  }
  EXPECT_EQ(TextAt(first, 12, 10), "LIBRARYDB!");
  EXPECT_EQ(TextAt(first, 22, 16), "LOW MODEL       ");
  EXPECT_EQ(TextAt(first, 38, 16), "HIGH MODEL      ");
  EXPECT_EQ(TextAt(first, 112, 10), "D:PLANT   ");
  EXPECT_EQ(TextAt(first, 156, 1), "O");
  EXPECT_EQ(TextAt(first, 227, 16), "SEARCH*         ");
  // The first and last byte of the reserved block, which runs from 267 to 666.
  EXPECT_EQ(first[267], 1);
  EXPECT_EQ(first[666], static_cast<uint8_t>(400));

  // Decoding and encoding again must give the same bytes. A field that the decoder dropped or
  // misplaced would change them, the reserved ones included.
  Bytes again{};
  common::EncodeOptionsRecord(common::DecodeOptionsRecord(first), again);
  EXPECT_EQ(again, first);
}

TEST(OptionsRecord, Defaults) {
  const OptionsRecord record = common::DefaultOptionsRecord();
  // Listed in the order of kWords: the value at index 17, for instance, is 9600 and belongs to
  // SerialBaud.
  const int16_t expected_words[] = {2, 1, 1, 1, 2, 2, 1, 2, 1, 2, 1, 1, 1, 2, 3, 1,
                                    0, 9600, 7, 1, 2, 2, 0, 0, 999, 1, 1};
  // Stops the build when a field is added to the table without its default; otherwise the loop
  // would read past the shorter list.
  static_assert(std::size(expected_words) == std::size(kWords));
  for (size_t i = 0; i < std::size(kWords); ++i) {
    EXPECT_EQ(record.*kWords[i].field, expected_words[i]) << kWords[i].name;
  }
  const float expected_reals[] = {0.1f, 10000.0f, 0.01f, 1000.0f, 6.0f, 6.0f,
                                  0.0f, 0.0f,     0.0f,  999999.0f, 0.0f, 999999.0f};
  static_assert(std::size(expected_reals) == std::size(kReals));
  for (size_t i = 0; i < std::size(kReals); ++i) {
    // Exact comparison works even for 0.1f and 0.01f as long as the defaults are the same float
    // values, since no arithmetic is involved.
    EXPECT_EQ(record.*kReals[i].field, expected_reals[i]) << kReals[i].name;
  }
  for (int k = 0; k < 12; ++k) {
    // The first ten slots get 1 to 10, and the last two fall back to 1: k = 9 gives 10, k = 10
    // gives 1.
    const int slot_default = k < 10 ? k + 1 : 1;
    EXPECT_EQ(record.CurvePen[k], slot_default) << "pen of slot " << k + 1;
    EXPECT_EQ(record.CurveLineType[k], slot_default) << "line type of slot " << k + 1;
  }
  for (int16_t selected : record.DrawingSelection) EXPECT_EQ(selected, 0);

  Bytes bytes{};
  common::EncodeOptionsRecord(record, bytes);
  // The text fields are not in the tables, so their defaults are checked in the encoded bytes,
  // padding included. The model range goes from "0" to "Z".
  EXPECT_EQ(TextAt(bytes, 12, 10), std::string(10, ' '));
  EXPECT_EQ(TextAt(bytes, 22, 16), "0" + std::string(15, ' '));
  EXPECT_EQ(TextAt(bytes, 38, 16), "Z" + std::string(15, ' '));
  EXPECT_EQ(TextAt(bytes, 156, 1), "E");
  EXPECT_EQ(TextAt(bytes, 227, 16), std::string(16, ' '));
  // The reserved bytes default to zero, not to blanks like the text fields. The count is given
  // because a string literal would end at its first zero.
  EXPECT_EQ(TextAt(bytes, 267, 400), std::string(400, '\0'));
  // The reserved block starts at 267 and has 400 bytes, so the record ends with it at 667.
  static_assert(common::kOptionsRecordLength == 667);
}

}  // namespace
