// The curve database on disk: creating, opening and leaving a database, reading
// and writing devices by record number, and adding and deleting devices.
// Each test works in its own temporary directory mapped as drive C.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <unistd.h>
#include <cstdlib>
#include <algorithm>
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
#include "tests/support/scoped_syscalls.h"

namespace {

using namespace curvedb;
namespace fs = std::filesystem;

// Runs the database calls against real host files and compares the raw bytes with the index held
// in memory. A test gets its starting file from CreateCurveDatabase or builds it by hand with
// WriteFileBytes, then opens it, changes it and reads it back through FileBytes. The file is a row
// of 720-byte records: 1 to 3 hold an index of 1050 two-byte entries, 4 to 1053 hold devices. A
// positive entry lists a device's record, a negative one names a free record, and the listed ones
// come first. Failure tests replace entries of machine::Syscalls() inside a scope, so the fault
// covers the calls made there.
constexpr const char* kDatabasePath = "C:\\TEST.CRV";

class CurveDatabaseFile : public ::testing::Test {
 protected:
  // The mapping has to exist before a test uses kDatabasePath, because that DOS path and
  // HostFile() must name the same file.
  void SetUp() override { machine::MapDrive('C', directory_.path.string()); }

  fs::path HostFile() const { return directory_.path / "TEST.CRV"; }

