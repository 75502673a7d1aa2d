// Codecs of the project file's records and the values of a new project.  Each
// record's layout is written once (the Code... templates below, every field
// at its offset) and serves both directions through the record walkers of
// machine/byte_codec.h.  Reserved areas are carried bytes as they are, so a
// record read and written back is unchanged.
#include "project/project_file.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "machine/byte_codec.h"
#include "machine/dosfs.h"
#include "project/file_picker.h"
#include "project/old_project.h"

namespace project {
namespace {

using machine::RecordReader;
using machine::RecordWriter;
using machine::SetFixedText;

// Record is deduced as const when called from the encoder and as mutable from the decoder, so one
// field list serves both and the two directions cannot drift apart. The fields run without gaps
// from 0 to 274 + 1585 = 1859, the full record length; changing a width means moving every later
// offset.
template <typename Codec, typename Record>
void CodeGeneralProjectRecord(Codec& codec, Record& record) {
  codec.Int16(0, record.FormatMarker);
  codec.Field(2, record.ProjectName);
  codec.Field(22, record.ProjectLocation);
  codec.Field(42, record.ProjectDesigner);
  codec.Field(62, record.ProjectDate);
  codec.Field(82, record.ClientName);
  codec.Field(102, record.ClientAddress);
  codec.Field(122, record.ClientCity);
  codec.Field(142, record.ClientPhone);
  codec.Field(162, record.ProjectComment);
  codec.Field(224, record.DefaultCurveDatabase);
  codec.Field(234, record.ProjectDirectory);
  codec.Field(274, record.Reserved274);
}

// Twenty lines of 76 characters end at byte 1520, where the reserved tail of 339 bytes completes
// the 1859.
template <typename Codec, typename Record>
void CodeCoverPageRecord(Codec& codec, Record& record) {
  for (size_t line = 0; line < kCoverLines; ++line) {
    codec.Field(line * kCoverLineWidth, record.CoverLines[line]);
  }
  codec.Field(1520, record.Reserved1520);
}

// The drawing record: per-slot values are parallel arrays of ten, slot 1
// first; the 15-value arrays are slot-major (slot s value v at
// base + (s * 15 + v) * width).
template <typename Codec, typename Record>
void CodeDrawingRecord(Codec& codec, Record& record) {
  // Here s counts from 0, so slot 1 of the file is s = 0. Each stride equals the width of one
  // stored element: the names at 0 + s * 10 fill bytes 0-99, and the device ids follow at 100.
  for (size_t s = 0; s < kSlotCount; ++s) {
    auto& slot = record.Slot[s];
    codec.Field(0 + s * 10, slot.CurveFileName);
    codec.Field(100 + s * 14, slot.DeviceId);
    codec.Int16(260 + s * 2, slot.CurveRecordNumber);
    codec.Int16(280 + s * 2, slot.VoltageScaling);
    codec.Int16(300 + s * 2, slot.Reserved300);
    codec.Int16(333 + s * 2, slot.ColourIndex);
    codec.Int16(353 + s * 2, slot.HatchIndex);
    for (size_t v = 0; v < kSlotValues; ++v) {
      codec.Int16(399 + (s * kSlotValues + v) * 2, slot.OptionValues[v]);
      // For example, S13 of slot 3 has s = 2 and v = 12, so it lies at 699 + (2 * 15 + 12) * 4 =
      // 867.
      codec.Float32(699 + (s * kSlotValues + v) * 4, slot.SettingValues[v]);
    }
    codec.Float32(1299 + s * 4, slot.MeltI2t);
    codec.Float32(1339 + s * 4, slot.ClearI2t);
    codec.Field(1379 + s * 13, slot.LabelText);
    codec.Float32(1509 + s * 4, slot.LabelCurrent);
    codec.Float32(1549 + s * 4, slot.LabelTime);
    codec.Float32(1589 + s * 4, slot.LabelAux);
    codec.Int16(1651 + s * 2, slot.DeviceType);
    codec.Float32(1671 + s * 4, slot.FuseRating);
    // The one-line chain belongs to the drawing rather than to a slot, but it also has ten entries
    // and so shares this loop.
    codec.Int16(1631 + s * 2, record.OneLineSequence[s]);
  }
  codec.Field(240, record.Reserved240);
  codec.Field(320, record.DrawingTitle);
  codec.Int16(373, record.GridDensity);
  codec.Int16(375, record.GridLineStyle);
  codec.Int16(377, record.CurrentMultiplier);
  codec.Float32(379, record.MinCurrent);
  codec.Float32(383, record.MaxCurrent);
  codec.Float32(387, record.MinTime);
  codec.Float32(391, record.MaxTime);
  codec.Float32(395, record.DrawingVoltage);
  codec.Int16(1629, record.OneLineShown);
  // The reals before this field start at odd offsets, so the record cannot be overlaid with an
  // aligned struct; it has to go through the codec.
  codec.Int16(1711, record.I2tCheck);
  codec.Field(1713, record.Reserved1713);
}

bool Finite(float value) { return std::isfinite(value); }

}  // namespace

void EncodeGeneralProjectRecord(const GeneralProjectRecord& record,
                                std::span<uint8_t, kProjectRecordLength> bytes) {
  RecordWriter writer{bytes};
  CodeGeneralProjectRecord(writer, record);
}

// The empty braces zero the record before the reader fills it field by field. No value is checked
// here.
GeneralProjectRecord DecodeGeneralProjectRecord(std::span<const uint8_t, kProjectRecordLength> bytes) {
  GeneralProjectRecord record{};
  RecordReader reader{bytes};
  CodeGeneralProjectRecord(reader, record);
  return record;
}

void EncodeCoverPageRecord(const CoverPageRecord& record,
                           std::span<uint8_t, kProjectRecordLength> bytes) {
  RecordWriter writer{bytes};
  CodeCoverPageRecord(writer, record);
}

CoverPageRecord DecodeCoverPageRecord(std::span<const uint8_t, kProjectRecordLength> bytes) {
  CoverPageRecord record{};
  RecordReader reader{bytes};
  CodeCoverPageRecord(reader, record);
  return record;
}

void EncodeDrawingRecord(const DrawingRecord& record,
                         std::span<uint8_t, kProjectRecordLength> bytes) {
  RecordWriter writer{bytes};
  CodeDrawingRecord(writer, record);
}

DrawingRecord DecodeDrawingRecord(std::span<const uint8_t, kProjectRecordLength> bytes) {
  DrawingRecord record{};
  RecordReader reader{bytes};
  CodeDrawingRecord(reader, record);
  // Drawings stored before the switch existed hold 0 here: comparison on.
  if (record.I2tCheck == 0) record.I2tCheck = 1;
  return record;
}

// Value-initialisation leaves zero bytes, but stored texts are blank-padded, so each text is set
// explicitly even when it is empty. The reserved area keeps its zeros.
GeneralProjectRecord NewGeneralProjectRecord(std::string_view project_date,
                                             std::string_view project_directory) {
  GeneralProjectRecord record{};
  record.FormatMarker = kFormatMarkerNew;
  SetFixedText(record.ProjectName, "");
  SetFixedText(record.ProjectLocation, "");
  SetFixedText(record.ProjectDesigner, "");
  SetFixedText(record.ProjectDate, project_date);
  SetFixedText(record.ClientName, "");
  SetFixedText(record.ClientAddress, "");
  SetFixedText(record.ClientCity, "");
  SetFixedText(record.ClientPhone, "");
  SetFixedText(record.ProjectComment, "");
  SetFixedText(record.DefaultCurveDatabase, "");
  SetFixedText(record.ProjectDirectory, project_directory);
  return record;
}

CoverPageRecord NewCoverPageRecord() {
  CoverPageRecord record{};
  for (auto& line : record.CoverLines) SetFixedText(line, "");
  return record;
}

// Slot fields not set below stay zero from the initialisation; CurveRecordNumber 0 is what marks a
// slot as empty.
DrawingRecord NewDrawingRecord(int drawing_number) {
  DrawingRecord record{};
  for (int s = 0; s < kSlotCount; ++s) {
    DeviceSlot& slot = record.Slot[s];
    SetFixedText(slot.CurveFileName, "");
    SetFixedText(slot.DeviceId, "");
    SetFixedText(slot.LabelText, "");
    slot.VoltageScaling = 2;
    // Colours and patterns are numbered 1-10, so each slot starts with its own number: slot 1 gets
    // 1 and slot 10 gets 10.
    slot.ColourIndex = static_cast<int16_t>(s + 1);
    slot.HatchIndex = static_cast<int16_t>(s + 1);
  }
  // The title field holds 13 characters; the highest drawing number, 24, gives "DRAWING #24" with
  // 11.
  SetFixedText(record.DrawingTitle, "DRAWING #" + std::to_string(drawing_number));
  record.GridDensity = 2;
  record.GridLineStyle = 3;
  record.CurrentMultiplier = 1;
  record.MinCurrent = 0.1f;
  record.MaxCurrent = 10000.0f;
  record.MinTime = 0.01f;
  record.MaxTime = 1000.0f;
  record.DrawingVoltage = 480.0f;
  record.OneLineShown = 1;
  record.I2tCheck = 1;
  return record;
}

// On kOpened the file stays open and the caller has to close it; on any other result it is closed
// on return.
ProjectOpening OpenProjectForWork(std::string_view file_path, machine::RecordFile& file, bool for_writing) {
  if (machine::TryOpenExistingRecordFile(file_path, kProjectRecordLength, file) != 0) {
    return ProjectOpening::kCannotOpen;
  }
  ProjectOpening opening = ProjectOpening::kOpened;
  // Length is tested before write access, so a read-only file of wrong length is reported as
  // damaged. An old-layout project of 9720 bytes also ends here, since 9720 is not a multiple of
  // 1859; it has to be converted before it is opened.
  if (!IsCurrentProjectLength(machine::FileLength(file))) opening = ProjectOpening::kDamaged;
  else if (for_writing && file.read_only) opening = ProjectOpening::kReadOnly;
  if (opening != ProjectOpening::kOpened) machine::CloseRecordFile(file);
  return opening;
}

// Meant for refusals only: every value other than kDamaged and kReadOnly, kOpened included, yields
// the "CANNOT BE OPENED" text.
std::string ProjectRefusal(ProjectOpening opening, std::string_view file_label) {
  const char* what = opening == ProjectOpening::kDamaged    ? " IS DAMAGED"
                     : opening == ProjectOpening::kReadOnly ? " IS READ-ONLY"
                                                            : " CANNOT BE OPENED";
  return "PROJECT FILE '" + std::string(file_label) + "'" + what;
}

// The directory is joined directly to the pattern and the names, so it must end with its backslash
// or drive colon.
void RecoverInterruptedReplacements(std::string_view directory) {
  for (const char* extension : {".$TM", ".$BK"}) {
    // Names are gathered before any recovery starts, because recovery deletes and renames files in
    // the directory that is being searched.
    std::vector<std::string> names;
    std::string name;
    for (int found = machine::FindFirst(std::string(directory) + "*" + extension, 0, name); found == machine::kDosOk;
         found = machine::FindNext(name)) {
      names.push_back(name);
    }
    for (const std::string& leftover : names) {
      // Cutting at the last dot turns "PLANT.$TM" into "PLANT"; the recovery call is given the
      // project's own path, not that of the leftover.
      const std::string base = leftover.substr(0, leftover.rfind('.'));
      machine::RecoverReplacedFile(std::string(directory) + base + std::string(kProjectExtension));
    }
  }
}

// A file of 13013 bytes holds 7 records, hence 3 drawings. Division drops a partial last record,
// fewer than four records count as 0, and 30 records give 24 rather than 26.
int DrawingCount(int64_t file_length) {
  int64_t drawings = file_length / kProjectRecordLength - 4;
  if (drawings < 0) return 0;
  if (drawings > kMaxDrawings) return kMaxDrawings;
  return static_cast<int>(drawings);
}

// Empty slots are checked too, so one non-finite real in an unused slot rejects the whole drawing.
// Integers other than the multiplier, such as colour or curve record numbers, are not examined.
bool DrawingValuesUsable(const DrawingRecord& drawing) {
  for (const DeviceSlot& slot : drawing.Slot) {
    for (float value : slot.SettingValues) {
      if (!Finite(value)) return false;
    }
    for (float value : {slot.MeltI2t, slot.ClearI2t, slot.LabelCurrent, slot.LabelTime,
                        slot.LabelAux, slot.FuseRating}) {
      if (!Finite(value)) return false;
    }
  }
  // The finite test is needed besides the comparisons below: an infinite MaxCurrent or MaxTime
  // would still satisfy "lower below upper".
  for (float value : {drawing.MinCurrent, drawing.MaxCurrent, drawing.MinTime, drawing.MaxTime,
                      drawing.DrawingVoltage}) {
    if (!Finite(value)) return false;
  }
  // The upper limits need no sign test of their own, as each must exceed a lower limit that is
  // already positive. Equal limits are refused, which keeps the range from being empty.
  return drawing.MinCurrent > 0 && drawing.MinCurrent < drawing.MaxCurrent &&
         drawing.MinTime > 0 && drawing.MinTime < drawing.MaxTime &&
         drawing.CurrentMultiplier > 0;
}

}  // namespace project
