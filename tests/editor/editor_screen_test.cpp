// Screen tests of the editor: kestra2 runs under the headless host with a key
// script on a fixture project and curve database in a temporary directory
// (drive C:).  The program drive K: is a directory of its own holding the
// editor, the form and help files and a stand-in master menu that ends the
// run, so each script ends where the editor hands over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/program_drive.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

using kestra_test::ReadText;

class EditorScreens : public editor_test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    kestra_test::MakeProgramDrive(root_.path / "prog", KESTRA_PROGRAM_DIR, "kestra2");
    curvedb::DeviceRecord cable{};
    curvedb::InitDeviceRecord(cable);
    cable.DeviceType = curvedb::kCableDamage;
    machine::SetFixedText(cable.Model, "CABLE1");
    editor_test::WriteDatabase("C:\\TESTDB.CRV", {editor_test::Fuse("FUSE100", 100, 10, 30),
                                                  editor_test::Fuse("FUSE200", 200, 25, 80), cable});
  }

  // Runs the editor with a script; returns the host's exit status (0 = every
  // check held) and leaves the log in log_.
  int RunScript(const std::string& script, const std::string& program = "kestra2") {
    const kestra_test::HostRun run = kestra_test::RunKestra(
        root_.path, kestra_test::HeadlessScript(fs::path(KESTRA_SCRIPT_DIR) / script, root_.path,
                                                {"--drive", "K=" + (root_.path / "prog").string(), "--project",
                                                 "C:\\PLANT", "--", (root_.path / "prog" / program).string()}));
    log_ = run.Log();
    return run.status;
  }

  project::DrawingRecord Drawing(int number) {
    machine::RecordFile file = machine::OpenRecordFile("C:\\PLANT.KPJ", project::kProjectRecordLength);
    std::array<uint8_t, project::kProjectRecordLength> bytes{};
    machine::ReadRecord(file, number + 4, bytes);
    machine::CloseRecordFile(file);
    return project::DecodeDrawingRecord(bytes);
  }

  int64_t ProjectLength() { return static_cast<int64_t>(fs::file_size(root_.path / "PLANT.KPJ")); }

  std::string log_;
};

TEST_F(EditorScreens, PickingDevicesSettingsAndTheI2tComparison) {
  editor_test::WriteProject("C:\\PLANT.KPJ", 1, "TESTDB");
  ASSERT_EQ(RunScript("pick_devices.keys"), 0) << log_;
  const project::DrawingRecord drawing = Drawing(1);
  const project::DeviceSlot& first = drawing.Slot[0];
  EXPECT_EQ(machine::FixedTextTrimmed(first.CurveFileName), "TESTDB");
  EXPECT_EQ(machine::FixedTextTrimmed(first.DeviceId), "FUSE100");
  EXPECT_EQ(first.CurveRecordNumber, 4);
  EXPECT_EQ(first.DeviceType, curvedb::kFuse);
  EXPECT_EQ(first.SettingValues[12], 100);  // the device's rating
  EXPECT_EQ(first.SettingValues[13], 150);  // the trip rating entered
  EXPECT_EQ(machine::FixedTextTrimmed(drawing.Slot[1].DeviceId), "FUSE200");
  EXPECT_EQ(drawing.Slot[1].FuseRating, 200);
  EXPECT_GT(first.LabelCurrent, 0);
  EXPECT_EQ(machine::FixedTextTrimmed(first.LabelText), "FUSE100");
  // The model that matches nothing left slot 3 as it was, its model id too.
  EXPECT_EQ(drawing.Slot[2].CurveRecordNumber, 0);
  EXPECT_EQ(machine::FixedTextTrimmed(drawing.Slot[2].DeviceId), "");
  EXPECT_FALSE(fs::exists(root_.path / "VANTOMNF.HLP"));
  EXPECT_TRUE(fs::exists(root_.path / "KESTRA.OPT"));
}

TEST_F(EditorScreens, PagingWrapsAndF5AddsADrawing) {
  editor_test::WriteProject("C:\\PLANT.KPJ", 3, "TESTDB");
  ASSERT_EQ(RunScript("paging.keys"), 0) << log_;
  EXPECT_EQ(ProjectLength(), 8 * project::kProjectRecordLength);
  EXPECT_EQ(machine::FixedTextTrimmed(Drawing(4).DrawingTitle), "FEEDER");
  EXPECT_EQ(machine::FixedTextTrimmed(Drawing(2).DrawingTitle), "SUBSTATION");
}

