// Reading and writing the options file "KESTRA.OPT" (one 667-byte record) on
// top of the record codec, with the missing-file prompt to find it and the
// machine layer's random files.  The file's length is its identity: any other
// length is deleted and rebuilt with the defaults.
#include "common/options_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "common/disk_services.h"
#include "common/field_editor.h"
#include "common/prompts.h"
#include "machine/machine.h"
#include "menu/chain_block.h"

namespace common {
namespace {

// The defaults, keeping the fields that have none from the buffer.
void StoreDefaults(OptionsRecord& options) {
  OptionsRecord defaults = DefaultOptionsRecord();
  std::memcpy(defaults.LibraryReportDatabase, options.LibraryReportDatabase,
              sizeof defaults.LibraryReportDatabase);
  std::copy(std::begin(options.DrawingSelection), std::end(options.DrawingSelection),
            std::begin(defaults.DrawingSelection));
  defaults.Reserved148 = options.Reserved148;
  std::copy(std::begin(options.Reserved267), std::end(options.Reserved267),
            std::begin(defaults.Reserved267));
  options = defaults;
}

// OutputFileName always names the open project.
void TakeProjectFileName(OptionsRecord& options) {
  const std::string project = PadToWidth(menu::Chain().ProjectFileName.view(),
                                         static_cast<int>(sizeof options.OutputFileName));
  std::memcpy(options.OutputFileName, project.data(), sizeof options.OutputFileName);
}

// A file that already holds the record is left alone: leaving a program
// without changing a setting needs no room on a full disk.
bool FileHoldsRecord(std::string_view path, std::span<const uint8_t> bytes) {
  if (machine::DosFileLength(path) != kOptionsRecordLength) return false;
  machine::RecordFile file;
  if (machine::TryOpenExistingRecordFile(path, kOptionsRecordLength, file) != 0) return false;
  std::array<uint8_t, kOptionsRecordLength> stored{};
  const bool same = machine::TryReadRecord(file, 1, stored) == 0 && std::ranges::equal(stored, bytes);
  machine::CloseRecordFile(file);
  return same;
}

// Record 1 rewritten where it lies, for a disk without room for a temporary
// file: the file keeps its length, and a write that fails puts the old bytes
// back.  61 (Disk Full) when there is no whole options file to rewrite.
int RewriteRecordInPlace(std::string_view path, std::span<const uint8_t> bytes) {
  if (machine::DosFileLength(path) != kOptionsRecordLength) return machine::kDiskFull;
  machine::RecordFile file;
  int result = machine::TryOpenExistingRecordFile(path, kOptionsRecordLength, file);
  if (result != 0) return result;
  result = machine::TryWriteRecord(file, 1, bytes);
  machine::CloseRecordFile(file);
  return result;
}

// The file is rewritten in one step (a temporary file renamed over it), so a
// full disk or a run ended half-way never leaves a short options file; on a
// disk too full for the temporary file the record is rewritten in place, as
// it always fits.  A protected options file (or directory) stays as it is:
// the user is told that the settings are not saved, and the run goes on with
// them in memory.
void WriteRecordTo(std::string_view path, const OptionsRecord& options) {
  std::array<uint8_t, kOptionsRecordLength> bytes{};
  EncodeOptionsRecord(options, bytes);
  if (FileHoldsRecord(path, bytes)) return;
  int error = machine::ReplaceFileWhole(path, [&bytes](const std::string& temporary) {
    machine::RecordFile file;
    int result = machine::TryOpenRecordFile(temporary, kOptionsRecordLength, file);
    if (result == 0) result = machine::TryWriteRecord(file, 1, bytes);
    machine::CloseRecordFile(file);
    return result;
  });
  if (error == machine::kDiskFull) error = RewriteRecordInPlace(path, bytes);
  if (error == machine::kPermissionDenied) {
    ShowInputError("'" + std::string(path) + "' IS READ-ONLY: THE SETTINGS ARE NOT SAVED");
    return;
  }
  if (error != 0) machine::RaiseRunTimeError(error);
}

}  // namespace

void ReadOptionsRecord(OptionsRecord& options) {
  machine::RecoverReplacedFile(kOptionsFileName);
  const std::string present = LocateMissingFile(kOptionsFileName, 2);
  if (!present.empty()) {
    machine::RecordFile file = machine::OpenRecordFile(present, kOptionsRecordLength);
    const int64_t length = machine::FileLength(file);
    machine::CloseRecordFile(file);
    if (length != kOptionsRecordLength) DeleteDiskFile(present);
  }
  if (LocateMissingFile(kOptionsFileName, 1).empty()) {
    StoreDefaults(options);
    TakeProjectFileName(options);  // the default of OutputFileName
    WriteRecordTo(kOptionsFileName, options);
  } else {
    const std::string path = LocateMissingFile(kOptionsFileName, 0);
    std::array<uint8_t, kOptionsRecordLength> bytes{};
    machine::RecordFile file = machine::OpenRecordFile(path, kOptionsRecordLength);
    machine::ReadRecord(file, 1, bytes);
    machine::CloseRecordFile(file);
    options = DecodeOptionsRecord(bytes);
  }
  TakeProjectFileName(options);
}

void WriteOptionsRecord(const OptionsRecord& options) { WriteRecordTo(kOptionsFileName, options); }

}  // namespace common
