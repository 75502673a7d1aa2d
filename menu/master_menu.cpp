// The master menu program (see master_menu.h).
#include "menu/master_menu.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "common/chooser.h"
#include "common/field_editor.h"
#include "common/forms.h"
#include "common/keys.h"
#include "common/prompts.h"
#include "machine/machine.h"
#include "menu/chain_block.h"
#include "menu/installation.h"
#include "menu/menu_dialogs.h"
#include "menu/print_plot.h"
#include "menu/project_settings.h"

namespace menu {
namespace {

constexpr int kExitRow = 19;
constexpr int kExitColumn = 26;

// The NextAction rules at start: 2 opens the print and plot selection and
// leaves the word for the selection to deal with; 3 is reset first.
// Returns true when the selection was opened.
bool RunPendingAction() {
  ChainBlock& chain = Chain();
  if (chain.NextAction == 3) chain.NextAction = 0;
  else if (chain.NextAction != 2) return false;
  PrintPlotMenu();
  return true;
}

// Runs one menu entry; returns the next MenuChoice (entries that hand over
// never return).
int RunMenuEntry(int entry) {
  ChainBlock& chain = Chain();
  switch (entry) {
    case kEntryExit:
      AskExitQuestion();
      return -kEntryProjectSettings;
    case kEntryProjectSettings:
      ProjectSettings();
      break;
    case kEntryEditor:
      chain.RunStatus = 0;
      HandOverWithLoading("KESTRA2.EXE");
    case kEntryCurveDatabases:
      chain.RunStatus = 0;
      HandOverWithLoading("KESTRA5.EXE");
    case kEntryPrintPlot:
      PrintPlotMenu();
      break;
    case kEntryFileUtility:
      HandOverWithLoading("KESTRAF.EXE");
    case kEntryInstallation:
      InstallationOptions(9, "KESTRA", 3, chain.ProgramTitle.str() + " SELECTIVE COORDINATION PROGRAM", 69);
      break;
    case kEntryChangeProject:
      chain.ChangeProjectFlag = 1;
      HandOverWithLoading("KESTRAP.EXE");
    default:
      break;
  }
  return MenuChoiceAfter(entry);
}

// A form 0 without entries (a missing or damaged form file) leaves nothing
// to choose: say so and end, rather than run an empty menu for ever.
[[noreturn]] void EndWithoutMenuForm() {
  common::ResetScreenColours();
  common::PrintCentred(common::kTitleColour, 12, std::string("THE MASTER MENU FORM (FORM 0) IS MISSING") + std::string(kPressAnyKey));
  common::GetKey();
  common::ResetScreenColours();
  machine::EndProgram(1);
}

}  // namespace

void AskExitQuestion() {
  common::PrintAtColour(common::kNoticeColour, kExitRow, kExitColumn, kExitQuestion);
  std::string answer;
  for (;;) {
    const int key = common::GetKey();
    answer = std::string(1, static_cast<char>(std::toupper(key % 256)));
    if (key < 256 && (answer == "Y" || answer == "N")) break;
    common::Beep();
  }
  common::PrintAtColour(common::kNoticeColour, kExitRow, kExitColumn + static_cast<int>(kExitQuestion.size()), answer);
  if (answer == "N") {
    common::PrintAtColour(common::kNormalColour, kExitRow, kExitColumn - 1, std::string(28, ' '));
    return;
  }
  common::FlushKeyboard();
  common::ResetScreenColours();
  machine::Print(kExitText);
  machine::NewLine();
  machine::EndProgram(0);
}

int MenuChoiceAfter(int entry) { return entry == kEntryProjectSettings ? kEntryEditor : kEntryProjectSettings; }

void MasterMenuMain() {
  ChainBlock& chain = Chain();
  chain.Toolkit.ScreenMode = 0;
  common::InstallFileChooser(common::ChooseFileForField);
  int menu_choice = RunPendingAction() ? 1 : 0;
  for (;;) {
    if (menu_choice == 0 || menu_choice == 1) menu_choice = kEntryProjectSettings;
    chain.Toolkit.KeyCode = 0;
    if (menu_choice > 0) chain.ScreenAction = 0;  // the whole form is drawn
    const int entry = common::ShowTitleMenu(menu_choice, kMasterMenuForm);
    if (entry >= kEntryExit && entry <= kEntryChangeProject) {
      menu_choice = RunMenuEntry(entry);
    } else if (chain.Toolkit.FieldCount < 1) {
      EndWithoutMenuForm();
    } else if (chain.Toolkit.KeyCode == common::kKeyEsc) {
      // Esc on the menu asks the exit question, as the exit entry does.
      menu_choice = RunMenuEntry(kEntryExit);
    } else {
      menu_choice = -std::max<int>(1, chain.Toolkit.CurrentField);
    }
  }
}

}  // namespace menu
