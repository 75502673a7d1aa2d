// Codec and defaults of the options record.  The layout is written once
// (CodeOptionsRecord, every field at its offset) and serves both directions
// through the record walkers of machine/byte_codec.h; the reserved words and
// bytes are carried as they are.
#include "common/options_record.h"

#include "machine/byte_codec.h"

namespace common {
namespace {

// Turns the options record into its 667 bytes and back, and builds the record of defaults. The
// layout template is instantiated with a writer and a const record to encode, or a reader and a
// mutable record to decode, so one list of offsets drives both directions. The offsets are
// literal, so a new or widened field must be placed by hand without overlapping its neighbours:
// the 24 words from 58 end at byte 105, and the next field starts at 106. The closing 400-byte
// block covers 267 to 666 and fills the record exactly.
template <typename Codec, typename Record>
void CodeOptionsRecord(Codec& codec, Record& record) {
  codec.Int16(0, record.CoverPageFlag);
  codec.Int16(2, record.GeneralDataReportFlag);
  codec.Int16(4, record.DrawingDataReportFlag);
  codec.Int16(6, record.PlotAfterReportsFlag);
  codec.Int16(8, record.DeviceSettingsReportFlag);
  codec.Int16(10, record.LibraryReportFlag);
  codec.Field(12, record.LibraryReportDatabase);
  codec.Field(22, record.LibraryLowModel);
  codec.Field(38, record.LibraryHighModel);
  codec.Int16(54, record.LibraryReportKind);
  codec.Int16(56, record.Reserved56);
  for (size_t k = 0; k < kOptionsDrawings; ++k) codec.Int16(58 + k * 2, record.DrawingSelection[k]);
  codec.Int16(106, record.FirstPageNumber);
  codec.Int16(108, record.LeftMargin);
  codec.Int16(110, record.OutputDestination);
  codec.Field(112, record.OutputFileName);
  codec.Int16(122, record.OutputPort);
  codec.Int16(124, record.PlotFormat);
  codec.Int16(126, record.GridDivisions);
  codec.Int16(128, record.GridLineType);
  codec.Int16(130, record.AmpereScaleFactor);
  codec.Float32(132, record.AxisMinCurrent);
  codec.Float32(136, record.AxisMaxCurrent);
  codec.Float32(140, record.AxisMinTime);
  codec.Float32(144, record.AxisMaxTime);
  codec.Int16(148, record.Reserved148);
  codec.Int16(150, record.SerialBaud);
  codec.Int16(152, record.SerialDataBits);
  codec.Int16(154, record.SerialStopBits);
  // This single byte at 156 puts every later field on an odd offset, so the bytes cannot be
  // overlaid with an ordinary aligned struct.
  codec.Field(156, record.SerialParity);
  codec.Float32(157, record.SheetWidth);
  codec.Float32(161, record.SheetHeight);
  codec.Int16(165, record.PlotLayout);
  codec.Float32(167, record.PlotOffsetX);
  codec.Float32(171, record.PlotOffsetY);
  codec.Int16(175, record.PlotRotate);
  // Pens and line types are two separate tables, not interleaved pairs: pens take bytes 177-200
  // and line types 201-224. The last slot, k = 11, lands at 199 and 223.
  for (size_t k = 0; k < kCurveSlotsPlotted; ++k) {
    codec.Int16(177 + k * 2, record.CurvePen[k]);
    codec.Int16(201 + k * 2, record.CurveLineType[k]);
  }
  codec.Int16(225, record.SearchType);
  codec.Field(227, record.SearchModel);
  codec.Float32(243, record.SearchLowVoltage);
  codec.Float32(247, record.SearchHighVoltage);
  codec.Float32(251, record.SearchLowCapacity);
  codec.Float32(255, record.SearchHighCapacity);
  codec.Int16(259, record.Reserved259);
  codec.Int16(261, record.Reserved261);
  codec.Int16(263, record.EditorOption263);
  codec.Int16(265, record.DisplayOption265);
  codec.Field(267, record.Reserved267);
}

}  // namespace

void EncodeOptionsRecord(const OptionsRecord& record, std::span<uint8_t, kOptionsRecordLength> bytes) {
  machine::RecordWriter writer{bytes};
  CodeOptionsRecord(writer, record);
}

// Values are taken as stored. The fixed-extent span makes the length part of the type, so the
// caller must supply a full record buffer.
OptionsRecord DecodeOptionsRecord(std::span<const uint8_t, kOptionsRecordLength> bytes) {
  OptionsRecord record{};
  machine::RecordReader reader{bytes};
  CodeOptionsRecord(reader, record);
  return record;
}

OptionsRecord DefaultOptionsRecord() {
  using machine::SetFixedText;
  // Value-initialisation zeroes the whole record, and the fields not assigned below rely on it:
  // DrawingSelection, the plot offsets, the lower search bounds, Reserved148 and Reserved267.
  OptionsRecord record{};
  record.CoverPageFlag = 2;
  record.GeneralDataReportFlag = 1;
  record.DrawingDataReportFlag = 1;
  record.PlotAfterReportsFlag = 1;
  record.DeviceSettingsReportFlag = 2;
  record.LibraryReportFlag = 2;
  SetFixedText(record.LibraryReportDatabase, "");
  SetFixedText(record.LibraryLowModel, "0");
  SetFixedText(record.LibraryHighModel, "Z");
  record.LibraryReportKind = 1;
  record.Reserved56 = 2;
  record.FirstPageNumber = 1;
  record.LeftMargin = 2;
  record.OutputDestination = 1;
  SetFixedText(record.OutputFileName, "");
  record.OutputPort = 1;
  record.PlotFormat = 1;
  record.GridDivisions = 2;
  record.GridLineType = 3;
  record.AmpereScaleFactor = 1;
  record.AxisMinCurrent = 0.1f;
  record.AxisMaxCurrent = 10000.0f;
  record.AxisMinTime = 0.01f;
  record.AxisMaxTime = 1000.0f;
  record.SerialBaud = 9600;
  record.SerialDataBits = 7;
  record.SerialStopBits = 1;
  SetFixedText(record.SerialParity, "E");
  record.SheetWidth = 6.0f;
  record.SheetHeight = 6.0f;
  record.PlotLayout = 2;
  record.PlotRotate = 2;
  for (int k = 0; k < kCurveSlotsPlotted; ++k) {
    // The first ten slots get their own number and the last two fall back to 1: k = 9 gives 10,
    // while k = 10 and k = 11 give 1.
    int16_t slot_default = static_cast<int16_t>(k < 10 ? k + 1 : 1);
    record.CurvePen[k] = slot_default;
    record.CurveLineType[k] = slot_default;
  }
  record.SearchType = 0;
  SetFixedText(record.SearchModel, "");
  record.SearchHighVoltage = 999999.0f;
  record.SearchHighCapacity = 999999.0f;
  record.Reserved259 = 0;
  record.Reserved261 = 999;
  record.EditorOption263 = 1;
  record.DisplayOption265 = 1;
  return record;
}

}  // namespace common
