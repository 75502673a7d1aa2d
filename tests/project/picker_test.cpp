// The project file picker and path checks: the refused characters of each
// entry, completing and checking typed paths, the path entry's codes and
// refusals, the numbered file list and its keys, and project descriptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "fixture.h"
#include "machine/byte_codec.h"
#include "project/file_picker.h"
#include "project/old_project.h"
#include "project/project_file.h"
#include "project/project_selection.h"
#include "tests/support/scoped_syscalls.h"

namespace {

using namespace project;
using namespace testing_support;

// Feeds the path entry and the numbered file list with keys queued in advance, then checks the
// returned code or pick and what is left on the screen. The character rules and extension cutting
// are tested first as plain function calls; the later tests share PickerTest, which puts project
// files on the D: drive and makes D:\JOBS current. The keys a call will read, including the one
// that dismisses a message, have to be queued before the call starts, since nothing can type while
// it runs.
std::string RefusedPrintables(CharacterRule rule) {
  std::string refused;
  // The bound of 127 still fits a signed char, so the loop can end there. DEL and the codes above
  // it are checked one by one in the first test.
  for (char c = 32; c < 127; ++c)
    if (RefusedCharacter(rule, c)) refused += c;
  return refused;
}

// RefusedPrintables collects its characters in ascending order, so sorting the expected list lets
// that list be typed in any order. A character missing, added or listed twice still makes the
// strings differ.
std::string Sorted(std::string text) {
  std::sort(text.begin(), text.end());
  return text;
}

TEST(PathRules, EachEntryRefusesExactlyItsCharacters) {
  // The strictest of the four rules: point, colon, backslash and both wildcards are refused, which
  // leaves a bare name without drive, directory or extension.
  EXPECT_EQ(RefusedPrintables(CharacterRule::kFileName), Sorted(" <>,;[]%|()/.:*?'#!@$^&+={}`~\\\""));
  // Colon, point and backslash pass here because a path needs them; whether they fit at a given
  // place is for RefusedInEntry to decide.
  EXPECT_EQ(RefusedPrintables(CharacterRule::kDriveDirectory), Sorted(" <>,;=[]%|()/'#!@$^&+{}`~?\""));
  EXPECT_EQ(RefusedPrintables(CharacterRule::kProjectName), Sorted(" <>,;=[]%|()/'#!@$^&+{}`~?*\""));
  // Neither * nor ? is refused, so a reference may hold a pattern such as D:\*.?PJ.
  EXPECT_EQ(RefusedPrintables(CharacterRule::kFileReference), Sorted(" <>,;=[]%|()/'#!@$^&+{}`~\""));
  for (CharacterRule rule : {CharacterRule::kFileName, CharacterRule::kProjectName}) {
    EXPECT_TRUE(RefusedCharacter(rule, '\t'));
    EXPECT_TRUE(RefusedCharacter(rule, '\x7F'));
    // This code is negative where char is signed, so the rule has to refuse it whichever way the
    // platform treats char.
    EXPECT_TRUE(RefusedCharacter(rule, '\xE9'));
  }
}

// Characters no DOS name can hold where they stand: a colon after the drive,
// a second point in one name.
TEST(PathRules, ColonsAndPointsAreTakenOnlyWhereADosNameHoldsThem) {
  struct Case {
    CharacterRule rule;
    const char* typed;
    char c;
    bool refused;
  };
  // The verdict depends on the text already typed. A colon is taken after a lone drive letter, D
  // but not 5. A point is taken once per name, and the count starts again after a backslash, so
  // D:\JOBS.OLD\PLANT can still get one. After a lone point a second is taken, giving the parent
  // directory, but a third is not.
  const Case cases[] = {
      {CharacterRule::kProjectName, "D", ':', false},
      {CharacterRule::kProjectName, "", ':', true},
      {CharacterRule::kProjectName, "D:\\JOBS", ':', true},
      {CharacterRule::kProjectName, "5", ':', true},
      {CharacterRule::kProjectName, "D:\\PLANT", '.', false},
      {CharacterRule::kProjectName, "D:\\PLANT.K", '.', true},
      {CharacterRule::kProjectName, "D:\\JOBS.OLD\\PLANT", '.', false},
      {CharacterRule::kProjectName, "D:PLANT.", '.', true},
      {CharacterRule::kProjectName, "", '.', false},
      {CharacterRule::kProjectName, ".", '.', false},
      {CharacterRule::kProjectName, "..", '.', true},
      {CharacterRule::kProjectName, "..\\", '.', false},
      {CharacterRule::kFileReference, "D:\\*.KPJ", '.', true},
      {CharacterRule::kFileReference, "D", ':', false},
      {CharacterRule::kDriveDirectory, "A:\\B", ':', true},
      {CharacterRule::kProjectName, "D:\\PL", '"', true},
      {CharacterRule::kFileName, "PL", 'A', false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RefusedInEntry(c.rule, c.typed, c.c), c.refused) << c.typed << " + " << c.c;
  }
}

TEST(PathRules, TypedExtensionsAreCut) {
  // Only a point in the last name starts an extension: D:\JOBS.OLD\PLANT keeps the one in its
  // directory, while D:PLANT. loses a point with nothing behind it.
  const std::pair<const char*, const char*> cases[] = {
      {"D:\\JOBS\\PLANT.XYZ", "D:\\JOBS\\PLANT"},
      {"D:\\JOBS.OLD\\PLANT", "D:\\JOBS.OLD\\PLANT"},
      {"D:\\JOBS.OLD\\PLANT.KPJ", "D:\\JOBS.OLD\\PLANT"},
      {"D:\\JOBS\\", "D:\\JOBS\\"},
      {"D:PLANT.", "D:PLANT"},
      {"%", "%"},
  };
  for (const auto& [typed, cut] : cases) EXPECT_EQ(CutExtension(typed), cut) << typed;
}

// Each test starts with D:\JOBS as the current directory and D:\JOBS.OLD beside it, whose point
// checks that directories are not mistaken for names with extensions.
class PickerTest : public MachineFixture {
 protected:
  void SetUp() override {
    // Has to come first: JOBS is not created here, so the change of directory below relies on what
    // the base fixture sets up.
    MachineFixture::SetUp();
    std::filesystem::create_directories(Host("JOBS.OLD"));
    ASSERT_EQ(machine::ChangeDirectory("D:\\JOBS"), 0);
  }

