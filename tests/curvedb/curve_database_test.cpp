// The curve database on disk: creating, opening and leaving a database, reading
// and writing devices by record number, and adding and deleting devices.
// Each test works in its own temporary directory mapped as drive C.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "curvedb/curve_file.h"
#include "machine/byte_codec.h"
#include "machine/dosfs.h"
#include "machine/errors.h"
#include "tests/support/run_time_failure.h"
#include "tests/support/test_directory.h"

namespace {

using namespace curvedb;
namespace fs = std::filesystem;

constexpr const char* kDatabasePath = "C:\\TEST.CRV";

class CurveDatabaseFile : public ::testing::Test {
 protected:
  void SetUp() override { machine::MapDrive('C', directory_.path.string()); }

  fs::path HostFile() const { return directory_.path / "TEST.CRV"; }

  std::vector<uint8_t> FileBytes() const {
    std::ifstream in(HostFile(), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  void WriteFileBytes(const std::vector<uint8_t>& bytes) const {
    std::ofstream out(HostFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  kestra_test::TestDirectory directory_{"kestra-curvedb"};
};

std::string Model(const DeviceRecord& record) { return machine::FixedTextTrimmed(record.Model); }

size_t IndexOffset(int position) {
  return static_cast<size_t>((position - 1) / 350) * 720 + static_cast<size_t>((position - 1) % 350) * 2;
}

TEST_F(CurveDatabaseFile, NewDatabaseHoldsOneUndefinedDevice) {
  CreateCurveDatabase(kDatabasePath);
  std::vector<uint8_t> bytes = FileBytes();
  ASSERT_EQ(bytes.size(), 4u * 720u);
  EXPECT_EQ(machine::GetInt16(bytes, 0), 4);
  for (int position = 2; position <= 1050; ++position) {
    ASSERT_EQ(machine::GetInt16(bytes, IndexOffset(position)), -(position + 3)) << position;
  }

  CurveDatabase database = OpenCurveDatabase(kDatabasePath);
  EXPECT_EQ(database.index.count, 1);
  EXPECT_EQ(database.base_name, "TEST");
  DeviceRecord device = ReadDevice(database, database.index.entry[1]);
  EXPECT_EQ(device.DeviceType, 1);
  EXPECT_EQ(Model(device), "NOT DEFINED");
  EXPECT_EQ(machine::FixedTextTrimmed(device.Manufacturer), "NOT DEFINED");
  EXPECT_EQ(device.Voltage, 480.0f);
  LeaveCurveDatabase(database);
  EXPECT_EQ(FileBytes(), bytes);
}

TEST_F(CurveDatabaseFile, MissingDatabaseIsNotCreatedByOpening) {
  CurveDatabase database;
  EXPECT_EQ(TryOpenCurveDatabase(kDatabasePath, database), machine::kFileNotFound);
  EXPECT_FALSE(fs::exists(HostFile()));
  EXPECT_EQ(kestra_test::RunTimeNumberOf([] { OpenCurveDatabase(kDatabasePath); }), machine::kFileNotFound);
}

TEST_F(CurveDatabaseFile, AllEntriesPositiveOpensWithTheMostDevices) {
  std::vector<uint8_t> bytes(3 * 720, 0);
  for (int position = 1; position <= 1050; ++position) {
    machine::PutInt16(bytes, IndexOffset(position), static_cast<int16_t>(1054 - position));
  }
  WriteFileBytes(bytes);
  CurveDatabase database = OpenCurveDatabase(kDatabasePath);
  EXPECT_EQ(database.index.count, 1050);
  EXPECT_EQ(database.index.entry[1], 1053);
  EXPECT_EQ(database.index.entry[1050], 4);

  const DeviceIndex before = database.index;
  EXPECT_EQ(AddDevice(database, 1), 0);
  EXPECT_EQ(database.index.entry, before.entry);
  EXPECT_EQ(database.index.count, 1050);
  // Records past the end of the file read as zero, not as a failure.
  EXPECT_EQ(ReadDevice(database, 1053).DeviceType, 0);
  LeaveCurveDatabase(database);
}

TEST_F(CurveDatabaseFile, AddThenDeleteThenAddReusesTheFreedRecord) {
  CreateCurveDatabase(kDatabasePath);
  CurveDatabase database = OpenCurveDatabase(kDatabasePath);

  // A new device goes in before the given position.
  EXPECT_EQ(AddDevice(database, 1), 5);
  EXPECT_EQ(AddDevice(database, 2), 6);
  EXPECT_EQ(database.index.count, 3);
  EXPECT_EQ(database.index.entry[1], 5);
  EXPECT_EQ(database.index.entry[2], 6);
  EXPECT_EQ(database.index.entry[3], 4);
  EXPECT_EQ(database.index.entry[4], -7);

  DeviceRecord edited = ReadDevice(database, 6);
  machine::SetFixedText(edited.Model, "KTK-R-30");
  edited.Reserved16[0] = 0x5A;
  WriteDevice(database, 6, edited);

  EXPECT_EQ(DeleteDevice(database, 2), 6);
  EXPECT_EQ(database.index.count, 2);
  EXPECT_EQ(database.index.entry[1], 5);
  EXPECT_EQ(database.index.entry[2], 4);
  EXPECT_EQ(database.index.entry[3], -6);
  EXPECT_EQ(database.index.entry[4], -7);
  DeviceRecord deleted = ReadDevice(database, 6);
  EXPECT_EQ(Model(deleted), "NOT DEFINED");
  EXPECT_EQ(deleted.Reserved16[0], 0x5A);

  EXPECT_EQ(AddDevice(database, 3), 6);
  EXPECT_EQ(database.index.entry[3], 6);
  EXPECT_EQ(database.index.count, 3);
  EXPECT_EQ(DeleteDevice(database, 4), 0);  // no device there
  EXPECT_EQ(DeleteDevice(database, 0), 0);
  LeaveCurveDatabase(database);

  CurveDatabase reopened = OpenCurveDatabase(kDatabasePath);
  EXPECT_EQ(reopened.index.count, 3);
  EXPECT_EQ(reopened.index.entry, database.index.entry);
  LeaveCurveDatabase(reopened);
}

TEST_F(CurveDatabaseFile, RecordNumbersOutsideTheDevicesAreBad) {
  CreateCurveDatabase(kDatabasePath);
  CurveDatabase database = OpenCurveDatabase(kDatabasePath);
  DeviceRecord record{};
  InitDeviceRecord(record);
  for (int number : {-1, 0, 1, 3, 1054, 32767}) {
    EXPECT_EQ(kestra_test::RunTimeNumberOf([&] { ReadDevice(database, number); }), machine::kBadRecordNumber) << number;
    EXPECT_EQ(kestra_test::RunTimeNumberOf([&] { WriteDevice(database, number, record); }), machine::kBadRecordNumber) << number;
  }
  LeaveCurveDatabase(database);
  EXPECT_EQ(FileBytes().size(), 4u * 720u);
}

TEST_F(CurveDatabaseFile, DamagedIndexNeverLeadsOutsideTheFile) {
  // Listed entries out of range and repeated, free entries that point at a
  // listed record and beyond the last record.
  std::vector<uint8_t> bytes(4 * 720, 0);
  const int entries[] = {4, 30000, 4, -4, -32768, -6000};
  for (size_t i = 0; i < std::size(entries); ++i) machine::PutInt16(bytes, i * 2, static_cast<int16_t>(entries[i]));
  WriteFileBytes(bytes);

  CurveDatabase database = OpenCurveDatabase(kDatabasePath);
  EXPECT_EQ(database.index.count, 1);
  for (int added = 0; added < 20; ++added) {
    const int record = AddDevice(database, 1);
    ASSERT_GE(record, 5);
    ASSERT_LE(record, 1053);
  }
  EXPECT_EQ(database.index.entry[21], 4);
  LeaveCurveDatabase(database);
}

}  // namespace
