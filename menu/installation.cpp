// The installation options (see installation.h).
#include "menu/installation.h"

#include <algorithm>
#include <cctype>

#include "common/field_editor.h"
#include "common/forms.h"
#include "common/prompts.h"
#include "common/utility.h"
#include "machine/machine.h"
#include "menu/chain_block.h"
#include "menu/menu_dialogs.h"
#include "start/config.h"

namespace menu {
namespace {

// Fields of the form.
constexpr int kFieldFirstMonitor = 1;     // monitor types 1-5
constexpr int kFieldLastMonitor = 5;
constexpr int kFieldDrive = 6;
constexpr int kFieldDirectory = 7;
constexpr int kFieldFirstScheme = 8;      // schemes 8-10
// Index 0 has no foreground field because the scheme list sets it, so foreground fields are offset
// by one: index 4 is field 14, while its background is field 24.
constexpr int kFieldFirstForeground = 11; // foreground of colour indexes 1-9: 11-19
constexpr int kFieldFirstBackground = 20; // background of colour indexes 0-9: 20-29

constexpr int kHeadingRow = 4;
constexpr int kProposalRow = 7;
constexpr int kProposalColumn = 20;
constexpr int kSampleRow = 18;
constexpr int kSampleColumn = 22;         // one sample every 5 columns, under the indexes

struct Screen {
  InstallationValues values;
  int last_colour_index = 9;
  int scheme_count = 3;
  int scheme = 3;  // 1-based index into kColourSchemes
};

// Turns element 0 of the foreground table into a 1-based scheme number: 3 gives 1, 11 gives 2, 15
// gives 3. A value not in the table falls back to the last scheme.
int SchemeOf(int foreground0) {
  for (size_t i = 0; i < kColourSchemes.size(); ++i)
    if (kColourSchemes[i] == foreground0) return static_cast<int>(i) + 1;
  return static_cast<int>(kColourSchemes.size());
}

// Builds the starting values from three sources: the display test gives the monitor, which a
// readable configuration file overrides, and the chain block gives drive, directory and colours.
InstallationValues CurrentValues() {
  const ChainBlock& chain = Chain();
  InstallationValues v;
  v.monitor = common::DetectDisplayAdapter();
  const std::string config_path = machine::Memory().host.config_path;
  if (!config_path.empty()) {
    start::Configuration config = start::DefaultConfiguration("", "");
    if (!start::ReadConfigFile(config_path, config)) v.monitor = config.install.monitor;
  }
  // The empty test must come first, since an empty drive has no first character to read.
  v.program_drive = chain.ProgramDrive.empty() ? 'K' : chain.ProgramDrive.view()[0];
  v.program_directory = NormalProgramDirectory(chain.ProgramDirectory.view());
  for (int i = 0; i < 10; ++i) {
    v.foreground[i] = std::clamp<int>(chain.ForegroundColours[i], 0, 15);
    v.background[i] = std::clamp<int>(chain.BackgroundColours[i], 0, 15);
  }
  // Snaps element 0 to a colour of the table: 7 is unknown to SchemeOf, which answers 3, so it
  // becomes 15.
  v.foreground[0] = kColourSchemes[SchemeOf(v.foreground[0]) - 1];
  return v;
}

void ShowSamples(const Screen& s) {
  for (int i = 0; i <= s.last_colour_index; ++i) {
    machine::Locate(kSampleRow, kSampleColumn + 5 * i);
    // The mask keeps the background within 0 to 7, so background 12 is shown as 4.
    machine::SetTextColour(s.values.foreground[i], s.values.background[i] & 7);
    machine::Print("  " + std::to_string(i) + " ");
  }
  common::SetColourIndex(common::kNormalColour);
}

void ShowValues(const Screen& s) {
  const InstallationValues& v = s.values;
  ShowRadioMarks(kFieldFirstMonitor, kFieldLastMonitor, v.monitor);
  common::PrintAtColour(common::kNormalColour, kProposalRow, kProposalColumn,
                        "PROPOSED BY THE DISPLAY TEST: " + std::to_string(common::DetectDisplayAdapter()));
  common::ShowFieldValue(kFieldDrive, std::string(1, v.program_drive));
  common::ShowFieldValue(kFieldDirectory, v.program_directory);
  ShowRadioMarks(kFieldFirstScheme, kFieldFirstScheme + s.scheme_count - 1, s.scheme);
  for (int i = 1; i <= s.last_colour_index; ++i) ShowNumberField(kFieldFirstForeground + i - 1, v.foreground[i]);
  for (int i = 0; i <= s.last_colour_index; ++i) ShowNumberField(kFieldFirstBackground + i, v.background[i]);
  ShowSamples(s);
}

void ShowInstallationForm(const Screen& s, std::string_view product_word, std::string_view title,
                          int title_column) {
  const ChainBlock& chain = Chain();
  Chain().ScreenAction = 0;
  common::LoadForm(kInstallationForm);
  common::PrintCentred(common::kTitleColour, 2, title);
  common::PrintAtColour(common::kHighlightColour, 2, title_column, chain.ProjectFileName.view());
  common::PrintCentred(common::kTitleColour, kHeadingRow, std::string(product_word) + " INSTALLATION OPTIONS");
  ShowValues(s);
}

// Picks the value by field number; the tests run in ascending order, so a branch may assume the
// field lies beyond the ranges above it. Edits change only the Screen copy, and the samples are
// redrawn after every one.
void EditInstallationField(Screen& s, int field) {
  InstallationValues& v = s.values;
  if (field <= kFieldLastMonitor) {
    common::EditRadioList(kFieldFirstMonitor, kFieldLastMonitor, v.monitor);
  } else if (field == kFieldDrive) {
    const std::string drive = common::EditTextField(field, std::string(1, v.program_drive));
    // An empty answer, or one that does not start with a letter, keeps the old drive.
    if (!drive.empty() && std::isalpha(static_cast<unsigned char>(drive[0])))
      v.program_drive = static_cast<char>(std::toupper(static_cast<unsigned char>(drive[0])));
  } else if (field == kFieldDirectory) {
    v.program_directory = NormalProgramDirectory(common::EditTextField(field, v.program_directory));
    // Normalising may have changed what was typed, so the field is shown again.
    common::ShowFieldValue(field, v.program_directory);
  } else if (field < kFieldFirstForeground) {
    common::EditRadioList(kFieldFirstScheme, kFieldFirstScheme + s.scheme_count - 1, s.scheme);
    // The chosen scheme is stored as its colour in element 0: scheme 2 gives 11. That element is
    // what gets compared and saved.
    v.foreground[0] = kColourSchemes[std::clamp(s.scheme, 1, s.scheme_count) - 1];
  } else if (field < kFieldFirstBackground) {
    int& colour = v.foreground[field - kFieldFirstForeground + 1];
    colour = common::EditIntegerField(field, colour);
  } else {
    int& colour = v.background[field - kFieldFirstBackground];
    colour = common::EditIntegerField(field, colour);
  }
  ShowSamples(s);
}

// The program drive and directory must name an existing directory.
bool ProgramDirectoryExists(const InstallationValues& v) {
  const machine::HostPath path = machine::ResolveDosPath(std::string(1, v.program_drive) + ":" + v.program_directory);
  return path.error == machine::kDosOk && path.exists && path.is_directory;
}

// The scheme number needs no test of its own, as foreground[0] carries it.
bool SameValues(const InstallationValues& a, const InstallationValues& b) {
  return a.monitor == b.monitor && a.program_drive == b.program_drive &&
         a.program_directory == b.program_directory && a.foreground == b.foreground &&
         a.background == b.background;
}

// Puts the values into the chain block and the configuration file.
void SaveValues(const InstallationValues& v) {
  // The chain block is updated first, so the new values hold for this run even if the
  // configuration file cannot be written.
  ChainBlock& chain = Chain();
  chain.ProgramDrive.set(std::string(1, v.program_drive));
  chain.ProgramDirectory.set(v.program_directory);
  for (int i = 0; i < 10; ++i) {
    chain.ForegroundColours[i] = static_cast<int16_t>(v.foreground[i]);
    chain.BackgroundColours[i] = static_cast<int16_t>(v.background[i]);
  }
  const std::string config_path = machine::Memory().host.config_path;
  if (config_path.empty()) return;  // no start command: nothing to write back to
  start::InstallOptions options;
  options.monitor = v.monitor;
  options.program_drive = v.program_drive;
  options.program_directory = v.program_directory;
  options.foreground = v.foreground;
  options.background = v.background;
  if (!start::WriteInstallOptions(config_path, options).empty())
    ShowRowMessage(std::string("THE OPTIONS COULD NOT BE WRITTEN TO THE CONFIGURATION FILE") +
                   std::string(kPressAnyKey));
}

}  // namespace

// An empty text gets one backslash from the first test, so back() has a character to read and the
// second test adds no other.
std::string NormalProgramDirectory(std::string_view directory) {
  std::string text = machine::UpperText(common::TrimmedText(directory));
  if (text.empty() || text.front() != '\\') text.insert(text.begin(), '\\');
  if (text.back() != '\\') text.push_back('\\');
  return text;
}

// Works on a private Screen copy: values are loaded, edited field by field until Esc with an
// existing directory, then saved if they differ and the user agrees. The main help file stands in
// for the current one meanwhile.
void InstallationOptions(int last_colour_index, std::string_view product_word, int scheme_count,
                         std::string_view title, int title_column) {
  ChainBlock& chain = Chain();
  const std::string saved_help = chain.HelpFileName.str();
  chain.HelpFileName.set(chain.MainHelpFileName.view());

  Screen s;
  s.values = CurrentValues();
  s.last_colour_index = std::clamp(last_colour_index, 0, 9);
  s.scheme_count = std::clamp<int>(scheme_count, 1, static_cast<int>(kColourSchemes.size()));
  s.scheme = SchemeOf(s.values.foreground[0]);
  // Taken after clamping and snapping, so these corrections alone never bring up the save
  // question.
  const InstallationValues original = s.values;
  ShowInstallationForm(s, product_word, title, title_column);
  for (;;) {
    EditInstallationField(s, chain.Toolkit.CurrentField);
    if (chain.ScreenAction == common::kExitEsc) {
      if (ProgramDirectoryExists(s.values)) break;
      ShowRowMessage("DIRECTORY '" + std::string(1, s.values.program_drive) + ":" + s.values.program_directory +
                     "' DOES NOT EXIST" + std::string(kPressAnyKey));
      // Esc is turned into a move that stays on the drive field, so the loop goes on there and the
      // user can correct the path.
      chain.ScreenAction = common::kExitMove;
      chain.Toolkit.FieldMoveDirection = common::kMoveStay;
      chain.Toolkit.CurrentField = kFieldDrive;
    }
    common::WrapFieldNumber();
  }
  // The question is asked only when something differs; on N the edits are dropped with the Screen
  // copy.
  if (!SameValues(s.values, original) && AskRowQuestion(kSaveChangesText)) {
    ShowRowNotice(kSavingText);
    SaveValues(s.values);
  }
  chain.HelpFileName.set(saved_help);
}

}  // namespace menu
