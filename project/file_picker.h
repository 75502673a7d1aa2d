// The project file picker and path checks of the project programs (project
// selection and the file utility): the screen frame, the line entry of a
// project path or file reference with its refused characters and its drive
// and directory checks, the numbered file list with its pick keys, the
// one-line description of a project file, the program's missing-file prompt
// and the small key and Y/N helpers.  These programs work on the text screen
// without the form toolkit; their text output follows the toolkit's colour
// index rules (common/prompts.h), and keys come straight from the machine's
// keyboard (machine/console.h).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace project {

// Names a directory listing can hold (list numbers 1-999; 0 means none).
constexpr int kMaxListedFiles = 999;
// Entries on one page of a listing: five columns by thirteen rows.
constexpr int kListColumns = 5;
constexpr int kListRows = 13;
constexpr int kListPageEntries = kListColumns * kListRows;
constexpr int kListFirstRow = 6;
constexpr int kListFirstColumn = 6;
constexpr int kListColumnStep = 15;
constexpr int kSelectionRow = 20;
// Longest path the line entry takes (a DOS path).
constexpr int kMaxPathLength = 64;

constexpr std::string_view kProjectExtension = ".KPJ";
constexpr std::string_view kWaitingPrefix = "ONE MOMENT PLEASE - * ";

// Codes ValidateProjectPath returns instead of a path.
constexpr std::string_view kEntryEscape = "%";
constexpr std::string_view kEntryDirectoryKey = "@";
constexpr std::string_view kEntryRestart = "";

enum class PathEntryMode {
  kProjectName,    // a project path; F9 and F10 active; wildcards refused
  kFileReference,  // a file reference for a listing; wildcards allowed
};

// Text at (row, column) in the colour of a colour index (toolkit rules).
void PrintAt(int colour_index, int row, int column, std::string_view text);
// Colour index 0 and a cleared screen.
void ResetTextColours();
// Clears the screen and draws the program's double frame: a title band on
// rows 1-3 and a work area from row 3 down to row `rows` + 3.
void DrawScreenFrame(int rows);
// Blanks the prompt and status rows of the work area (rows 4-10 inside the
// frame) and the help row 13.
void ClearPromptRows();

// Waits for a key (never spinning) and returns its KeyCode with the letters
// a-z upper-cased: the character code, or 256 + the scan code of an
// extended key.
int ReadKeyUpper();
// Shows a question at (row, column) in a colour index and waits for Y or N
// (either case; Esc means N and Enter means Y unless `letters_only`; other
// keys beep).  The answer is printed after the question and returned: 'Y'
// or 'N'.
char PromptKey(int colour_index, int row, int column, std::string_view question,
               bool letters_only = false);
// Shows a message and "PRESS ANY KEY TO CONTINUE:" on the next row (or on
// `key_row` when it is not 0) and waits for a key.
void ShowMessageAndWait(int row, int column, std::string_view message, int key_row = 0);

// The characters each kind of entry refuses (besides control characters and
// codes above 126, which every entry refuses):
// - kFileName (a new file name):  blank < > , ; [ ] % | ( ) / . : * ? ' # ! @
//   $ ^ & + = { } ` ~ " and the backslash
// - kDriveDirectory (a drive and directory): blank < > , ; = [ ] % | ( ) / '
//   # ! @ $ ^ & + { } ` ~ ? "
// - kProjectName: those of kDriveDirectory and "*" (no wildcards in a name);
// - kFileReference: those of kDriveDirectory except "?" (a wildcard).
enum class CharacterRule { kFileName, kDriveDirectory, kProjectName, kFileReference };
bool RefusedCharacter(CharacterRule rule, char c);
// Whether `c` typed after `text` is refused: a refused character, and in
// the path entries (all but kFileName) also a colon anywhere but after a
// drive letter at the start, and a second point in one name (the names "."
// and ".." excepted), since no DOS name can hold them.
bool RefusedInEntry(CharacterRule rule, std::string_view text, char c);

// A line typed on one row: the key that ended it (Enter, Esc, or one of the
// extra keys asked for) and the text.
struct LineEntry {
  int key = 0;
  std::string text;
};
// Reads a line at (row, column), at most max_length characters, letters
// upper-cased.  Refused characters and characters past the limit beep and
// are not taken; Backspace removes the last one.
LineEntry ReadLineEntry(int row, int column, int max_length, CharacterRule rule,
                        std::initializer_list<int> extra_keys = {});

