// The options record: the one 667-byte record of the options file
// ("KESTRA.OPT") that keeps the user's report, plot, hardcopy and search
// choices.  The record is held decoded in a plain struct and encoded and
// decoded explicitly at its packed, unaligned little-endian offsets.  Texts
// are fixed-width and blank-padded.  Flags hold 1 for yes and 2 for no.
#pragma once

#include <cstdint>
#include <span>

namespace common {

constexpr int kOptionsRecordLength = 667;
constexpr int kOptionsDrawings = 24;
constexpr int kCurveSlotsPlotted = 12;

struct OptionsRecord {
  int16_t CoverPageFlag;             // print the cover page
  int16_t GeneralDataReportFlag;     // general project data report
  int16_t DrawingDataReportFlag;     // drawing data report
  int16_t PlotAfterReportsFlag;      // hand over to the hardcopy program after the reports
  int16_t DeviceSettingsReportFlag;  // device settings report
  int16_t LibraryReportFlag;         // device library report
  char LibraryReportDatabase[10];    // base name of the database the library report lists
  char LibraryLowModel[16];          // model-name bounds of the library report
  char LibraryHighModel[16];
  int16_t LibraryReportKind;         // 1 summary, 2 detailed
  int16_t Reserved56;                // no reader
  int16_t DrawingSelection[kOptionsDrawings];  // element k-1 = 1: drawing k selected
  int16_t FirstPageNumber;           // number of the first report page
  int16_t LeftMargin;                // report left margin, columns
  int16_t OutputDestination;         // 1 screen, 2 printer or plotter port, 3 file
  char OutputFileName[10];           // base name of report and export files
  int16_t OutputPort;                // 1-3 LPT1-LPT3, 4 and above serial ports
  int16_t PlotFormat;                // hardcopy format 1-9
  int16_t GridDivisions;             // grid density of new drawings
  int16_t GridLineType;              // grid line style of new drawings, 0-3
  int16_t AmpereScaleFactor;         // current multiplier of new drawings: 1, 10, 100
  float AxisMinCurrent;              // axis limits of new drawings, amperes
  float AxisMaxCurrent;
  float AxisMinTime;                 // seconds
  float AxisMaxTime;
  int16_t Reserved148;               // no reader
  int16_t SerialBaud;                // serial port speed
  int16_t SerialDataBits;
  int16_t SerialStopBits;
  char SerialParity[1];              // parity letter
  float SheetWidth;                  // plot size, inches
  float SheetHeight;
  int16_t PlotLayout;                // 1 preprinted form, 2 normal
  float PlotOffsetX;                 // plot origin offset, inches
  float PlotOffsetY;
  int16_t PlotRotate;                // 1 rotate the plot by 90 degrees, 2 not
  int16_t CurvePen[kCurveSlotsPlotted];       // pen per curve slot 1-12
  int16_t CurveLineType[kCurveSlotsPlotted];  // plotter line type per curve slot
  int16_t SearchType;                // device search: type code, 0 = any
  char SearchModel[16];              // device search: model-name pattern
  float SearchLowVoltage;            // device search: voltage range
  float SearchHighVoltage;
  float SearchLowCapacity;           // device search: rating range
  float SearchHighCapacity;
  int16_t Reserved259;               // no reader
  int16_t Reserved261;               // no reader
  int16_t EditorOption263;           // read by the drawing editor
  int16_t DisplayOption265;          // handed to the plot engine
  uint8_t Reserved267[400];          // zero
};

void EncodeOptionsRecord(const OptionsRecord& record, std::span<uint8_t, kOptionsRecordLength> bytes);
OptionsRecord DecodeOptionsRecord(std::span<const uint8_t, kOptionsRecordLength> bytes);

// The record a new options file gets.  OutputFileName and
// LibraryReportDatabase are blank (the reader puts the project's file name
// into OutputFileName on every read); DrawingSelection is all zero.
OptionsRecord DefaultOptionsRecord();

}  // namespace common
