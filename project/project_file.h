// The project file ("NAME.KPJ"): records of 1859 bytes; record 1 the general
// project data, records 2-4 the cover page, record n + 4 drawing n (at most
// 24).  The records are held decoded in these plain structs and encoded and
// decoded explicitly, little-endian, at their fixed offsets.  Texts are
// fixed-width and blank-padded (no terminator).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "machine/files.h"

namespace project {

constexpr int kProjectRecordLength = 1859;
constexpr int kMaxDrawings = 24;
constexpr int kSlotCount = 10;
constexpr int kSlotValues = 15;
constexpr int kCoverLines = 20;      // per cover-page record
constexpr int kCoverLineWidth = 76;

constexpr int16_t kFormatMarkerNew = 200;
constexpr int16_t kFormatMarkerConverted = 100;

struct GeneralProjectRecord {
  int16_t FormatMarker = 0;   // 200 created new, 100 converted from the old layout
  char ProjectName[20];
  char ProjectLocation[20];
  char ProjectDesigner[20];
  char ProjectDate[20];       // mm-dd-yyyy at creation
  char ClientName[20];
  char ClientAddress[20];
  char ClientCity[20];
  char ClientPhone[20];
  char ProjectComment[62];
  char DefaultCurveDatabase[10];  // base name used for slots without a file name
  char ProjectDirectory[40];      // drive and directory at creation ("D:\JOBS\")
  uint8_t Reserved274[1585];
};

struct CoverPageRecord {
  char CoverLines[kCoverLines][kCoverLineWidth];
  uint8_t Reserved1520[339];
};

// One device position of a drawing.  In the file the ten slots are stored as
// parallel arrays; here each slot is one struct.
struct DeviceSlot {
  char CurveFileName[10];      // curve database base name; blank = default
  char DeviceId[14];           // device model id in the curve database
  int16_t CurveRecordNumber;   // record in the database; 0 = empty slot
  int16_t VoltageScaling;      // 1 = currents x slot voltage / drawing voltage, 2 = no
  int16_t Reserved300;         // set to 0 when a device is picked
  int16_t ColourIndex;         // curve colour 1-10
  int16_t HatchIndex;          // fill pattern 1-10
  // O1..O15 and S1..S15 of the settings panel; their meaning depends on the
  // device type.  For fuses and breakers S13 holds the device's rating and
  // S14 the trip rating chosen for the slot (0 = the device's rating).
  int16_t OptionValues[kSlotValues];   // O1..O15
  float SettingValues[kSlotValues];    // S1..S15
  float MeltI2t;
  float ClearI2t;
  char LabelText[13];          // tag text
  float LabelCurrent;          // tag position; > 0 = tag shown
  float LabelTime;
  float LabelAux;
  int16_t DeviceType;
  float FuseRating;            // second rating value of the device record (offset 488)
};

struct DrawingRecord {
  DeviceSlot Slot[kSlotCount];   // slot 1 is Slot[0]
  uint8_t Reserved240[20];
  char DrawingTitle[13];
  int16_t GridDensity;           // minor grid lines per decade 0-3
  int16_t GridLineStyle;         // 0-3
  int16_t CurrentMultiplier;     // 1, 10 or 100
  float MinCurrent;              // amperes
  float MaxCurrent;
  float MinTime;                 // seconds
  float MaxTime;
  float DrawingVoltage;          // volts
  int16_t OneLineShown;          // 1 = one-line diagram (legend) drawn, 2 = not
  int16_t OneLineSequence[kSlotCount];  // device types of the one-line chain
  int16_t I2tCheck;              // 1 = fuse I2t comparison, 2 = not (0 reads as 1)
  uint8_t Reserved1713[146];
};

void EncodeGeneralProjectRecord(const GeneralProjectRecord& record,
                                std::span<uint8_t, kProjectRecordLength> bytes);
GeneralProjectRecord DecodeGeneralProjectRecord(std::span<const uint8_t, kProjectRecordLength> bytes);
void EncodeCoverPageRecord(const CoverPageRecord& record,
                           std::span<uint8_t, kProjectRecordLength> bytes);
CoverPageRecord DecodeCoverPageRecord(std::span<const uint8_t, kProjectRecordLength> bytes);
void EncodeDrawingRecord(const DrawingRecord& record,
                         std::span<uint8_t, kProjectRecordLength> bytes);
// Decodes a drawing; an I2tCheck of 0 is read as 1.
DrawingRecord DecodeDrawingRecord(std::span<const uint8_t, kProjectRecordLength> bytes);

// A new general record: marker 200, blank texts, the given date text
// (mm-dd-yyyy) and project directory ("D:\JOBS\"), each blank-padded;
// DefaultCurveDatabase blank, reserved bytes zero.
GeneralProjectRecord NewGeneralProjectRecord(std::string_view project_date = "",
                                             std::string_view project_directory = "");
CoverPageRecord NewCoverPageRecord();
// A new drawing with every slot empty and the defaults of a new drawing; the
// title is "DRAWING #n".
DrawingRecord NewDrawingRecord(int drawing_number);

// Drawings in a project file of the given length: length / 1859 - 4, kept
// within 0 and 24.
int DrawingCount(int64_t file_length);

// Opening a project file to work on it (the editor, the master menu's
// screens).  An existing file is opened (for reading only when it is
// read-only); one that cannot be opened, or whose length is not a whole
// number of records with at least the four of a project without drawings,
// is refused and left closed and unchanged; so is a read-only one when the
// caller is to write it (`for_writing`).
enum class ProjectOpening { kOpened, kCannotOpen, kDamaged, kReadOnly };
ProjectOpening OpenProjectForWork(std::string_view file_path, machine::RecordFile& file,
                                  bool for_writing = false);
// The refusal of a file as shown to the user, without the key prompt:
// "PROJECT FILE 'D:PLANT.KPJ' IS DAMAGED", "... CANNOT BE OPENED" or
// "... IS READ-ONLY".
std::string ProjectRefusal(ProjectOpening opening, std::string_view file_label);

// Clean-up after a run that was ended while it replaced files of a
// directory ("D:\JOBS\"): leftover temporary files (".$TM") are deleted,
// and a project set aside as ".$BK" by earlier versions is put back when
// its ".KPJ" is missing (machine::RecoverReplacedFile).
void RecoverInterruptedReplacements(std::string_view directory);

// The decoders take a damaged file's values as they are.  A program checks a
// drawing with this before it scales or draws it: true when every real of the
// record is finite, the current and time limits are positive with the lower
// below the upper, and the current multiplier is positive.
bool DrawingValuesUsable(const DrawingRecord& drawing);

}  // namespace project