  // A current-layout project with the given name, client and date.
  void WriteProject(std::string_view relative, std::string_view name, std::string_view client,
                    std::string_view date, int drawings = 1) {
    // Four records stand before the drawings, so one drawing makes five records. Only the first is
    // filled in below; the others stay zero, which is enough for the list and the descriptions.
    std::vector<uint8_t> bytes((4 + drawings) * kProjectRecordLength, 0);
    GeneralProjectRecord general = NewGeneralProjectRecord(date, "D:\\JOBS\\");
    machine::SetFixedText(general.ProjectName, name);
    machine::SetFixedText(general.ClientName, client);
    // Every project gets the same location. It shows in the general data view but not in a
    // description, so a project with only this text still counts as having no general data.
    machine::SetFixedText(general.ProjectLocation, "SITE");
    EncodeGeneralProjectRecord(general, std::span<uint8_t, kProjectRecordLength>(bytes.data(), kProjectRecordLength));
    WriteHostFile(relative, bytes);
  }
};

TEST_F(PickerTest, TypedPathsAreCompletedAndChecked) {
  // What is missing is taken from the current directory: plant and D:plant both land in D:\JOBS,
  // while a leading backslash goes to the root of the drive. Q:\X is already complete and passes
  // unchanged, as completing a path does not check its drive.
  const std::pair<const char*, const char*> completed[] = {
      {"plant", "D:\\JOBS\\PLANT"},
      {"D:", "D:\\JOBS\\"},
      {"D:plant", "D:\\JOBS\\PLANT"},
      {"\\plant", "D:\\PLANT"},
      {"", "D:\\JOBS\\"},
      {"Q:\\X", "Q:\\X"},
  };
  for (const auto& [typed, path] : completed) EXPECT_EQ(CompletePath(typed), path) << typed;
  // 0 means the directory exists, 2 that it is missing, 1 that the path has no usable drive. The
  // last name is not looked up: D:\JOBS\PLANT gives 0 although no such file was written, and
  // D:\JOBS\X\Y gives 2 because X is missing.
  const std::pair<const char*, int> checks[] = {
      {"D:\\JOBS\\PLANT", 0}, {"D:\\PLANT", 0},        {"D:\\JOBS.OLD\\X", 0}, {"D:\\jobs\\", 0},
      {"D:\\NOPE\\PLANT", 2}, {"D:\\JOBS\\X\\Y", 2},  {"Q:\\PLANT", 1},       {"PLANT", 1},
  };
  for (const auto& [path, result] : checks) EXPECT_EQ(CheckPathDirectory(path), result) << path;
}

TEST_F(PickerTest, PathEntryRefusesCharactersAndReturnsItsCodes) {
  // The space, the asterisk and the question mark are refused one at a time and leave PLANT, so
  // the count must rise by three beeps.
  QueueText("pl an*t?");
  QueueEnter();
  const int beeps = machine::LocalSoundCount();
  EXPECT_EQ(ValidateProjectPath(PathEntryMode::kProjectName), "D:\\JOBS\\PLANT");
  EXPECT_EQ(machine::LocalSoundCount() - beeps, 3 * 2);  // three two-tone beeps

  QueueText("ab");
  QueueEsc();
  EXPECT_EQ(ValidateProjectPath(PathEntryMode::kProjectName), kEntryEscape);
  QueueExtended(kScanF9);
  EXPECT_EQ(ValidateProjectPath(PathEntryMode::kProjectName), kEntryDirectoryKey);
  // Enter alone lists the current directory; in reference mode it restarts.
  QueueEnter();
  EXPECT_EQ(ValidateProjectPath(PathEntryMode::kProjectName), "D:\\JOBS\\");
  QueueEnter();
  EXPECT_EQ(ValidateProjectPath(PathEntryMode::kFileReference), kEntryRestart);
  QueueText("d:\\*.?pj");
  QueueEnter();
  EXPECT_EQ(ValidateProjectPath(PathEntryMode::kFileReference), "D:\\*.?PJ");
  // F9 and F10 mean nothing to a reference.
  QueueExtended(kScanF9);
  QueueExtended(kScanF10);
  QueueEsc();
  EXPECT_EQ(ValidateProjectPath(PathEntryMode::kFileReference), kEntryEscape);
}

TEST_F(PickerTest, MissingDirectoriesAndUnmappedDrivesRestartTheEntry) {
  struct Case {
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {"D:\\NOPE\\PLANT", "COULD NOT FIND DIRECTORY:"},
      {"Q:\\PLANT", "INPUT OF 'Q:' IS NOT A VALID DRIVE"},
      {"A:PLANT", "INPUT OF 'A:' IS NOT A VALID DRIVE"},
  };
  for (const Case& c : cases) {
    QueueText(c.typed);
    QueueEnter();
    QueueCharacter(' ');  // the key after the message
    EXPECT_EQ(ValidateProjectPath(PathEntryMode::kProjectName), kEntryRestart) << c.typed;
    // The message is still on the screen after the entry returns, so it can be checked here.
    EXPECT_NE(ScreenText().find(c.message), std::string::npos) << c.typed << "\n" << ScreenText();
  }
  // A refused path must not leave its directory behind: NOPE would show up in this list.
  EXPECT_EQ(HostNames(""), (std::vector<std::string>{"JOBS", "JOBS.OLD"}));
}

TEST_F(PickerTest, FilesArePickedByNumberOrArrowsWithTheirDescriptions) {
  WriteProject("JOBS/ALPHA.KPJ", "ALPHA PLANT", "ACME", "01-02-2025");
  WriteProject("JOBS/BRAVO.KPJ", "", "", "");
  WriteProject("JOBS/CHARLIE.KPJ", "CHARLIE", "", "03-04-2025");
  WriteHostFile("JOBS/NOTES.TXT", {'x'});

  // Typing a number only moves the highlight; Enter makes the pick. Indexes count from 1, and 0 is
  // returned when nothing was picked.
  QueueCharacter('2');
  QueueEnter();
  PickResult picked = PickFileFromList("D:\\JOBS\\*.KPJ", PickerOptions{});
  EXPECT_EQ(picked.action, PickAction::kPicked);
  EXPECT_EQ(picked.index, 2);
  EXPECT_EQ(picked.name, "BRAVO");
  EXPECT_EQ(picked.directory, "D:\\JOBS\\");
  EXPECT_NE(ScreenRow(kSelectionRow).find("2. BRAVO  NO GENERAL PROJECT DATA SPECIFIED"), std::string::npos);
  // Entries run across the row before going down, so 1 and 3 share the first list row and the
  // Right key steps from one number to the next.
  EXPECT_NE(ScreenRow(kListFirstRow).find("1. ALPHA"), std::string::npos);
  EXPECT_NE(ScreenRow(kListFirstRow).find("3. CHARLIE"), std::string::npos);

  QueueExtended(kScanRight);
  QueueExtended(kScanRight);
  QueueExtended(kScanRight);  // past the last entry: stays
  QueueEnter();
  picked = PickFileFromList("D:\\JOBS\\*.KPJ", PickerOptions{});
  EXPECT_EQ(picked.name, "CHARLIE");
  EXPECT_NE(ScreenRow(kSelectionRow).find("3. CHARLIE  CHARLIE - 03-04-2025"), std::string::npos);

  QueueCharacter('9');  // no entry 9: a beep, the highlight stays
  QueueEsc();
  picked = PickFileFromList("D:\\JOBS\\*.KPJ", PickerOptions{});
  EXPECT_EQ(picked.action, PickAction::kAborted);
  EXPECT_EQ(picked.index, 0);

  // Any other listing shows names with their extensions.
  QueueExtended(kScanDown);  // one row down: nothing below, stays on 1
  QueueEnter();
  picked = PickFileFromList("D:\\JOBS\\*.*", PickerOptions{});
  EXPECT_EQ(picked.name, "ALPHA.KPJ");
}

TEST_F(PickerTest, LongListsArePagedSixtyFiveEntriesAtATime) {
  // Seventy files fill one page of 65 and leave five for a second. The zero-padded names sort in
  // numeric order, so entry 67 is P067.
  for (int i = 1; i <= 70; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "JOBS/P%03d.KPJ", i);
    WriteProject(name, "", "", "");
  }
  PickerOptions options;
  options.prompt_row = 22;
  options.prompt = "ONE PAGE";
  options.paged_prompt = "SEVERAL PAGES";
  // The 6 alone names entry 6 on the first page; the 7 turns it into 67, which brings up the
  // second page, starting at 66.
  QueueCharacter('6');
  QueueCharacter('7');
  QueueEnter();
  PickResult picked = PickFileFromList("D:\\JOBS\\*.KPJ", options);
  EXPECT_EQ(picked.name, "P067");
  EXPECT_NE(ScreenRow(kListFirstRow).find("66. P066"), std::string::npos) << ScreenText();
  EXPECT_EQ(ScreenText().find("1. P001"), std::string::npos);
  EXPECT_NE(ScreenRow(22).find("SEVERAL PAGES"), std::string::npos);

