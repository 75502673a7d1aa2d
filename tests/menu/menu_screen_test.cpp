// The master menu's screens run as the user sees them: the real kestra1
// under the headless host on a fixture project, with the chain probe in the
// place of the programs it hands control to, so that a hand-over shows the
// chain-block words the next program receives.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <sstream>
#include <string>

#include "common/options_record.h"
#include "menu_fixture.h"
#include "project/project_file.h"

namespace {

using menu_test::MenuFixture;
using menu_test::RunResult;

// Leaves the menu by the exit question (the menu must be on the screen).
constexpr const char* kExitSuite =
    "key Esc\n"
    "expect EXIT PROGRAM  (Y OR N) ?\n"
    "type y\n"
    "end 0\n"
    "expect EXIT KESTRA - SELECTIVE COORDINATION PROGRAM\n";

// The script carries the real checks: its expect and end lines decide the status that the host
// returns. A failure prints the log together with the script, since many scripts are put together
// from pieces. It does not stop the test, so checks after the call still run.
void ExpectRuns(const MenuFixture& fixture, const std::string& script,
                const std::vector<std::string>& program = {"kestra1"}) {
  const RunResult result = fixture.Run(script, program);
  EXPECT_EQ(result.status, 0) << result.Log() << "\nscript:\n" << script;
}

// The chain probe with its arguments ("handover 2").
std::vector<std::string> ProbeWith(const std::string& arguments) {
  // The program comes first and each word after it becomes one argument. "handover 2" thus gives
  // the probe the three argv entries it tests for before it sets NextAction.
  std::vector<std::string> words = {CHAIN_PROBE};
  std::istringstream in(arguments);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Decodes the first record of the project file as it stands on disk, so a test sees what was
// really saved and not what the screen showed.
project::GeneralProjectRecord ReadGeneral(const MenuFixture& fixture) {
  const std::string file = fixture.ReadText(fixture.ProjectPath());
  // A fatal assertion cannot be used in a function that returns a value. The check therefore only
  // records the failure, and the copy below is limited to the bytes present, with the rest of the
  // record left zero.
  EXPECT_GE(file.size(), static_cast<size_t>(project::kProjectRecordLength));
  std::array<uint8_t, project::kProjectRecordLength> bytes{};
  std::memcpy(bytes.data(), file.data(), std::min(file.size(), bytes.size()));
  return project::DecodeGeneralProjectRecord(bytes);
}

// The key counts only work if the highlight moves as described. Leaving the settings puts it on 3,
// so Down*2 reaches the print and plot selection at 5; from 2, Down*5 reaches the installation
// options at 7. The last Enter is pressed on 3 without any movement and must start KESTRA2.
TEST(MasterMenuScreen, HighlightFollowsTheEntryLastRun) {
  MenuFixture fixture;
  // Start: entry 2.  After the print and plot selection and the installation
  // options: entry 2 again.  After the project settings: entry 3 (editor).
  ExpectRuns(fixture,
             "expect M A S T E R   M E N U\n"
             "expect D:PLANT\n"
             "key Enter\n"
             "expect PROJECT DESIGNER:\n"
             "expect PLANT EXTENSION\n"
             "key Esc\n"
             "expect M A S T E R   M E N U\n"
             "key Down*2\n"
             "key Enter\n"
             "expect SCOPE OF LIBRARY REPORT\n"
             "key Esc\n"
             "key Down*5\n"
             "key Enter\n"
             "expect MONITOR TYPE:\n"
             "key Esc\n"
             "key Enter\n"
             "expect PROJECT DESIGNER:\n"
             "key Esc\n"
             "key Enter\n"
             "expect PROBE KESTRA2 NEXTACTION=0 RUNSTATUS=0\n"
             "expect ONE MOMENT PLEASE - * LOADING *\n"
             "key Enter\n"
             "end 0\n");
}

// The list opens with its ENTER line highlighted, so one Down, or a mouse movement of 10
// downwards, reaches F1. The help leaves the menu's own highlight on entry 2, which is why
// choosing ENTER from the list at the end opens the project settings.
TEST(MasterMenuScreen, KeyListEntriesActAsTheirKeysByKeysAndByTheMouse) {
  MenuFixture fixture;
  // F1 of the key list shows the help, as F1 does; the mouse opens the list
  // with both buttons, moves down and picks with the left button.
  ExpectRuns(fixture,
             "key F10\n"
             "expect HELP ON THE HIGHLIGHTED ENTRY\n"
             "key Down Enter\n"
             "expect THE MASTER MENU\n"
             "expect PROJECT FILE UTILITY: lists\n"
             "key Esc\n"
             "expect M A S T E R   M E N U\n"
             "mouse click both\n"
             "expect HELP ON THE HIGHLIGHTED ENTRY\n"
             "mouse move 0 10\n"
             "mouse click left\n"
             "expect THE MASTER MENU\n"
             "key Esc\n"
             "key F10\n"
             "key Enter\n"  // ENTER of the list chooses the highlighted entry
             "expect PROJECT DESIGNER:\n"
             "key Esc\n" +
                 std::string(kExitSuite));
}

// A letter other than Y or N, Esc and Enter must all leave the question standing. After N the
// highlight is on entry 2 and not on the exit entry, so Enter opens the settings. Leaving those
// moves it to entry 3, and the exit entry is then two steps up instead of one.
TEST(MasterMenuScreen, ExitQuestionTakesOnlyYesOrNo) {
  MenuFixture fixture;
  ExpectRuns(fixture,
             "key Up\n"
             "key Enter\n"
             "expect EXIT PROGRAM  (Y OR N) ?\n"
             "type x\n"
             "key Esc\n"
             "key Enter\n"
             "expect EXIT PROGRAM  (Y OR N) ?\n"
             "type n\n"
             "expect-not EXIT PROGRAM\n"
             "expect M A S T E R   M E N U\n"
             "key Enter\n"  // entry 2 is highlighted after N
             "expect PROJECT DESIGNER:\n"
             "key Esc\n"
             "key Up*2\n"
             "key Enter\n"
             "expect EXIT PROGRAM  (Y OR N) ?\n"
             "type y\n"
             "end 0\n"
             "expect EXIT KESTRA - SELECTIVE COORDINATION PROGRAM\n"
             "expect-not M A S T E R\n");
}

// The menu starts on entry 2, and the movements are counted from there. The probe prints the
// chain-block words it finds, so the expected text proves what reached the next program and not
// merely what the menu meant to send. The KESTRAF case checks NextAction alone. The last Enter
// answers the probe's wait for a key, after which it ends with 0.
TEST(MasterMenuScreen, EveryHandOverSetsTheWordsOfItsEntry) {
  struct Case {
    const char* keys;
    const char* probe;
  };
  const Case cases[] = {
      {"key Down\nkey Enter\n", "PROBE KESTRA2 NEXTACTION=0 RUNSTATUS=0 CHANGEPROJECT=1"},
      {"key Down*2\nkey Enter\n", "PROBE KESTRA5 NEXTACTION=0 RUNSTATUS=0"},
      {"key Down*4\nkey Enter\n", "PROBE KESTRAF NEXTACTION=0"},
      {"key Up*2\nkey Enter\n", "PROBE KESTRAP NEXTACTION=0 RUNSTATUS=0 CHANGEPROJECT=1 PROJECTFILE=D:PLANT"},
  };
  for (const Case& c : cases) {
    // Each hand-over leaves the menu for good, so every case needs a run and a directory of its
    // own.
    MenuFixture fixture;
    ExpectRuns(fixture, std::string(c.keys) + "expect ONE MOMENT PLEASE - * LOADING *\nexpect " + c.probe +
                            "\nkey Enter\nend 0\n");
  }
}

TEST(MasterMenuScreen, MissingProgramFileIsAskedForAndEscEnds) {
  MenuFixture fixture;
  // Only this program is taken away, and the menu still starts normally. The absence shows when
  // the entry is chosen, and the message names the file with its .EXE ending although the program
  // drive holds it as kestra5.
  std::filesystem::remove(fixture.Path("prog/kestra5"));
  ExpectRuns(fixture,
             "key Down*2\n"
             "key Enter\n"
             "expect ** FILE 'KESTRA5.EXE' IS MISSING! **\n"
             "key Esc\n"
             "end\n"
             "expect ** MISSING FILE EXIT **\n");
}

TEST(MasterMenuScreen, MissingMenuFormIsReportedAndEnds) {
  MenuFixture fixture;
  // The form file is removed before the start, so the menu has nothing to show and must report
  // this by itself.
  std::filesystem::remove(fixture.Path("prog/KESTRA.FRM"));  // nothing to pack into the built-in forms
  const RunResult result = fixture.Run("expect THE MASTER MENU FORM (FORM 0) IS MISSING\nkey Space\nend 1\n");
  // The status is the host's verdict on the script and not the exit code of the menu. The menu
  // ends with 1, as "end 1" demands, and the host therefore returns 0.
  EXPECT_EQ(result.status, 0) << result.Log();
}

TEST(PrintPlotScreen, ListsTheDrawingsAndNotApplicableForTheRest) {
  MenuFixture fixture;
  ExpectRuns(fixture,
             "key Down*3\n"
             "key Enter\n"
             "expect SCOPE OF LIBRARY REPORT\n"
             "snap selection\n"
             "key Esc\n" +
                 std::string(kExitSuite));
  // The snap line of the script saved the screen under this name in the run's working directory.
  const std::string screen = fixture.ReadText(fixture.Path("work/selection.txt"));
  for (const char* title : {"FEEDER 1", "FEEDER 2", "FEEDER 3"}) EXPECT_NE(screen.find(title), std::string::npos);
  int not_applicable = 0;
  // The blanks belong to the search text, so only an N/A that fills a wide field is counted. The
  // text cannot overlap itself, so going on one character after a match counts no place twice.
  for (size_t at = screen.find("N/A          "); at != std::string::npos; at = screen.find("N/A          ", at + 1))
    ++not_applicable;
  // The fixture's project has three drawings; the list's other 21 places must be marked as not
  // applicable.
  EXPECT_EQ(not_applicable, 21) << screen;
}

// The cursor starts on the first item. One Down reaches general data, another drawing data, and
// three more the plots after reports; Space unmarks each, which leaves nothing to print. Two steps
// up is the device settings report, which needs a drawing, so the second F8 gives the other
// message.
TEST(PrintPlotScreen, SelectionCheckMessagesAndTheSavedChoices) {
  MenuFixture fixture;
  // Defaults: general data, drawing data and plots after reports are marked.
  ExpectRuns(fixture,
             "key Down*3\n"
             "key Enter\n"
             "key Down Space Down Space Down*3 Space\n"
             "key F8\n"
             "expect NO REPORTS SELECTED TO PRINT.  PRESS ANY KEY: \n"
             "key Space\n"
             "expect-not NO REPORTS SELECTED\n"
             "key Up*2 Space\n"  // the device settings report, no drawing marked
             "key F8\n"
             "expect NO DRAWINGS SELECTED TO PRINT.  PRESS ANY KEY: \n"
             "key Space\n"
             "key Esc\n"
             "expect M A S T E R   M E N U\n" +
                 std::string(kExitSuite));
  // The form was left with Esc and no report was started, yet the choices must be in the options
  // file.
  const std::string options = fixture.ReadText(fixture.Path("work/KESTRA.OPT"));
  // The length is asserted first, because the offsets below are read without a check of their own.
  ASSERT_EQ(options.size(), static_cast<size_t>(common::kOptionsRecordLength));
  // The record stores its words with the low byte first, so the bytes 2 and 0 read as 2. The low
  // byte is cast so that a value above 127 is not extended with its sign.
  auto word = [&](size_t offset) { return static_cast<uint8_t>(options[offset]) | (options[offset + 1] << 8); };
  EXPECT_EQ(word(2), 2);  // general data unmarked
  EXPECT_EQ(word(4), 2);  // drawing data
  EXPECT_EQ(word(6), 2);  // plots after reports
  EXPECT_EQ(word(8), 1);  // device settings marked
}

// PCX plots to a printer or plotter port: F8 refuses the pairing with its
// message and the user stays on the form; nothing is handed over.
TEST(PrintPlotScreen, PcxPlotsToAPortAreRefusedOnTheForm) {
  // The options file is written before the start, so the form opens with the refused pairing
  // already chosen. Plots after reports are marked by default; only the destination, the format
  // and one drawing have to be set.
  MenuFixture fixture;
  common::OptionsRecord options = common::DefaultOptionsRecord();
  options.OutputDestination = 2;
  options.PlotFormat = 8;
  options.DrawingSelection[0] = 1;
  std::array<uint8_t, common::kOptionsRecordLength> bytes{};
  common::EncodeOptionsRecord(options, bytes);
  // The menu runs in the work directory and takes its options from there; in any other place this
  // file would have no effect and F8 would meet the defaults.
  fixture.WriteText("work/KESTRA.OPT", std::string(bytes.begin(), bytes.end()));
  ExpectRuns(fixture,
             "key Down*3\n"
             "key Enter\n"
             "key F8\n"
             "expect PCX PICTURES GO TO FILES ONLY: CHOOSE THE FILE DESTINATION.  PRESS ANY KEY: \n"
             "key Space\n"
             "expect SCOPE OF LIBRARY REPORT\n"
             "key Esc\n"
             "expect M A S T E R   M E N U\n" +
                 std::string(kExitSuite));
}

// The probe plays the calling program: "handover 2" sets NextAction to 2 and starts the real menu,
// which must open the selection at once without showing the menu first. F8 passes with the default
// marks because general data is among them and needs no marked drawing. The value the next program
// receives depends on the way in: 2 stays 2 when the reports start, while the same key from the
// menu sends 3.
TEST(PrintPlotScreen, NextActionDecidesWhereTheSelectionLeadsTo) {
  struct Case {
    const char* name;
    const char* program;  // "" = the master menu
    const char* script;
  };
  const Case cases[] = {
      // Opened from the editor: leaving returns to it with 0.
      {"editor, leave", "handover 2",
       "expect SCOPE OF LIBRARY REPORT\nkey Esc\nexpect ONE MOMENT PLEASE - * LOADING *\n"
       "expect PROBE KESTRA2 NEXTACTION=0\nkey Enter\nend 0\n"},
      // Opened from the editor: starting the reports leaves 2.
      {"editor, reports", "handover 2",
       "expect SCOPE OF LIBRARY REPORT\nkey F8\nexpect PROBE KESTRA3 NEXTACTION=2\nkey Enter\nend 0\n"},
      // Back from the reports (3): the selection first, then the menu, with 0.
      {"after reports", "handover 3",
       "expect SCOPE OF LIBRARY REPORT\nkey Esc\nexpect M A S T E R   M E N U\nkey Down\nkey Enter\n"
       "expect PROBE KESTRA2 NEXTACTION=0\nkey Enter\nend 0\n"},
      // From the menu: starting the reports sets 3.
      {"menu, reports", "",
       "key Down*3\nkey Enter\nexpect SCOPE OF LIBRARY REPORT\nkey F8\n"
       "expect ONE MOMENT PLEASE - * LOADING *\nexpect PROBE KESTRA3 NEXTACTION=3\nkey Enter\nend 0\n"},
  };
  for (const Case& c : cases) {
    MenuFixture fixture;
    // An empty program text selects the menu itself. The vector type is written out because both
    // branches of the conditional must have one type.
    const RunResult result = fixture.Run(c.script, *c.program ? ProbeWith(c.program) : std::vector<std::string>{"kestra1"});
    EXPECT_EQ(result.status, 0) << c.name << "\n" << result.Log();
  }
}

// The print and plot selection and the project settings both read the project file, so each is
// tried as the first to meet the damage.
TEST(PrintPlotScreen, DamagedProjectFileIsReportedAndLeftAlone) {
  for (const char* keys : {"key Down*3\nkey Enter\n", "key Enter\n"}) {
    MenuFixture fixture;
    // The sound file is kept and 100 stray bytes are added at its end, so its beginning still
    // reads as a proper project and only the tail gives the damage away.
    fixture.WriteText("d/JOBS/PLANT.KPJ", fixture.ReadText(fixture.ProjectPath()) + std::string(100, 'x'));
    const std::string before = fixture.ReadText(fixture.ProjectPath());
    ExpectRuns(fixture, std::string(keys) +
                            "expect PROJECT FILE 'D:PLANT.KPJ' IS DAMAGED.  PRESS ANY KEY: \n"
                            "key Space\n"
                            "expect M A S T E R   M E N U\n" +
                            kExitSuite);
    // Comparing all the bytes shows that the file was neither cut back to its good records nor
    // written again.
    EXPECT_EQ(fixture.ReadText(fixture.ProjectPath()), before) << keys;
  }
}

TEST(PrintPlotScreen, ReportFileGoesToTheFirstPrinter) {
  const std::string report = "PAGE 1\r\n\fPAGE 2\r\n\f";
  for (bool present : {true, false}) {
    MenuFixture fixture;
    // The first printer port is directed to a plain file, so the test can read what was printed.
    // The section is appended, because the drive entries already in the file are still needed.
    fixture.WriteText("kestra.ini", fixture.ReadText(fixture.Path("kestra.ini")) + "[ports]\nLPT1 = file:" +
                                        fixture.Path("printer.out").string() + "\n");
    // The report belongs in the root of drive D and not beside the project in JOBS, as the name
    // without a path in the message also shows.
    if (present) fixture.WriteText("d/PLANT.RPT", report);
    ExpectRuns(fixture, std::string("key Down*3\nkey Enter\nkey F2\n") +
                            (present ? "" : "expect REPORT FILE 'D:PLANT.RPT' DOES NOT EXIST.  PRESS ANY KEY: \nkey Space\n") +
                            "expect SCOPE OF LIBRARY REPORT\nkey Esc\n" + kExitSuite);
    // The report must arrive byte for byte, including its line ends and form feeds. Without a
    // report file nothing may be printed.
    EXPECT_EQ(fixture.ReadText(fixture.Path("printer.out")), present ? report : "") << present;
  }
}

// Leaving the field with Enter and leaving the form with Esc must both ask about an unknown name.
// N returns to the field, where the typed DB2 replaces NOSUCH as a whole; Y accepts the name
// although no such database exists.
TEST(PrintPlotScreen, UnknownLibraryDatabaseIsQuestioned) {
  MenuFixture fixture;
  ExpectRuns(fixture,
             "key Down*3\nkey Enter\n"
             "key Down*6\n"  // past the report items to the database field
             "type NOSUCH\nkey Enter\n"
             "expect DATABASE 'NOSUCH' DOES NOT EXIST.  IS THIS OK? (Y/N) \n"
             "type n\n"  // back to the field
             "type DB2\nkey Esc\n"
             "expect DATABASE 'DB2' DOES NOT EXIST.  IS THIS OK? (Y/N) \n"
             "type y\n"
             "expect M A S T E R   M E N U\n" +
                 std::string(kExitSuite));
  const std::string options = fixture.ReadText(fixture.Path("work/KESTRA.OPT"));
  ASSERT_EQ(options.size(), static_cast<size_t>(common::kOptionsRecordLength));
  // The name takes ten bytes from offset 12: three letters and seven blanks, with nothing left
  // over from the longer NOSUCH.
  EXPECT_EQ(options.substr(12, 10), "DB2       ");
}

// Four steps down from the first format is number 5, and three steps down from the first port is
// number 4, COM1. That pair is allowed and stays. Going back to format 1 makes COM1 unsuitable, so
// the port must change to LPT1 without the user touching it.
TEST(PrintPlotScreen, OutputOptionsPairThePortWithTheFormat) {
  MenuFixture fixture;
  ExpectRuns(fixture,
             "key Down*3\nkey Enter\nkey F9\n"
             "expect OUTPUT OPTIONS\n"
             "type e\nkey Down*4 Space Esc\n"  // HP-GL plotter
             "type p\nkey Down*3 Space Esc\n"  // COM1 stays with a plotter
             "expect (\u221a) COM1\n"
             "type e\nkey Space Esc\n"  // HP LaserJet: back to LPT1
             "expect (\u221a) LPT1\n"
             "key Esc\n"
             "expect SCOPE OF LIBRARY REPORT\n"
             "key Esc\n" +
                 std::string(kExitSuite));
  const std::string options = fixture.ReadText(fixture.Path("work/KESTRA.OPT"));
  ASSERT_EQ(options.size(), static_cast<size_t>(common::kOptionsRecordLength));
  // Only the low bytes of the two words are read, which is enough for numbers as small as these.
  EXPECT_EQ(options[122], 1);  // OutputPort
  EXPECT_EQ(options[124], 1);  // PlotFormat
}

// Both answers follow the same keys, so any difference in the file comes from the answer alone.
TEST(ProjectSettingsScreen, ChangesAreSavedOnlyAfterYes) {
  for (const char* answer : {"y", "n"}) {
    MenuFixture fixture;
    const std::string before = fixture.ReadText(fixture.ProjectPath());
    ExpectRuns(fixture, std::string("key Enter\n"
                                    "expect PROJECT DESIGNER:\n"
                                    "type NEW PLANT\n"
                                    "key Esc\n"
                                    "expect SAVE CHANGES? (Y/N)\n"
                                    "type ") +
                            answer + "\nexpect M A S T E R   M E N U\n" + kExitSuite);
    if (std::string(answer) == "n") {
      EXPECT_EQ(fixture.ReadText(fixture.ProjectPath()), before);
    } else {
      const project::GeneralProjectRecord general = ReadGeneral(fixture);
      // The name field has 20 characters and no terminator, so the length is given. The blanks
      // after NEW PLANT show that nothing of the longer PLANT EXTENSION remains.
      EXPECT_EQ(std::string(general.ProjectName, 20), "NEW PLANT           ");
      EXPECT_EQ(general.FormatMarker, project::kFormatMarkerNew);
      // Only the general record may change; the cover page and the drawings behind it must be the
      // same bytes as before.
      EXPECT_EQ(fixture.ReadText(fixture.ProjectPath()).substr(project::kProjectRecordLength),
                before.substr(project::kProjectRecordLength));
    }
  }
}

// The two Enters pass over the program drive and directory unchanged, so the colour scheme is the
// only difference and is enough to bring up the save question.
TEST(InstallationScreen, SavedOptionsAreWrittenToTheConfiguration) {
  MenuFixture fixture;
  ExpectRuns(fixture,
             "key Down*5\n"
             "key Enter\n"
             "expect MONITOR TYPE:\n"
             "key Down*5\n"  // past the monitor types to the program drive
             "key Enter Enter\n"  // program drive, program directory
             "key Down Space\n"  // scheme 11
             "key Esc\n"
             "expect SAVE CHANGES? (Y/N)\n"
             "type y\n"
             "expect M A S T E R   M E N U\n" +
                 std::string(kExitSuite));
  const std::string config = fixture.ReadText(fixture.Path("kestra.ini"));
  EXPECT_NE(config.find("[install]"), std::string::npos) << config;
  // The comma belongs to the search: it makes sure the first number is exactly 11 and not the
  // start of a longer one.
  EXPECT_NE(config.find("foreground = 11,"), std::string::npos) << config;
  EXPECT_NE(config.find("D = "), std::string::npos) << config;  // the drives are kept
}

// A configuration file without write permission is the user's: saving the
// options says they could not be written and leaves its bytes and mode.
TEST(InstallationScreen, AReadOnlyConfigurationIsKept) {
  namespace fs = std::filesystem;
  MenuFixture fixture;
  const fs::path config = fixture.Path("kestra.ini");
  const std::string before = fixture.ReadText(config);
  // Read permission for everyone and write permission for no one, mode 444. The menu can still
  // load its drives from the file, and only saving fails.
  const fs::perms read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(config, read_only);
  ExpectRuns(fixture,
             "key Down*5\n"
             "key Enter\n"
             "expect MONITOR TYPE:\n"
             "key Down*5\n"
             "key Enter Enter\n"
             "key Down Space\n"  // scheme 11
             "key Esc\n"
             "expect SAVE CHANGES? (Y/N)\n"
             "type y\n"
             "expect THE OPTIONS COULD NOT BE WRITTEN TO THE CONFIGURATION FILE.  PRESS ANY KEY:\n"
             "key Space\n"
             "expect M A S T E R   M E N U\n" +
                 std::string(kExitSuite));
  EXPECT_EQ(fixture.ReadText(config), before);
  // The mode is compared as well as the text, so a file made writable for the save or replaced by
  // a new one would be noticed.
  EXPECT_EQ(fs::status(config).permissions() & fs::perms::all, read_only);
}

TEST(InstallationScreen, MissingProgramDirectoryIsRefused) {
  MenuFixture fixture;
  const std::string before = fixture.ReadText(fixture.Path("kestra.ini"));
  ExpectRuns(fixture,
             "key Down*5\n"
             "key Enter\n"
             "key Down*5 Enter\n"
             "type NOWHERE\n"
             "key Esc\n"
             "expect DIRECTORY 'K:\\NOWHERE\\' DOES NOT EXIST.  PRESS ANY KEY: \n"
             "key Space\n"
             "key Enter\n"  // from the program drive to the directory
             "type \\\n"
             "key Esc\n"
             "expect M A S T E R   M E N U\n" +
                 std::string(kExitSuite));
  EXPECT_EQ(fixture.ReadText(fixture.Path("kestra.ini")), before);
}

}  // namespace
