// The curve database manager as the user meets it: kestra5 (or kestra5_faults,
// the same program on a full disk or a read-only drive) under the headless
// host with a key script, on a project C:\JOBS\PLANT whose database LIB lies
// beside it.  The program drive K: holds the forms, the help files and a
// stand-in master menu that ends the run where the manager hands over.
// Damaged, protected and full-disk cases check the files left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/editor/fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using kestra_test::ReadText;

class ManagerProgram : public editor_test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    const fs::path prog = root_.path / "prog";
    fs::create_directories(prog);
    fs::create_directories(Jobs());
    fs::create_symlink(fs::path(KESTRA_PROGRAM_DIR) / "kestra5", prog / "kestra5");
    fs::create_symlink(fs::path(KESTRA5_FAULTS), prog / "kestra5_faults");
    for (const char* name : {"KESTRA.FRM", "KESTRA.HLP", "KEYHELP.HLP"}) {
      fs::copy_file(fs::path(KESTRA_PROGRAM_DIR) / name, prog / name);
    }
    std::ofstream(prog / "kestra1") << "#!/bin/sh\nexit 0\n";
    fs::permissions(prog / "kestra1", fs::perms::owner_all);
    editor_test::WriteProject("C:\\JOBS\\PLANT.KPJ", 1, "LIB");
  }

  fs::path Jobs() const { return root_.path / "JOBS"; }
  std::string Database() const { return (Jobs() / "LIB.CRV").string(); }

  // A database LIB of the given fuses in list order.
  static void WriteLibrary(const std::vector<std::string>& models) {
    std::vector<curvedb::DeviceRecord> devices;
    for (const std::string& model : models) devices.push_back(editor_test::Fuse(model, 100, 10, 30));
    editor_test::WriteDatabase("C:\\JOBS\\LIB.CRV", devices);
  }

  static std::vector<std::string> Models() {
    curvedb::CurveDatabase database = curvedb::OpenCurveDatabase("C:\\JOBS\\LIB.CRV");
    std::vector<std::string> models;
    for (int p = 1; p <= database.index.count; ++p) {
      models.push_back(machine::FixedTextTrimmed(curvedb::ReadDevice(database, database.index.entry[p]).Model));
    }
    curvedb::LeaveCurveDatabase(database);
    return models;
  }

  std::vector<std::string> JobFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Jobs())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Runs `program` of K: with the script text and KESTRA_FAULTS = `faults`;
  // returns the host's exit status (0 = every check held), the log in log_.
  int Run(const std::string& script, const std::string& faults = "", const std::string& program = "kestra5",
          const std::string& project = "C:\\JOBS\\PLANT") {
    std::ofstream(root_.path / "script.keys") << script;
    const kestra_test::HostRun run = kestra_test::RunKestra(
        root_.path,
        kestra_test::HeadlessScript(root_.path / "script.keys", root_.path,
                                    {"--drive", "K=" + (root_.path / "prog").string(), "--drive",
                                     "D=" + Jobs().string(), "--project", project, "--",
                                     (root_.path / "prog" / program).string()}),
        "KESTRA_FAULTS=" + kestra_test::ShellQuoted(faults));
    log_ = run.Log();
    return run.status;
  }
  int RunWithFaults(const std::string& script, const std::string& faults,
                    const std::string& project = "C:\\JOBS\\PLANT") {
    return Run(script, faults, "kestra5_faults", project);
  }

  std::string log_;
};