  // Page Down puts the highlight on 66, the first entry of the second page. Left then crosses back
  // over the page border to 65, the last of the first page.
  QueueExtended(kScanPageDown);
  QueueExtended(kScanPageDown);  // no third page: stays on the second
  QueueExtended(kScanLeft);
  QueueEnter();
  picked = PickFileFromList("D:\\JOBS\\*.KPJ", options);
  EXPECT_EQ(picked.index, 65);
}

// A typed number grows while it names an entry, else its last digit starts
// a new one; Backspace takes a digit back, and with none left moves nothing.
TEST_F(PickerTest, TypedListNumbersRestartAndTakeDigitsBack) {
  for (int i = 1; i <= 12; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "JOBS/P%03d.KPJ", i);
    WriteProject(name, "", "", "");
  }
  QueueCharacter('1');
  QueueCharacter('5');  // no entry 15: entry 5
  QueueEnter();
  EXPECT_EQ(PickFileFromList("D:\\JOBS\\*.KPJ", PickerOptions{}).name, "P005");

  // Right goes to entry 2, then the digits lead to 1 and 12 and the first Backspace back to 1. If
  // the second returned to where typing began, the pick would be P002.
  QueueExtended(kScanRight);
  QueueCharacter('1');
  QueueCharacter('2');
  QueueCharacter('\b');  // back to entry 1
  QueueCharacter('\b');  // no digit left: stays
  QueueEnter();
  EXPECT_EQ(PickFileFromList("D:\\JOBS\\*.KPJ", PickerOptions{}).name, "P001");
}