  // A missing file gives an empty vector instead of an error, so a size or content comparison also
  // catches a file that was not written.
  std::vector<uint8_t> FileBytes() const {
    std::ifstream in(HostFile(), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  // Truncating matters when one test writes several files in turn: a shorter one must not keep the
  // tail of the one before.
  void WriteFileBytes(const std::vector<uint8_t>& bytes) const {
    std::ofstream out(HostFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  kestra_test::TestDirectory directory_{"kestra-curvedb"};
};

std::string Model(const DeviceRecord& record) { return machine::FixedTextTrimmed(record.Model); }

// Positions count from 1 and each index record holds 350 entries in its first 700 bytes. Position
// 350 is at byte 698, position 351 starts the second record at byte 720, and position 1050 is at 2
// * 720 + 698 = 2138.
size_t IndexOffset(int position) {
  return static_cast<size_t>((position - 1) / 350) * 720 + static_cast<size_t>((position - 1) % 350) * 2;
}

TEST_F(CurveDatabaseFile, NewDatabaseHoldsOneUndefinedDevice) {
  CreateCurveDatabase(kDatabasePath);
  std::vector<uint8_t> bytes = FileBytes();
  // Three index records and device record 4; the 1049 free records take no space in the file yet.
  ASSERT_EQ(bytes.size(), 4u * 720u);
  EXPECT_EQ(machine::GetInt16(bytes, 0), 4);
  // Free records are named in rising order: position 2 holds -5 and position 1050 holds -1053.
  for (int position = 2; position <= 1050; ++position) {
    ASSERT_EQ(machine::GetInt16(bytes, IndexOffset(position)), -(position + 3)) << position;
  }

  CurveDatabase database = OpenCurveDatabase(kDatabasePath);
  EXPECT_EQ(database.index.count, 1);
  EXPECT_EQ(database.base_name, "TEST");
  // The index entry is itself the record number to read, here 4, and entries are counted from 1
  // like positions.
  DeviceRecord device = ReadDevice(database, database.index.entry[1]);
  EXPECT_EQ(device.DeviceType, curvedb::kFuse);
  EXPECT_EQ(Model(device), "NOT DEFINED");
  EXPECT_EQ(machine::FixedTextTrimmed(device.Manufacturer), "NOT DEFINED");
  EXPECT_EQ(device.Voltage, 480.0f);
  LeaveCurveDatabase(database);
  // Opening, reading and leaving must not alter a single byte.
  EXPECT_EQ(FileBytes(), bytes);
}

TEST_F(CurveDatabaseFile, MissingDatabaseIsNotCreatedByOpening) {
  CurveDatabase database;
  EXPECT_EQ(TryOpenCurveDatabase(kDatabasePath, database), machine::kFileNotFound);
  EXPECT_FALSE(fs::exists(HostFile()));
  // The Try form returns the error number, while the plain form raises the same number as a
  // run-time failure.
  EXPECT_EQ(kestra_test::RunTimeNumberOf([] { OpenCurveDatabase(kDatabasePath); }), machine::kFileNotFound);
}

TEST_F(CurveDatabaseFile, AllEntriesPositiveOpensWithTheMostDevices) {
  std::vector<uint8_t> bytes(1053 * 720, 0);
  // Position 1 holds 1053 and position 1050 holds 4, so the order of the list differs from the
  // order of the records and no free entry remains.
  for (int position = 1; position <= 1050; ++position) {
    machine::PutInt16(bytes, IndexOffset(position), static_cast<int16_t>(1054 - position));
  }
  WriteFileBytes(bytes);
  CurveDatabase database = OpenCurveDatabase(kDatabasePath);
  EXPECT_EQ(database.index.count, 1050);
  EXPECT_EQ(database.index.entry[1], 1053);
  EXPECT_EQ(database.index.entry[1050], 4);
  EXPECT_EQ(database.damage, IndexDamage::kNone);

  const DeviceIndex before = database.index;
  // With no free record the add returns 0 and must leave both the entries and the count alone.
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
  // The index starts as 4, -5, -6, -7. The first add takes 5 and gives 5, 4, -6, -7; this one
  // takes 6 and gives 5, 6, 4, -7.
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

  // The freed record becomes the first free entry, ahead of -7, which is why the next add gets 6
  // again and not 7.
  EXPECT_EQ(DeleteDevice(database, 2), 6);
  EXPECT_EQ(database.index.count, 2);
  EXPECT_EQ(database.index.entry[1], 5);
  EXPECT_EQ(database.index.entry[2], 4);
  EXPECT_EQ(database.index.entry[3], -6);
  EXPECT_EQ(database.index.entry[4], -7);
  DeviceRecord deleted = ReadDevice(database, 6);
  EXPECT_EQ(Model(deleted), "NOT DEFINED");
  // Deleting resets the record to the new-device defaults, but those leave the two Reserved16
  // bytes as they were.
  EXPECT_EQ(deleted.Reserved16[0], 0x5A);

  // Position 3 is one past the two listed devices, so this add appends instead of inserting.
  EXPECT_EQ(AddDevice(database, 3), 6);
  EXPECT_EQ(database.index.entry[3], 6);
  EXPECT_EQ(database.index.count, 3);
  EXPECT_EQ(DeleteDevice(database, 4), 0);  // no device there
  EXPECT_EQ(DeleteDevice(database, 0), 0);
  LeaveCurveDatabase(database);

  CurveDatabase reopened = OpenCurveDatabase(kDatabasePath);
  EXPECT_EQ(reopened.index.count, 3);
  // The index object stays readable after the database is left, so it can serve as the expected
  // value for the reopened one.
  EXPECT_EQ(reopened.index.entry, database.index.entry);
  LeaveCurveDatabase(reopened);
}

TEST_F(CurveDatabaseFile, RecordNumbersOutsideTheDevicesAreBad) {
  CreateCurveDatabase(kDatabasePath);
  CurveDatabase database = OpenCurveDatabase(kDatabasePath);
  DeviceRecord record{};
  InitDeviceRecord(record);
  // Records 1 to 3 belong to the index, so a device write there would destroy it; 1054 is the
  // first number above the last device record.
  for (int number : {-1, 0, 1, 3, 1054, 32767}) {
    EXPECT_EQ(kestra_test::RunTimeNumberOf([&] { ReadDevice(database, number); }), machine::kBadRecordNumber) << number;
    EXPECT_EQ(kestra_test::RunTimeNumberOf([&] { WriteDevice(database, number, record); }), machine::kBadRecordNumber) << number;
  }
  LeaveCurveDatabase(database);
  // A refused write must not have extended the file either.
  EXPECT_EQ(FileBytes().size(), 4u * 720u);
}

TEST_F(CurveDatabaseFile, DamagedIndexNeverLeadsOutsideTheFile) {
  // Listed entries out of range and repeated, free entries that point at a
  // listed record and beyond the last record.
  std::vector<uint8_t> bytes(4 * 720, 0);
  // Only the first 4 is usable as a listed device. The value -32768 is the awkward one, since its
  // positive counterpart does not fit in 16 bits.
  const int entries[] = {4, 30000, 4, -4, -32768, -6000};
  for (size_t i = 0; i < std::size(entries); ++i) machine::PutInt16(bytes, i * 2, static_cast<int16_t>(entries[i]));
  WriteFileBytes(bytes);

  CurveDatabase database = OpenCurveDatabase(kDatabasePath);
  EXPECT_EQ(database.index.count, 1);
  for (int added = 0; added < 20; ++added) {
    const int record = AddDevice(database, 1);
    // Record 4 is already listed, so an add that handed it out again would give two positions the
    // same record.
    ASSERT_GE(record, 5);
    ASSERT_LE(record, 1053);
  }
  // Each of the twenty adds goes in at position 1 and pushes record 4 down by one, from position 1
  // to 21.
  EXPECT_EQ(database.index.entry[21], 4);
  LeaveCurveDatabase(database);
}

using InjectedSyscalls = kestra_test::ScopedSyscalls;

// Stands in for pwrite and writes nothing; the database code is expected to report ENOSPC as
// kDiskFull.
ssize_t FullDisk(int, const void*, size_t, off_t) {
  errno = ENOSPC;
  return -1;
}
ssize_t FullDiskWrite(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}
// An I/O error on the second index record.
ssize_t FailOnRecord2(int fd, const void* data, size_t size, off_t offset) {
  // Bytes 720 to 1439 are index record 2, positions 351 to 700. Writes elsewhere go through, so a
  // change can fail after part of it has reached the file.
  if (offset >= 720 && offset < 1440) {
    errno = EIO;
    return -1;
  }
  return ::pwrite(fd, data, size, offset);
}

std::vector<int> FileIndexEntries(const std::vector<uint8_t>& bytes, int count) {
  std::vector<int> entries;
  for (int position = 1; position <= count; ++position) entries.push_back(machine::GetInt16(bytes, IndexOffset(position)));
  return entries;
}

TEST_F(CurveDatabaseFile, TheFileIndexFollowsEveryAddAndDelete) {
  CreateCurveDatabase(kDatabasePath);
  CurveDatabase database = OpenCurveDatabase(kDatabasePath);
  ASSERT_EQ(AddDevice(database, 1), 5);
  // Without leaving, the file already lists the new device.
  EXPECT_EQ(FileIndexEntries(FileBytes(), 3), (std::vector<int>{5, 4, -6}));
  // Position 2 holds record 4 after the add, so the delete returns 4 and the entry turns into -4
  // in the same place.
  ASSERT_EQ(DeleteDevice(database, 2), 4);
  EXPECT_EQ(FileIndexEntries(FileBytes(), 3), (std::vector<int>{5, -4, -6}));
  const std::vector<uint8_t> before = FileBytes();
  LeaveCurveDatabase(database);
  // Each change was already on disk, so leaving has nothing to add.
  EXPECT_EQ(FileBytes(), before);
}

TEST_F(CurveDatabaseFile, AnAddNeverWritesOverAFreeRecordThatHoldsADevice) {
  // Record 5 holds a device, but the index lists only record 4 and names 5
  // as the next free record.
  CreateCurveDatabase(kDatabasePath);
  CurveDatabase database = OpenCurveDatabase(kDatabasePath);
  DeviceRecord held{};
  InitDeviceRecord(held);
  machine::SetFixedText(held.Model, "KEEP-ME");
  // A free record may be written directly. This puts a device into record 5 without listing it, so
  // the index still names it as free.
  WriteDevice(database, 5, held);
  int record = 0;
  EXPECT_EQ(TryAddDevice(database, 1, record), 0);
  // Record 5 is passed over because of what it holds, and the next free record is taken.
  EXPECT_EQ(record, 6);
  EXPECT_EQ(Model(ReadDevice(database, 5)), "KEEP-ME");
  LeaveCurveDatabase(database);

  // With every other record listed, the only free one holding a device: no add.
  std::vector<uint8_t> bytes(1053 * 720, 0);
  // Positions 1 to 1049 list records 5 to 1053, which leaves record 4 as the single free entry at
  // position 1050.
  for (int position = 1; position <= 1049; ++position) machine::PutInt16(bytes, IndexOffset(position), static_cast<int16_t>(position + 4));
  machine::PutInt16(bytes, IndexOffset(1050), -4);
  std::array<uint8_t, 720> device{};
  EncodeDeviceRecord(held, device);
  // Record 4 starts after the three index records, at byte 3 * 720 = 2160.
  std::copy(device.begin(), device.end(), bytes.begin() + 3 * 720);
  WriteFileBytes(bytes);
  CurveDatabase full = OpenCurveDatabase(kDatabasePath);
  EXPECT_EQ(full.damage, IndexDamage::kNone);
  EXPECT_EQ(TryAddDevice(full, 1, record), kNoFreeRecord);
  EXPECT_EQ(full.index.count, 1049);
  LeaveCurveDatabase(full);
  EXPECT_EQ(FileBytes(), bytes);
}

TEST_F(CurveDatabaseFile, CreatingOnAFullDiskLeavesNoFile) {
  {
    // The braces limit the fault to the first create; the second one below has to succeed with the
    // real calls.
    InjectedSyscalls injected;
    machine::Syscalls().pwrite = FullDisk;
    machine::Syscalls().write = FullDiskWrite;
    EXPECT_EQ(TryCreateCurveDatabase(kDatabasePath), machine::kDiskFull);
  }
  // Checking the whole directory also catches a leftover under another name.
  EXPECT_TRUE(fs::is_empty(directory_.path));
  EXPECT_EQ(TryCreateCurveDatabase(kDatabasePath), 0);
  EXPECT_EQ(FileBytes().size(), 4u * 720u);
}

// A disk with room up to this file length: a write past it is cut there, and
// one that starts there gets ENOSPC.
off_t room_until = 0;
ssize_t SmallDisk(int fd, const void* data, size_t size, off_t offset) {
  if (offset >= room_until) {
    errno = ENOSPC;
    return -1;
  }
  // A short count is not an error, so the caller has to go on with the rest. With 2880 bytes in
  // the file and room until 2980, a 720-byte record gets 100 bytes in, and the next write at 2980
  // fails.
  return ::pwrite(fd, data, std::min<size_t>(size, static_cast<size_t>(room_until - offset)), offset);
}

// An add or delete that fails part-way (a device record cut short by a full
// disk, an I/O error on the second index record) leaves the file byte for
// byte as it was and the index in memory as it was.
TEST_F(CurveDatabaseFile, AFailedChangeLeavesFileAndIndexAsTheyWere) {
  const struct { const char* name; bool freed_inside; ssize_t (*pwrite)(int, const void*, size_t, off_t); int error; } cases[] = {
      {"new record past the end, disk full inside it", false, SmallDisk, machine::kDiskFull},
      {"index record 2 fails", true, FailOnRecord2, machine::kDeviceIoError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(HostFile());
    CreateCurveDatabase(kDatabasePath);
    CurveDatabase database = OpenCurveDatabase(kDatabasePath);
    // The adds take records 5 and 6 and the delete frees 6, so the next add reuses space inside
    // the file and the failure comes from the index write, not from growing the file.
    if (c.freed_inside) {
      AddDevice(database, 1);
      AddDevice(database, 1);
      DeleteDevice(database, 1);  // the freed record lies inside the file
    }
    const std::vector<uint8_t> before = FileBytes();
    // Leaves 100 bytes of room, less than one record, so a new record at the end is cut in the
    // middle.
    room_until = static_cast<off_t>(before.size()) + 100;
    const DeviceIndex index = database.index;
    int record = 0;
    {
      InjectedSyscalls injected;
      machine::Syscalls().pwrite = c.pwrite;
      EXPECT_EQ(TryAddDevice(database, 1, record), c.error);
      if (c.freed_inside) {
        EXPECT_EQ(TryDeleteDevice(database, 1, record), c.error);
      }
    }
    // No database call runs between the end of the fault and this check, so any undoing must have
    // worked while the fault was still active.
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(database.index.entry, index.entry);
    EXPECT_EQ(database.index.count, index.count);
    LeaveCurveDatabase(database);
  }
}

TEST_F(CurveDatabaseFile, OpeningNamesTheDamageOfTheFile) {
  // The values, then every record they do not name as free.
  auto entries = [](std::vector<int> values, size_t records) {
    std::vector<bool> named(1054, false);
    // The clamp keeps a value such as 30000 inside the 1054 flags; it marks record 1053 as named
    // instead.
    for (int value : values) named[static_cast<size_t>(std::min(std::abs(value), 1053))] = true;
    for (int record = 4; record <= 1053; ++record) {
      if (!named[static_cast<size_t>(record)]) values.push_back(-record);
    }
    // A repeated value makes the list too long: 4, 4, -5 grows to 1051 entries, and the cut drops
    // the last one, -1053.
    values.resize(1050);
    std::vector<uint8_t> bytes(records * 720, 0);
    for (size_t i = 0; i < values.size(); ++i) machine::PutInt16(bytes, IndexOffset(static_cast<int>(i) + 1), static_cast<int16_t>(values[i]));
    return bytes;
  };
  const std::vector<uint8_t> sound_file = entries({4}, 4);
  // The count is what remains usable after the damage. The short file ends at byte 1000, well
  // before record 4 would start at 2160, so it lists no device.
  const struct { const char* name; std::vector<uint8_t> bytes; IndexDamage damage; int count; } cases[] = {
      {"sound", sound_file, IndexDamage::kNone, 1},
      {"empty", {}, IndexDamage::kEmpty, 0},
      {"index cut short", std::vector<uint8_t>(sound_file.begin(), sound_file.begin() + 1000), IndexDamage::kShort, 0},
      {"zeroed", std::vector<uint8_t>(4 * 720, 0), IndexDamage::kZeroed, 0},
      {"garbage", entries({4, 30000, 2, -7}, 4), IndexDamage::kInvalid, 1},
      {"past the end", entries({4, 9}, 4), IndexDamage::kPastEnd, 1},
      {"repeated", entries({4, 4, -5}, 4), IndexDamage::kRepeated, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(c.bytes);
    CurveDatabase database;
    // Damage is no open error: the call returns 0 and the caller has to look at the damage field.
    ASSERT_EQ(TryOpenCurveDatabase(kDatabasePath, database), 0);
    EXPECT_EQ(database.damage, c.damage);
    EXPECT_EQ(database.index.count, c.count);
    EXPECT_EQ(DatabaseReadOnly(database), c.damage != IndexDamage::kNone);
    LeaveCurveDatabase(database);
    // The repaired index stays in memory; leaving must not write it over the damaged file.
    EXPECT_EQ(FileBytes(), c.bytes);
  }
}

}  // namespace