std::vector<uint8_t> Bytes(const std::string& path) {
  const std::string text = ReadText(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

size_t IndexOffset(int position) {
  return static_cast<size_t>((position - 1) / 350) * 720 + static_cast<size_t>((position - 1) % 350) * 2;
}

// Each damaged index is named on a screen of its own; the database is then
// browsed read-only (or not opened when it holds nothing), a change is
// refused, the keys that need a device are harmless on an empty list, and
// the file keeps every byte.
TEST_F(ManagerProgram, ADamagedDatabaseIsNamedAndNeverWritten) {
  WriteLibrary({"FUSE100", "FUSE200"});
  const std::vector<uint8_t> sound = Bytes(Database());
  auto with_entries = [&](std::vector<std::pair<int, int>> changes) {
    std::vector<uint8_t> bytes = sound;
    for (auto [position, entry] : changes) machine::PutInt16(bytes, IndexOffset(position), static_cast<int16_t>(entry));
    return bytes;
  };
  std::vector<uint8_t> past_end = with_entries({{2, 40}});
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* problem;
    int devices;  // -1: not opened
  } cases[] = {
      {"empty", {}, "IS EMPTY.", -1},
      {"short", std::vector<uint8_t>(sound.begin(), sound.begin() + 1000), "ENDS INSIDE ITS DEVICE INDEX.", 0},
      {"zeroed", std::vector<uint8_t>(sound.size(), 0), "HAS A DEVICE INDEX OF ZEROS.", 0},
      {"garbage", with_entries({{2, 30000}, {3, 2}}), "HAS A DEVICE INDEX WITH INVALID ENTRIES.", 1},
      {"past the end", past_end, "HAS A DEVICE INDEX POINTING PAST ITS END.", 1},
      {"repeated", with_entries({{2, 4}}), "HAS A DEVICE INDEX THAT REPEATS AN ENTRY.", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Database(), c.bytes);
    fs::remove(Jobs() / "LIB.HLP");
    std::string script = "expect THE CURVE DATABASE FILE\nexpect C:\\JOBS\\LIB.CRV\nexpect " + std::string(c.problem) + "\n";
    if (c.devices < 0) {
      script += "expect KESTRA CANNOT OPEN IT.\nkey Space\nend 0\n";
    } else {
      script += "expect IT IS OPENED READ-ONLY\nkey Space\n";
      script += "expect OF " + std::to_string(c.devices) + "\n";
      if (c.devices == 0) {
        script += "key F2 F6 F7 Enter\nexpect OF 0\n";
      } else {
        script += "expect FUSE100\nkey F2\nexpect F7-ADJUST DEVICE\nkey Esc\n";
      }
      script += "key F5\nexpect IS READ-ONLY: IT CANNOT BE CHANGED.\nkey Space\nkey Esc\nend 0\n";
    }
    ASSERT_EQ(Run(script), 0) << log_;
    EXPECT_EQ(Bytes(Database()), c.bytes);
    EXPECT_EQ(JobFiles(), (std::vector<std::string>{"LIB.CRV", "PLANT.KPJ"}));
  }
}

// A read-only file (no write permission: read-only for root as well) and a
// read-only drive are browsed and displayed without their help file; a
// change is refused with a message and nothing is written.
TEST_F(ManagerProgram, AReadOnlyDatabaseIsBrowsedAndNeverWritten) {
  WriteLibrary({"FUSE100", "FUSE200"});
  const std::vector<uint8_t> before = Bytes(Database());
  const std::string browse =
      "expect DEVICE 1 OF 2\nexpect FUSE200\nkey F2\nexpect F7-ADJUST DEVICE\nkey F7\n"
      "expect ENTER A NEW VALUE\ntype 250\nkey Enter\nexpect IS READ-ONLY: IT CANNOT BE CHANGED.\nkey Space\nkey Esc\n"
      "key F7\nexpect IS READ-ONLY: IT CANNOT BE CHANGED.\nkey Space\n"
      "key Enter\ntype CHANGED\nkey Esc\ntype Y\nexpect CURVES FROM THE AVERAGE MELT\ntype N\nexpect IS READ-ONLY: IT CANNOT BE CHANGED.\nkey Space\n"
      "expect FUSE100\nkey Esc\nend 0\n";

  fs::permissions(Database(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ASSERT_EQ(Run(browse), 0) << log_;
  EXPECT_EQ(Bytes(Database()), before);
  EXPECT_EQ(JobFiles(), (std::vector<std::string>{"LIB.CRV", "PLANT.KPJ"}));

  fs::permissions(Database(), fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(RunWithFaults(browse, "readonly=" + Jobs().string() + "/"), 0) << log_;
  EXPECT_EQ(Bytes(Database()), before);
  EXPECT_EQ(JobFiles(), (std::vector<std::string>{"LIB.CRV", "PLANT.KPJ"}));
}

// On a full disk a device added and saved stays: its record and the index
// are written in place at once, and the help file that cannot be written is
// reported and left out (not cut); the next start writes it whole.
TEST_F(ManagerProgram, LeavingOnAFullDiskLosesNothing) {
  WriteLibrary({"FUSE100", "FUSE200", "FUSE300"});
  {
    curvedb::CurveDatabase database = curvedb::OpenCurveDatabase("C:\\JOBS\\LIB.CRV");
    curvedb::DeleteDevice(database, 3);  // its record, inside the file, is the next free one
    curvedb::LeaveCurveDatabase(database);
  }
  ASSERT_EQ(Run("expect DEVICE 1 OF 2\nkey Esc\nend 0\n"), 0) << log_;  // writes the help file
  ASSERT_TRUE(fs::exists(Jobs() / "LIB.HLP"));

  const std::string add =
      "expect DEVICE 1 OF 2\nkey F5\ntype NEWFUSE\nkey Esc\ntype Y\nexpect DEVICE 1 OF 3\nexpect NEWFUSE\nkey Esc\n"
      "expect HELP FILE 'LIB.HLP' NOT WRITTEN: DISK FULL.\nkey Space\nend 0\n";
  ASSERT_EQ(RunWithFaults(add, "full=" + Jobs().string() + "/"), 0) << log_;
  EXPECT_EQ(Models(), (std::vector<std::string>{"NEWFUSE", "FUSE100", "FUSE200"}));
  EXPECT_EQ(JobFiles(), (std::vector<std::string>{"LIB.CRV", "PLANT.KPJ"}));

  ASSERT_EQ(Run("expect NEWFUSE\nkey Esc\nend 0\n"), 0) << log_;
  const std::string help = ReadText(Jobs() / "LIB.HLP");
  EXPECT_NE(help.find("\xB0NEWFUSE       \xF0"), std::string::npos) << help;
  EXPECT_NE(help.find("QXT   1"), std::string::npos);
}

// Leaving without a change on a disk with no room left rewrites nothing:
// the options file that already holds the settings is kept as it is and the
// manager hands over to the master menu (no "Disk Full" ending the run).
TEST_F(ManagerProgram, LeavingUnchangedOnAFullDiskHandsOver) {
  WriteLibrary({"FUSE100"});
  const std::string leave = "expect DEVICE 1 OF 1\nkey Esc\nend 0\n";
  ASSERT_EQ(Run(leave), 0) << log_;  // writes the options and help files
  const std::string options = ReadText(root_.path / "KESTRA.OPT");
  ASSERT_EQ(options.size(), 667u);
  ASSERT_EQ(RunWithFaults(leave, "full=" + root_.path.string() + "/"), 0) << log_;
  EXPECT_EQ(ReadText(root_.path / "KESTRA.OPT"), options);
  EXPECT_FALSE(fs::exists(root_.path / "KESTRA.$TM"));
}

// A changed setting on a disk with no room for a temporary file is written
// over the options record in place: a search keeps its pattern and the run
// goes on.
TEST_F(ManagerProgram, ASearchOnAFullDiskKeepsItsSettings) {
  WriteLibrary({"FUSE100", "FUSE200"});
  ASSERT_EQ(Run("expect DEVICE 1 OF 2\nkey Esc\nend 0\n"), 0) << log_;
  ASSERT_EQ(ReadText(root_.path / "KESTRA.OPT").find("200"), std::string::npos);
  const std::string search =
      "expect DEVICE 1 OF 2\nkey F3 Enter\ntype 200\nkey F3\nexpect >    2. FUSE200\nkey Esc\nend 0\n";
  ASSERT_EQ(RunWithFaults(search, "full=" + root_.path.string() + "/"), 0) << log_;
  const std::string options = ReadText(root_.path / "KESTRA.OPT");
  EXPECT_EQ(options.size(), 667u);
  EXPECT_NE(options.find("200"), std::string::npos);
  EXPECT_FALSE(fs::exists(root_.path / "KESTRA.$TM"));
}

// The index on disk follows every change: a run that ends without leaving
// (here the script runs out and the host ends the program) keeps the device
// added in it.
TEST_F(ManagerProgram, ARunThatEndsWithoutLeavingKeepsItsChanges) {
  WriteLibrary({"FUSE100"});
  EXPECT_NE(Run("expect DEVICE 1 OF 1\nkey F5\ntype NEWFUSE\nkey Esc\ntype Y\nexpect DEVICE 1 OF 2\n"), 0) << log_;
  EXPECT_EQ(Models(), (std::vector<std::string>{"NEWFUSE", "FUSE100"}));
}

// A help file cut off by an earlier failure (no end marker) is written again.
TEST_F(ManagerProgram, ACutHelpFileIsWrittenAgain) {
  WriteLibrary({"FUSE100"});
  std::ofstream(Jobs() / "LIB.HLP") << "                               Device Model\r\n    This field";
  ASSERT_EQ(Run("expect FUSE100\nkey Esc\nend 0\n"), 0) << log_;
  const std::string help = ReadText(Jobs() / "LIB.HLP");
  EXPECT_NE(help.find("\xB0" "FUSE100       \xF0"), std::string::npos) << help;
  EXPECT_NE(help.find("QXT   1"), std::string::npos);
}

// Creating a database on a full disk leaves no file behind, so the next
// start offers to create it again.
TEST_F(ManagerProgram, CreatingOnAFullDiskLeavesNoFile) {
  editor_test::WriteProject("C:\\JOBS\\PLANT.KPJ", 1, "NEWDB");
  const std::string create =
      "expect DATABASE 'NEWDB' DOES NOT EXIST.  CREATE IT?\ntype Y\n"
      "expect DATABASE 'NEWDB' COULD NOT BE CREATED: DISK FULL.\nkey Space\nend 0\n";
  ASSERT_EQ(RunWithFaults(create, "full=" + root_.path.string() + "/"), 0) << log_;
  for (const auto& entry : fs::recursive_directory_iterator(root_.path)) {
    EXPECT_EQ(entry.path().string().find("NEWDB"), std::string::npos) << entry.path();
  }
  ASSERT_EQ(Run("expect DATABASE 'NEWDB' DOES NOT EXIST.  CREATE IT?\ntype N\nend 0\n"), 0) << log_;
}

// A database chosen with F9 that cannot be opened (it holds nothing, or
// cannot be read) is named, and the manager goes back to the one it had.
TEST_F(ManagerProgram, ADatabaseThatCannotBeOpenedIsNamedAndTheOldOneKept) {
  WriteLibrary({"FUSE100"});
  std::ofstream(Jobs() / "BAD.CRV").flush();
  const std::string empty =
      "expect FUSE100\nkey F9\nexpect CURVE DATABASE:\nexpect BAD.CRV\nkey Enter\n"
      "expect C:\\JOBS\\BAD.CRV\nexpect IS EMPTY.\nexpect KESTRA CANNOT OPEN IT.\nkey Space\n"
      "expect FUSE100\nexpect LIB\nkey Esc\nend 0\n";
  ASSERT_EQ(Run(empty), 0) << log_;
  EXPECT_EQ(fs::file_size(Jobs() / "BAD.CRV"), 0u);

  const std::string unreadable =
      "expect THE CURVE DATABASE FILE\nexpect CANNOT BE READ: DEVICE I/O ERROR.\nexpect KESTRA CANNOT OPEN IT.\n"
      "key Space\nend 0\n";
  ASSERT_EQ(RunWithFaults(unreadable, "unreadable=" + Database()), 0) << log_;
}

// The database chooser (F9) on a full disk says which list it could not
// write, leaves neither list file torn, and the manager carries on.  The
// project lies on drive D: (JOBS), where the chooser writes its lists.
TEST_F(ManagerProgram, TheChooserOnAFullDiskLeavesNoListFile) {
  WriteLibrary({"FUSE100"});
  machine::MapDrive('D', Jobs().string());
  editor_test::WriteProject("D:\\PLANT.KPJ", 1, "LIB");
  ASSERT_EQ(Run("expect FUSE100\nkey Esc\nend 0\n", "", "kestra5", "D:\\PLANT"), 0) << log_;  // the help file
  const std::string choose =
      "expect FUSE100\nkey F9\nexpect 'FILES.TMP' COULD NOT BE WRITTEN: DISK FULL\nkey Space\n"
      "expect FUSE100\nkey Esc\nend 0\n";
  ASSERT_EQ(RunWithFaults(choose, "full=" + Jobs().string() + "/", "D:\\PLANT"), 0) << log_;
  EXPECT_EQ(JobFiles(), (std::vector<std::string>{"LIB.CRV", "LIB.HLP", "PLANT.KPJ"}));
}

}  // namespace