// A disk that fills while F5 adds a drawing: the editor ends with the
// disk-full error and the project keeps its drawings whole, with no part of
// the new record.  The editor runs with a file-size limit that the new
// record crosses (the host's counterpart of a disk that fills).
TEST_F(EditorScreens, AddingADrawingOnAFullDiskLeavesTheProjectWhole) {
  editor_test::WriteProject("C:\\PLANT.KPJ", 4, "TESTDB");
  const std::string before = ReadText(root_.path / "PLANT.KPJ");
  const fs::path limited = root_.path / "prog" / "kestra2-full";
  std::ofstream(limited) << "#!/bin/sh\ntrap '' XFSZ\nexec prlimit --fsize=16384 -- '"
                         << (root_.path / "prog" / "kestra2").string() << "' \"$@\"\n";
  fs::permissions(limited, fs::perms::owner_all);
  ASSERT_EQ(RunScript("full_disk_add.keys", "kestra2-full"), 0) << log_;
  const std::string after = ReadText(root_.path / "PLANT.KPJ");
  EXPECT_EQ(after.size(), before.size());
  EXPECT_TRUE(after == before);
}

// A project file that is not a whole number of records is refused, as
// project selection refuses it, and keeps its bytes.
TEST_F(EditorScreens, AProjectOfAWrongLengthIsRefusedAndNotWritten) {
  const size_t record = project::kProjectRecordLength;
  const std::pair<const char*, size_t> cases[] = {
      {"one byte short of a drawing", 5 * record - 1},
      {"empty", 0},
      {"three records and a byte", 3 * record + 1},
  };
  for (const auto& [what, length] : cases) {
    const std::string damaged(length, '\x41');
    {
      std::ofstream out(root_.path / "PLANT.KPJ", std::ios::binary | std::ios::trunc);
      out << damaged;
    }
    EXPECT_EQ(RunScript("damaged_project.keys"), 0) << what << "\n" << log_;
    EXPECT_TRUE(ReadText(root_.path / "PLANT.KPJ") == damaged) << what;
  }
}

// A read-only project (no write permission, binding root too) is refused
// before the editor would write a drawing back.
TEST_F(EditorScreens, AReadOnlyProjectIsRefused) {
  editor_test::WriteProject("C:\\PLANT.KPJ", 2, "TESTDB");
  const std::string before = ReadText(root_.path / "PLANT.KPJ");
  fs::permissions(root_.path / "PLANT.KPJ", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ASSERT_EQ(RunScript("read_only_project.keys"), 0) << log_;
  EXPECT_TRUE(ReadText(root_.path / "PLANT.KPJ") == before);
}

TEST_F(EditorScreens, TheDrawingLimitAndTheCursorPrompts) {
  editor_test::WriteProject("C:\\PLANT.KPJ", 24, "TESTDB");
  ASSERT_EQ(RunScript("limits.keys"), 0) << log_;
  EXPECT_EQ(ProjectLength(), 28 * project::kProjectRecordLength);
}

TEST_F(EditorScreens, CableSizeByGaugeName) {
  editor_test::WriteProject("C:\\PLANT.KPJ", 1, "TESTDB");
  ASSERT_EQ(RunScript("cable.keys"), 0) << log_;
  const project::DeviceSlot& cable = Drawing(1).Slot[0];
  EXPECT_EQ(cable.DeviceType, curvedb::kCableDamage);
  EXPECT_EQ(cable.SettingValues[2], 500000);
  EXPECT_EQ(cable.SettingValues[0], 75);
  EXPECT_EQ(cable.SettingValues[1], 150);
  EXPECT_EQ(cable.OptionValues[0], 1);
  EXPECT_EQ(cable.OptionValues[1], 1);
}

TEST_F(EditorScreens, ZoomAndUnzoomLeaveTheStoredLimitsAlone) {
  editor_test::WriteProject("C:\\PLANT.KPJ", 1, "TESTDB");
  ASSERT_EQ(RunScript("zoom.keys"), 0) << log_;
  const std::string zoomed = ReadText(root_.path / "zoomed.txt");
  EXPECT_EQ(zoomed.find("0.01 "), std::string::npos) << zoomed;
  EXPECT_EQ(Drawing(1).MaxCurrent, 10000);
  EXPECT_FLOAT_EQ(Drawing(1).MinTime, 0.01f);
}

}  // namespace
