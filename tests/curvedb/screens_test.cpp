// The manager's screens in-process: keys queued on the local console, drive D
// a temporary project directory and drive K a program directory holding a
// copy of the built form file.  Each test runs the manager from its start to
// its leaving and checks the database and help files it leaves behind.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "curvedb/manager.h"
#include "machine/machine.h"
#include "menu/chain_block.h"
#include "project/project_file.h"
#include "tests/support/test_directory.h"
#include "tests/support/fresh_machine.h"

namespace {

using namespace curvedb;
namespace fs = std::filesystem;

void Key(char c) { machine::LocalQueueKey({static_cast<uint8_t>(c), 0, 0}); }
void Keys(std::string_view text) {
  for (char c : text) Key(c);
}
void Extended(uint8_t scan) { machine::LocalQueueKey({0, scan, 0}); }
constexpr uint8_t kF3 = 61, kF5 = 63, kF6 = 64, kF7 = 65;

class ManagerScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    kestra_test::ResetFreshMachine({{'D', root_.path / "PROJ"}, {'K', root_.path / "PROG"}}, 'D');
    Manager() = ManagerState{};
    fs::copy_file(fs::path(KESTRA_PROGRAM_DIR) / "KESTRA.FRM", root_.path / "PROG" / "KESTRA.FRM");
    menu::ChainBlock& chain = menu::Chain();
    chain.ProgramTitle.set("KESTRA");
    chain.ProjectPath.set("D:\\PLANT");
    chain.ProjectFileName.set("D:PLANT");
    chain.ProjectDrive.set("D");
    chain.ProjectDirectoryPart.set("\\");
    chain.ProgramDrive.set("K");
    chain.ProgramDirectory.set("\\");
    chain.FormFileName.set("K:\\KESTRA.FRM");
    chain.FormsFromFile = 1;
  }
  void TearDown() override { machine::LocalClearConsole(); }

  void WriteProject(std::string_view database) const {
    project::GeneralProjectRecord general = project::NewGeneralProjectRecord("", "D:\\");
    const std::string name = std::string(database) + std::string(10 - database.size(), ' ');
    std::memcpy(general.DefaultCurveDatabase, name.data(), 10);
    std::array<uint8_t, project::kProjectRecordLength> bytes{};
    project::EncodeGeneralProjectRecord(general, bytes);
    std::ofstream out(root_.path / "PROJ" / "PLANT.KPJ", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

  // A database of the given models, in list order.
  static void WriteDatabase(const std::vector<std::string>& models) {
    CreateCurveDatabase("D:\\LIB.CRV");
    CurveDatabase database = OpenCurveDatabase("D:\\LIB.CRV");
    for (size_t i = 1; i < models.size(); ++i) AddDevice(database, database.index.count + 1);
    for (size_t i = 0; i < models.size(); ++i) {
      DeviceRecord record{};
      InitDeviceRecord(record);
      std::memset(record.Model, ' ', sizeof record.Model);
      std::memcpy(record.Model, models[i].data(), models[i].size());
      WriteDevice(database, database.index.entry[i + 1], record);
    }
    LeaveCurveDatabase(database);
  }

  static std::vector<std::string> Models(std::string_view path) {
    CurveDatabase database = OpenCurveDatabase(path);
    std::vector<std::string> models;
    for (int p = 1; p <= database.index.count; ++p) {
      const DeviceRecord record = ReadDevice(database, database.index.entry[p]);
      std::string model(record.Model, sizeof record.Model);
      model.erase(model.find_last_not_of(' ') + 1);
      models.push_back(model);
    }
    LeaveCurveDatabase(database);
    return models;
  }

  std::vector<std::string> HelpLines(std::string_view name) const {
    std::ifstream in(root_.path / "PROJ" / name, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
  }

  static std::string ScreenText() {
    char lines[machine::kTextRows][81];
    machine::ScreenTextLines(lines, machine::kTextRows);
    std::string text;
    for (auto& line : lines) text += std::string(line, 80) + "\n";
    return text;
  }

  kestra_test::TestDirectory root_{"kestra-dbman"};
};

TEST_F(ManagerScreens, AMissingDatabaseIsCreatedOnRequestWithItsHelpFile) {
  WriteProject("TESTDB");
  Key('Y');     // create it
  Key('\x1B');  // leave the list
  RunCurveDatabaseManager();
  EXPECT_EQ(fs::file_size(root_.path / "PROJ" / "TESTDB.CRV"), 4u * kCurveRecordLength);
  EXPECT_EQ(Models("D:\\TESTDB.CRV"), (std::vector<std::string>{"NOT DEFINED"}));
  const std::vector<std::string> help = HelpLines("TESTDB.HLP");
  ASSERT_EQ(help.size(), 10u);
  for (const std::string& line : help) EXPECT_EQ(line.size(), 77u) << line;  // 76 + CR
  EXPECT_EQ(help[8].substr(0, 8), "    1. \xB0");
  EXPECT_EQ(help[8].substr(68, 8), "     N/A");
  EXPECT_EQ(help[9].substr(69, 7), "QXT   1");
}

TEST_F(ManagerScreens, DecliningToCreateLeavesWithoutAFile) {
  WriteProject("TESTDB");
  Key('N');
  RunCurveDatabaseManager();
  EXPECT_FALSE(fs::exists(root_.path / "PROJ" / "TESTDB.CRV"));
  EXPECT_FALSE(Manager().no_database_found);  // back to the master menu
}

TEST_F(ManagerScreens, NoDatabaseAnywhereShowsTheMessageScreen) {
  WriteProject("");
  Key(' ');
  RunCurveDatabaseManager();
  EXPECT_NE(ScreenText().find("KESTRA CANNOT FIND ANY CURVE DATABASE FILES ON:"), std::string::npos);
  EXPECT_NE(ScreenText().find("K:\\"), std::string::npos);
  EXPECT_TRUE(Manager().no_database_found);  // the program ends, not back to the menu
}

TEST_F(ManagerScreens, ABlankDefaultTakesTheFirstDatabaseFound) {
  WriteDatabase({"ONLY"});
  WriteProject("");
  Key('\x1B');
  RunCurveDatabaseManager();
  std::ifstream in(root_.path / "PROJ" / "PLANT.KPJ", std::ios::binary);
  std::array<uint8_t, project::kProjectRecordLength> bytes{};
  in.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
  const project::GeneralProjectRecord general = project::DecodeGeneralProjectRecord(bytes);
  EXPECT_EQ(std::string(general.DefaultCurveDatabase, 10), "LIB       ");
}

TEST_F(ManagerScreens, AddEditThenDeleteKeepTheIndexAndHelpFileSound) {
  WriteDatabase({"AAA", "BBB"});
  WriteProject("LIB");
  Extended(kF5);     // add before AAA; its edit form opens
  Keys("NEW-1");
  Key('\x1B');
  Key('Y');          // save changes
  Extended(kF7);     // delete the highlighted (NEW-1)
  Key('N');          // not yet
  Extended(80);      // Down to AAA
  Extended(kF7);
  Key('Y');
  Key('\x1B');
  RunCurveDatabaseManager();
  EXPECT_EQ(Models("D:\\LIB.CRV"), (std::vector<std::string>{"NEW-1", "BBB"}));
  const std::vector<std::string> help = HelpLines("LIB.HLP");
  ASSERT_EQ(help.size(), 11u);
  EXPECT_NE(help[8].find("\xB0NEW-1         \xF0"), std::string::npos);
  EXPECT_NE(help[9].find("\xB0" "BBB           \xF0"), std::string::npos);
}

// The list screen's places: the rows from column 2 with the highlight in
// colour index 4, the position and the database name on row 4, the
// highlighted device's comment on row 21 from column 12.
TEST_F(ManagerScreens, TheListShowsPositionNameAndCommentInTheirPlaces) {
  WriteDatabase({"AAA", "BBB"});
  WriteProject("LIB");
  menu::ChainBlock& chain = menu::Chain();
  for (int i = 0; i < 10; ++i) chain.ForegroundColours[i] = static_cast<int16_t>(7 + i);
  Extended(80);  // Down to BBB
  Key('\x1B');
  RunCurveDatabaseManager();
  const std::string screen = ScreenText();
  auto row = [&](int r) { return screen.substr(static_cast<size_t>(r - 1) * 81, 80); };
  EXPECT_EQ(row(4).substr(58), std::string(8, ' ') + "DEVICE 2 OF 2 ");
  EXPECT_EQ(row(4).substr(18, 10), "LIB       ");
  EXPECT_EQ(row(7).substr(1, 20), "     1. AAA         ");
  EXPECT_EQ(row(8).substr(1, 20), ">    2. BBB         ");
  EXPECT_EQ(row(8).substr(76, 3), "  <");
  EXPECT_EQ(row(21).substr(11, 38), "NO COMMENT WAS ENTERED FOR THIS DEVICE");
  EXPECT_EQ(machine::CellAttribute(7, 1) & 0x0F, 7 + 4);  // highlighted: colour index 4
  EXPECT_EQ(machine::CellAttribute(6, 1) & 0x0F, 7 + 0);
  EXPECT_EQ(machine::CellAttribute(20, 11) & 0x0F, 7 + 3);
}

// A device type outside 1-9 entered in the edit form is taken as a fuse.
TEST_F(ManagerScreens, AnUnknownDeviceTypeIsTakenAsAFuse) {
  WriteDatabase({"AAA"});
  {
    CurveDatabase database = OpenCurveDatabase("D:\\LIB.CRV");
    DeviceRecord record = ReadDevice(database, database.index.entry[1]);
    record.DeviceType = curvedb::kFixedBreaker;
    WriteDevice(database, database.index.entry[1], record);
    LeaveCurveDatabase(database);
  }
  WriteProject("LIB");
  Key('\r');      // edit AAA
  Key('\r');      // to the type
  Keys("0");
  Extended(kF3);  // save
  Key('\x1B');
  RunCurveDatabaseManager();
  CurveDatabase database = OpenCurveDatabase("D:\\LIB.CRV");
  EXPECT_EQ(ReadDevice(database, database.index.entry[1]).DeviceType, curvedb::kFuse);
  LeaveCurveDatabase(database);
}

TEST_F(ManagerScreens, DeletingTheOnlyDeviceIsRefused) {
  WriteDatabase({"AAA"});
  WriteProject("LIB");
  Extended(kF7);
  Key(' ');
  Key('\x1B');
  RunCurveDatabaseManager();
  EXPECT_EQ(Models("D:\\LIB.CRV"), (std::vector<std::string>{"AAA"}));
}

TEST_F(ManagerScreens, SearchHighlightsTheMatch) {
  WriteDatabase({"AAA", "BBB", "CCC"});
  WriteProject("LIB");
  Extended(kF3);
  Key('\r');       // any type
  Keys("CC");
  Extended(kF3);   // search
  Extended(kF7);   // delete the device found
  Key('Y');
  Key('\x1B');
  RunCurveDatabaseManager();
  EXPECT_EQ(Models("D:\\LIB.CRV"), (std::vector<std::string>{"AAA", "BBB"}));
}

// Devices 1-2 copied onto 2-3 (BBB then CCC are overwritten): the answers, in
// turn, to the overwrite question and to the question about asking again.
TEST_F(ManagerScreens, CopyOntoAnOverlappingRangeCopiesTheOriginals) {
  struct Case { const char* answers; std::vector<std::string> models; };
  const Case cases[] = {
      {"YN", {"AAA", "AAA", "BBB"}},    // overwrite BBB, then CCC without asking
      {"NN", {"AAA", "BBB", "BBB"}},    // skip BBB, then CCC without asking
      {"NYNN", {"AAA", "BBB", "CCC"}},  // skip BBB, ask for CCC: skipped too
      {"YYYY", {"AAA", "AAA", "BBB"}},  // overwrite both, asked each time
  };
  for (const Case& c : cases) {
    Manager() = ManagerState{};
    machine::LocalClearConsole();
    WriteDatabase({"AAA", "BBB", "CCC"});
    WriteProject("LIB");
    Extended(kF6);
    Keys("1\r2\r2");
    Extended(kF3);
    Key('Y');        // proceed over existing devices
    Keys(c.answers);
    Key(' ');        // copy completed
    Key('\x1B');
    RunCurveDatabaseManager();
    EXPECT_EQ(Models("D:\\LIB.CRV"), c.models) << c.answers;
  }
}

}  // namespace