// A typed path made absolute and upper case: the current drive and its
// current directory are put in front when the text has none ("PLANT" ->
// "C:\WORK\PLANT", "D:" -> "D:\CURRENT\").
std::string CompletePath(std::string_view typed);
// The checks of a completed path: 0 when its drive is mapped and the
// directory before its last "\" exists; else 1 (drive) or 2 (directory).
int CheckPathDirectory(std::string_view path);
// CheckPathDirectory with its report: on a failure the message ("INPUT OF
// 'Q:' IS NOT A VALID DRIVE", or "COULD NOT FIND DIRECTORY:" and the
// directory) stands on `row` and the next rows, a key is awaited, and false
// is returned.  With a `key_row` (not 0) the directory follows the message
// on `row` and "PRESS ANY KEY TO CONTINUE:" stands on `key_row`, so that a
// row between them (a frame's border) is left alone.
bool PathCheckPassed(std::string_view path, int row, int column, int key_row = 0);

// The line entry of a path on row 6 below a prompt.  Returns the completed
// path, kEntryEscape for Esc, kEntryDirectoryKey for F9 (project-name mode)
// or kEntryRestart when the entry is to start again: F10 help was shown
// (project-name mode), the entry was empty (reference mode), or a drive or
// directory check failed (after its message and a key).  An empty entry in
// project-name mode returns the current directory ("C:\WORK\"), whose
// projects are then listed.  Refused characters beep and are not taken.
std::string ValidateProjectPath(PathEntryMode mode);

// A directory's files matching a pattern, sorted: the first kMaxListedFiles
// of them, and whether more were there.  Names are 8.3 ("PLANT.KPJ"); a
// directory that cannot be listed gives none.
struct FileListing {
  std::vector<std::string> names;
  bool cut = false;  // more than kMaxListedFiles matched
};
FileListing ListMatchingFiles(std::string_view pattern);
// The drive and directory of a pattern or path: everything up to and
// including the last "\" (or the "X:" of "X:*.KPJ").
std::string DirectoryOf(std::string_view path);

// The description of a project file: the non-blank ones of project name,
// client name and date, right-trimmed and joined by " - "; an old-layout file
// (9720 bytes) takes them from its own first record; all blank gives
// "NO GENERAL PROJECT DATA SPECIFIED"; a file of any other length is
// described from its record 1 of 1859 bytes; a file too short to hold it, or
// an old-length file that fails the old layout's checks, gives "NOT A VALID
// PROJECT FILE"; one that cannot be opened or read (or is gone) gives
// "PROJECT FILE CANNOT BE READ", so that one bad file never ends a listing.
std::string ProjectDescription(std::string_view file_path);

// What the picker hands back.
enum class PickAction { kPicked, kAborted, kChangeDrive, kHelp };

struct PickerOptions {
  bool general_view = false;  // Enter shows the candidate's general data first
  bool extra_keys = false;    // F9 (change drive) and F10 (help) return
  std::string current_name;   // entry shown in its own colour ("" = none)
  int prompt_row = 23;        // row of the prompt that the listing shows
  int prompt_column = 3;
  std::string prompt;         // shown while the list waits
  std::string paged_prompt;   // shown instead when the list has several pages
  std::string empty_prompt;   // shown instead when the list is empty (with extra_keys
                              // Enter then changes drive, as F9 does)
};

struct PickResult {
  PickAction action = PickAction::kAborted;
  int index = 0;           // list number of the picked entry, 0 = none
  std::string name;        // the picked name (no extension for ".KPJ" lists)
  std::string directory;   // the drive and directory of the listing
};

// Lists the files of a pattern five to a row on rows 6-18, 65 to a page, and
// lets the user pick one with the arrow keys (PgUp and PgDn change pages; PgDn
// less than a page before the end goes to the last entry) or by typing its
// number, then Enter.  A list cut at kMaxListedFiles says so at the end of
// row 4.  The highlighted entry's number, name and
// (for project files) description stand on row 20.  With the general-data
// view, Enter first shows the candidate's general project data and asks
// whether to use it; a file that is not a valid project cannot be taken.
PickResult PickFileFromList(std::string_view pattern, const PickerOptions& options);

// The program's missing-file prompt (the toolkit's, modes 0-3): the full
// name of a file that exists, or "" (modes 1 and 2).
std::string LocateRequiredFile(std::string_view name, int mode);

}  // namespace project