TEST_F(PickerTest, EmptyListsAndTheUtilitysKeys) {
  // Without extra_keys an empty list shows its message and any key, here x, ends the call as
  // aborted.
  QueueCharacter('x');
  PickResult picked = PickFileFromList("D:\\JOBS\\*.KPJ", PickerOptions{});
  EXPECT_EQ(picked.action, PickAction::kAborted);
  EXPECT_NE(ScreenText().find("NO PROJECTS FOUND"), std::string::npos);

  PickerOptions utility;
  utility.extra_keys = true;
  QueueCharacter('x');  // a beep
  QueueEnter();           // nothing to select: Enter changes drive, as F9 does
  EXPECT_EQ(PickFileFromList("D:\\JOBS\\*.KPJ", utility).action, PickAction::kChangeDrive);
  QueueExtended(kScanF9);
  EXPECT_EQ(PickFileFromList("D:\\JOBS\\*.KPJ", utility).action, PickAction::kChangeDrive);
  QueueExtended(kScanF10);
  // A directory that does not exist is treated like an empty list, so the extra keys still work
  // there.
  EXPECT_EQ(PickFileFromList("D:\\NOPE\\*.KPJ", utility).action, PickAction::kHelp);
}

TEST_F(PickerTest, TheGeneralDataViewShowsACandidateAndRefusesDamagedFiles) {
  WriteProject("JOBS/GOOD.KPJ", "GOOD NAME", "GOOD CLIENT", "05-06-2025");
  WriteHostFile("JOBS/BAD.KPJ", std::vector<uint8_t>(100, ' '));
  PickerOptions options;
  options.general_view = true;
  // BAD first: refused after its message; then GOOD, declined, then taken.
  QueueEnter();
  QueueCharacter(' ');
  QueueExtended(kScanRight);
  QueueEnter();
  QueueCharacter('N');
  QueueEnter();
  QueueCharacter('y');
  const PickResult picked = PickFileFromList("D:\\JOBS\\*.KPJ", options);
  EXPECT_EQ(picked.name, "GOOD");
  const std::string screen = ScreenText();
  EXPECT_NE(screen.find("PROJECT NAME:     GOOD NAME"), std::string::npos) << screen;
  EXPECT_NE(screen.find("CLIENT NAME:      GOOD CLIENT"), std::string::npos);
  EXPECT_NE(screen.find("PROJECT LOCATION: SITE"), std::string::npos);
  EXPECT_NE(screen.find("USE THE DATA OF THIS FILE? (Y OR N) Y"), std::string::npos);
}

