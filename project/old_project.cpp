// The old project layout (see old_project.h), its checks, and its conversion
// into the current project file.  The old records are coded once each by the
// Code... templates, every field at its offset, through the record walkers of
// machine/byte_codec.h.
#include "project/old_project.h"

#include <array>
#include <cmath>

#include "machine/byte_codec.h"
#include "machine/machine.h"
#include "project/file_picker.h"

namespace project {
namespace {

using machine::RecordReader;
using machine::RecordWriter;

template <typename Codec, typename Record>
void CodeOldGeneralRecord(Codec& codec, Record& record) {
  codec.Field(0, record.ProjectDate);
  codec.Field(20, record.ProjectLocation);
  codec.Int16(40, record.DrawingCount);
  codec.Field(42, record.ProjectName);
  codec.Field(62, record.ProjectDesigner);
  codec.Int16(82, record.Reserved82);
  codec.Field(84, record.ClientName);
  codec.Field(104, record.ClientAddress);
  codec.Field(124, record.ClientCity);
  codec.Field(144, record.ClientPhone);
}

template <typename Codec, typename Record>
void CodeOldDrawingRecord(Codec& codec, Record& record) {
  codec.Field(0, record.DrawingTitle);
  codec.Uint8(13, record.Reserved13);
  codec.Int16(14, record.GridDensity);
  codec.Int16(16, record.CurrentMultiplier);
  codec.Float32(18, record.DrawingVoltage);
  for (size_t s = 0; s < kSlotCount; ++s) {
    codec.Int16(22 + s * 2, record.LibraryRecord[s]);
    codec.Float32(42 + s * 4, record.Setting[s]);
    codec.Int16(82 + s * 2, record.Option[s]);
  }
  codec.Float32(102, record.MinCurrent);
  codec.Float32(106, record.MaxCurrent);
  codec.Float32(110, record.MinTime);
  codec.Float32(114, record.MaxTime);
  codec.Field(118, record.Reserved118);
}

constexpr size_t kCoverLineOffsets[2] = {0, kCoverLineWidth};

std::span<const uint8_t, kOldRecordLength> OldRecord(std::span<const uint8_t> image, int number) {
  return std::span<const uint8_t, kOldRecordLength>(
      image.subspan(static_cast<size_t>(number - 1) * kOldRecordLength, kOldRecordLength));
}

bool Displayable(uint8_t c) { return c >= 32 && c != 127 && c != 255; }

template <size_t Width>
bool DisplayableText(const char (&field)[Width]) {
  for (char c : field)
    if (!Displayable(static_cast<uint8_t>(c))) return false;
  return true;
}

bool UsableLimits(float low, float high) {
  return std::isfinite(low) && std::isfinite(high) && low > 0 && low < high;
}

bool UsableOldDrawing(const OldDrawingRecord& drawing) {
  if (!DisplayableText(drawing.DrawingTitle)) return false;
  if (drawing.GridDensity < 0 || drawing.GridDensity > 3) return false;
  if (drawing.CurrentMultiplier != 1 && drawing.CurrentMultiplier != 10 &&
      drawing.CurrentMultiplier != 100) {
    return false;
  }
  if (!std::isfinite(drawing.DrawingVoltage) || drawing.DrawingVoltage <= 0) return false;
  for (int s = 0; s < kSlotCount; ++s) {
    if (drawing.LibraryRecord[s] < 0 || !std::isfinite(drawing.Setting[s])) return false;
  }
  return UsableLimits(drawing.MinCurrent, drawing.MaxCurrent) &&
         UsableLimits(drawing.MinTime, drawing.MaxTime);
}

// Copies a text into a wider or narrower blank-padded field.
template <size_t To, size_t From>
void CopyText(char (&to)[To], const char (&from)[From]) {
  machine::SetFixedText(to, std::string_view(from, From));
}

// Reads the first `records` records of `record_length` bytes of a file into
// `image`; 0 or the run-time error number.
int TryReadImage(std::string_view file_path, int record_length, int records, std::vector<uint8_t>& image) {
  machine::RecordFile file;
  int error = machine::TryOpenExistingRecordFile(file_path, record_length, file);
  if (error != 0) return error;
  image.assign(static_cast<size_t>(record_length) * records, 0);
  for (int number = 1; number <= records && error == 0; ++number) {
    error = machine::TryReadRecord(
        file, number,
        std::span<uint8_t>(image).subspan(static_cast<size_t>(number - 1) * record_length, record_length));
  }
  machine::CloseRecordFile(file);
  return error;
}

// Writes an image in 1859-byte records; 0 or the run-time error number.
int WriteProjectImage(const std::string& file_path, std::span<const uint8_t> image) {
  machine::RecordFile file;
  int error = machine::TryOpenRecordFile(file_path, kProjectRecordLength, file);
  if (error != 0) return error;
  const int records = static_cast<int>(image.size() / kProjectRecordLength);
  for (int number = 1; number <= records && error == 0; ++number) {
    error = machine::TryWriteRecord(
        file, number,
        image.subspan(static_cast<size_t>(number - 1) * kProjectRecordLength, kProjectRecordLength));
  }
  machine::CloseRecordFile(file);
  return error;
}

// The old library of a project: in its own directory, else in the program
// and data directories; "" when it is nowhere.
std::string FindOldLibrary(std::string_view project_path) {
  std::string beside = DirectoryOf(project_path) + std::string(kOldDeviceLibrary);
  std::string found = LocateRequiredFile(beside, 2);
  if (found.empty()) found = LocateRequiredFile(beside, 1);
  return found;
}

LibraryLookup OpenLibraryLookup(const std::string& library_path) {
  return [library_path](int record_number) -> std::optional<LibraryDevice> {
    if (library_path.empty() || record_number <= 0) return std::nullopt;
    machine::RecordFile file;
    if (machine::TryOpenExistingRecordFile(library_path, kOldLibraryRecordLength, file) != 0) {
      return std::nullopt;
    }
    std::array<uint8_t, kOldLibraryRecordLength> bytes{};
    const bool inside = machine::FileLength(file) >= int64_t{record_number} * kOldLibraryRecordLength;
    const int read = inside ? machine::TryReadRecord(file, record_number, bytes) : machine::kFileNotFound;
    machine::CloseRecordFile(file);
    if (read != 0) return std::nullopt;
    // Device record fields: type at 0, model at 2, I2t at 82 and 86, and the
    // second rating value (band 3 current of point 1) at 488.
    LibraryDevice device;
    std::span<const uint8_t> record(bytes);
    device.DeviceType = machine::GetInt16(record, 0);
    machine::GetBytes(record, 2, device.Model, sizeof device.Model);
    device.MeltI2t = machine::GetFloat32(record, 82);
    device.ClearI2t = machine::GetFloat32(record, 86);
    device.FuseRating = machine::GetFloat32(record, 488);
    return device;
  };
}

}  // namespace

OldGeneralRecord DecodeOldGeneralRecord(std::span<const uint8_t, kOldRecordLength> bytes) {
  OldGeneralRecord record{};
  RecordReader reader{bytes};
  CodeOldGeneralRecord(reader, record);
  return record;
}

void EncodeOldGeneralRecord(const OldGeneralRecord& record, std::span<uint8_t, kOldRecordLength> bytes) {
  RecordWriter writer{bytes};
  CodeOldGeneralRecord(writer, record);
}

OldDrawingRecord DecodeOldDrawingRecord(std::span<const uint8_t, kOldRecordLength> bytes) {
  OldDrawingRecord record{};
  RecordReader reader{bytes};
  CodeOldDrawingRecord(reader, record);
  return record;
}

void EncodeOldDrawingRecord(const OldDrawingRecord& record, std::span<uint8_t, kOldRecordLength> bytes) {
  RecordWriter writer{bytes};
  CodeOldDrawingRecord(writer, record);
}

bool IsCurrentProjectLength(int64_t length) {
  return length >= 4 * int64_t{kProjectRecordLength} && length % kProjectRecordLength == 0;
}

bool IsOldProjectImage(std::span<const uint8_t> image) {
  if (static_cast<int64_t>(image.size()) != kOldProjectLength) return false;
  const OldGeneralRecord general = DecodeOldGeneralRecord(OldRecord(image, 1));
  if (!DisplayableText(general.ProjectDate) || !DisplayableText(general.ProjectLocation) ||
      !DisplayableText(general.ProjectName) || !DisplayableText(general.ProjectDesigner) ||
      !DisplayableText(general.ClientName) || !DisplayableText(general.ClientAddress) ||
      !DisplayableText(general.ClientCity) || !DisplayableText(general.ClientPhone)) {
    return false;
  }
  if (general.DrawingCount < 0 || general.DrawingCount > kMaxDrawings) return false;
  for (int n = 1; n <= general.DrawingCount; ++n) {
    if (!UsableOldDrawing(DecodeOldDrawingRecord(OldRecord(image, kOldFirstDrawingRecord + n - 1)))) {
      return false;
    }
  }
  for (int line = 0; line < kOldCoverLines; ++line) {
    std::span<const uint8_t> record = OldRecord(image, kOldFirstCoverRecord + line / 2);
    for (size_t i = 0; i < kCoverLineWidth; ++i) {
      if (!Displayable(record[kCoverLineOffsets[line % 2] + i])) return false;
    }
  }
  return true;
}

ProjectLayout ExamineProjectFile(std::string_view file_path) {
  machine::RecordFile file;
  const int error = machine::TryOpenExistingRecordFile(file_path, kProjectRecordLength, file);
  if (error == machine::kFileNotFound) return ProjectLayout::kMissing;
  if (error != 0) return ProjectLayout::kUnreadable;
  const int64_t length = machine::FileLength(file);
  machine::CloseRecordFile(file);
  if (IsCurrentProjectLength(length)) return ProjectLayout::kCurrent;
  if (length != kOldProjectLength) return ProjectLayout::kWrongLength;
  std::vector<uint8_t> image;
  if (TryReadImage(file_path, kOldRecordLength, kOldRecordCount, image) != 0) return ProjectLayout::kUnreadable;
  return IsOldProjectImage(image) ? ProjectLayout::kOld : ProjectLayout::kNotOld;
}

std::vector<uint8_t> ConvertOldProjectImage(std::span<const uint8_t> old_image,
                                            std::string_view project_directory,
                                            const LibraryLookup& library) {
  const OldGeneralRecord old_general = DecodeOldGeneralRecord(OldRecord(old_image, 1));
  const int drawings = old_general.DrawingCount;
  std::vector<uint8_t> image(static_cast<size_t>(4 + drawings) * kProjectRecordLength);
  auto record = [&image](int number) {
    return std::span<uint8_t, kProjectRecordLength>(
        image.data() + static_cast<size_t>(number - 1) * kProjectRecordLength, kProjectRecordLength);
  };

  GeneralProjectRecord general = NewGeneralProjectRecord("", project_directory);
  general.FormatMarker = kFormatMarkerConverted;
  CopyText(general.ProjectName, old_general.ProjectName);
  CopyText(general.ProjectLocation, old_general.ProjectLocation);
  CopyText(general.ProjectDesigner, old_general.ProjectDesigner);
  CopyText(general.ProjectDate, old_general.ProjectDate);
  CopyText(general.ClientName, old_general.ClientName);
  CopyText(general.ClientAddress, old_general.ClientAddress);
  CopyText(general.ClientCity, old_general.ClientCity);
  CopyText(general.ClientPhone, old_general.ClientPhone);
  machine::SetFixedText(general.DefaultCurveDatabase, kConvertedCurveDatabase);
  EncodeGeneralProjectRecord(general, record(1));

  for (int cover = 0; cover < 3; ++cover) {
    CoverPageRecord page = NewCoverPageRecord();
    for (int line = 0; line < kCoverLines; ++line) {
      const int old_line = cover * kCoverLines + line;
      std::span<const uint8_t> old = OldRecord(old_image, kOldFirstCoverRecord + old_line / 2);
      machine::GetBytes(old, kCoverLineOffsets[old_line % 2], page.CoverLines[line], kCoverLineWidth);
    }
    EncodeCoverPageRecord(page, record(2 + cover));
  }

  for (int n = 1; n <= drawings; ++n) {
    const OldDrawingRecord old = DecodeOldDrawingRecord(OldRecord(old_image, kOldFirstDrawingRecord + n - 1));
    DrawingRecord drawing = NewDrawingRecord(n);
    CopyText(drawing.DrawingTitle, old.DrawingTitle);
    drawing.GridDensity = old.GridDensity;
    drawing.CurrentMultiplier = old.CurrentMultiplier;
    drawing.DrawingVoltage = old.DrawingVoltage;
    drawing.MinCurrent = old.MinCurrent;
    drawing.MaxCurrent = old.MaxCurrent;
    drawing.MinTime = old.MinTime;
    drawing.MaxTime = old.MaxTime;
    for (int s = 0; s < kSlotCount; ++s) {
      if (old.LibraryRecord[s] <= 0) continue;
      DeviceSlot& slot = drawing.Slot[s];
      machine::SetFixedText(slot.CurveFileName, kConvertedCurveDatabase);
      slot.CurveRecordNumber = old.LibraryRecord[s];
      slot.SettingValues[0] = old.Setting[s];
      slot.OptionValues[0] = old.Option[s];
      if (std::optional<LibraryDevice> device = library(old.LibraryRecord[s])) {
        CopyText(slot.DeviceId, device->Model);
        slot.DeviceType = device->DeviceType;
        slot.MeltI2t = device->MeltI2t;
        slot.ClearI2t = device->ClearI2t;
        slot.FuseRating = device->FuseRating;
      }
    }
    EncodeDrawingRecord(drawing, record(4 + n));
  }
  return image;
}

ConversionResult ConvertOldProject(std::string_view project_path) {
  const std::string file_path = std::string(project_path) + std::string(kProjectExtension);
  switch (ExamineProjectFile(file_path)) {
    case ProjectLayout::kMissing: return ConversionResult::kMissing;
    case ProjectLayout::kCurrent: return ConversionResult::kUnchanged;
    case ProjectLayout::kWrongLength: return ConversionResult::kWrongLength;
    case ProjectLayout::kNotOld: return ConversionResult::kNotOld;
    case ProjectLayout::kUnreadable: return ConversionResult::kUnreadable;
    case ProjectLayout::kOld: break;
  }
  std::vector<uint8_t> old_image;
  if (TryReadImage(file_path, kOldRecordLength, kOldRecordCount, old_image) != 0) return ConversionResult::kUnreadable;
  const std::vector<uint8_t> image = ConvertOldProjectImage(
      old_image, DirectoryOf(project_path), OpenLibraryLookup(FindOldLibrary(project_path)));
  const int error = machine::ReplaceFileWhole(
      file_path, [&image](const std::string& temporary) { return WriteProjectImage(temporary, image); });
  if (error == machine::kPermissionDenied) return ConversionResult::kReadOnly;
  if (error != 0) machine::RaiseRunTimeError(error);
  return ConversionResult::kConverted;
}

}  // namespace project