TEST_F(PickerTest, DescriptionsComeFromEitherLayoutOrReportADamagedFile) {
  WriteProject("JOBS/FULL.KPJ", "MILL", "ACME PAPER", "01-02-2025");
  WriteProject("JOBS/NODATE.KPJ", "MILL", "", "");
  WriteProject("JOBS/BLANK.KPJ", "", "", "");
  std::vector<uint8_t> old(kOldProjectLength, ' ');
  OldGeneralRecord general{};
  // The record starts out as zero bytes; setting even the empty texts turns them into spaces, as
  // the padding of a fixed field requires.
  machine::SetFixedText(general.ProjectDate, "12-31-1990");
  machine::SetFixedText(general.ProjectLocation, "");
  machine::SetFixedText(general.ProjectName, "OLD MILL");
  machine::SetFixedText(general.ProjectDesigner, "");
  machine::SetFixedText(general.ClientName, "");
  machine::SetFixedText(general.ClientAddress, "");
  machine::SetFixedText(general.ClientCity, "");
  machine::SetFixedText(general.ClientPhone, "");
  EncodeOldGeneralRecord(general, std::span<uint8_t, kOldRecordLength>(old.data(), kOldRecordLength));
  WriteHostFile("JOBS/OLD.KPJ", old);
  // This has the length of the old layout but only zero bytes, so the length alone is not enough
  // to be taken for an old project.
  WriteHostFile("JOBS/NOTOLD.KPJ", std::vector<uint8_t>(kOldProjectLength, 0));
  WriteHostFile("JOBS/SHORT.KPJ", std::vector<uint8_t>(kProjectRecordLength, ' '));
  // One byte less than a record: the first record cannot be read whole, unlike in SHORT, where it
  // just fits.
  WriteHostFile("JOBS/TINY.KPJ", std::vector<uint8_t>(kProjectRecordLength - 1, ' '));
  const std::pair<const char*, const char*> cases[] = {
      {"FULL", "MILL - ACME PAPER - 01-02-2025"},
      {"NODATE", "MILL"},
      {"BLANK", "NO GENERAL PROJECT DATA SPECIFIED"},
      {"OLD", "OLD MILL - 12-31-1990"},
      {"NOTOLD", "NOT A VALID PROJECT FILE"},
      {"SHORT", "NO GENERAL PROJECT DATA SPECIFIED"},  // another length, record 1 whole
      {"TINY", "NOT A VALID PROJECT FILE"},
  };
  for (const auto& [name, description] : cases) {
    EXPECT_EQ(ProjectDescription(std::string("D:\\JOBS\\") + name + ".KPJ"), description) << name;
  }
  // A file that cannot be read (an I/O error) or a directory named like a
  // project: a description that says so, never a run-time error.
  std::filesystem::create_directories(Host("JOBS/FOLDER.KPJ"));
  EXPECT_EQ(ProjectDescription("D:\\JOBS\\FOLDER.KPJ"), "PROJECT FILE CANNOT BE READ");
  // Declared after the files are written and alive to the end of the test, so the replaced pread
  // affects only the two descriptions below, one for each layout.
  const kestra_test::ScopedSyscalls injected;
  injected.table().pread = [](int, void*, size_t, off_t) -> ssize_t {
    errno = EIO;
    return -1;
  };
  EXPECT_EQ(ProjectDescription("D:\\JOBS\\OLD.KPJ"), "PROJECT FILE CANNOT BE READ");
  EXPECT_EQ(ProjectDescription("D:\\JOBS\\FULL.KPJ"), "PROJECT FILE CANNOT BE READ");
}

}  // namespace
