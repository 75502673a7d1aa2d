// The shared dialogs of the master menu program (see menu_dialogs.h).
#include "menu/menu_dialogs.h"

#include <algorithm>
#include <cstring>

#include "common/field_editor.h"
#include "common/keys.h"
#include "common/prompts.h"
#include "machine/machine.h"
#include "menu/chain_block.h"
#include "project/project_file.h"

namespace menu {

// Serves the menu screens with message-row dialogs, list marks, field editing and the hand-over to
// another program. Messages and questions print on one row, wait for an answer and clear it, while
// a notice stays until something replaces it. The mark and field helpers work on the form
// currently loaded, through the toolkit state in the chain block. Editing leaves its exit code in
// ScreenAction, which decides whether a field group goes on.
void HandOverWithLoading(std::string_view file_name) {
  common::ResetScreenColours();
  common::PrintCentred(common::kNoticeColour, 10, kLoadingText);
  const std::string path = common::LocateMissingFile(file_name, 0);
  machine::HandOverTo(path);
}

void ShowRowMessage(std::string_view text) {
  common::PrintCentred(common::kTitleColour, kMessageRow, text);
  common::GetKey();
  common::ClearScreenLine(kMessageRow);
}

bool AskRowQuestion(std::string_view text) {
  common::PrintCentred(common::kTitleColour, kMessageRow, text);
  const bool yes = common::AskYesNo() == "Y";
  common::ClearScreenLine(kMessageRow);
  return yes;
}

void ShowRowNotice(std::string_view text) {
  common::ClearScreenLine(kMessageRow);
  common::PrintCentred(common::kNoticeColour, kMessageRow, text);
}

std::string ProjectFileLabel() { return Chain().ProjectFileName.str() + ".KPJ"; }

bool OpenProjectFile(machine::RecordFile& file) {
  const std::string project_path = common::TrimmedText(Chain().ProjectPath.view());
  // Tested before the extension is added, as an empty path would otherwise become just ".KPJ".
  if (project_path.empty()) {
    ShowRowMessage(std::string("NO PROJECT IS OPEN") + std::string(kPressAnyKey));
    return false;
  }
  const std::string path = common::LocateMissingFile(project_path + ".KPJ", 0);
  const project::ProjectOpening opening = project::OpenProjectForWork(path, file);
  if (opening == project::ProjectOpening::kOpened) return true;
  ShowRowMessage(project::ProjectRefusal(opening, ProjectFileLabel()) + std::string(kPressAnyKey));
  return false;
}

void ShowListMark(int field, bool marked, char open, char close) {
  const common::ToolkitState& t = Chain().Toolkit;
  // The field number indexes the form's arrays, so one outside the loaded form is skipped without
  // a mark.
  if (field < 1 || field > t.FieldCount) return;
  const std::string item = {open, marked ? static_cast<char>(251) : ' ', close};
  // The row is the row code without its last digit: 124 gives row 12.
  common::PrintAtColour(common::kNormalColour, t.FieldRowCode[field] / 10, t.FieldColumn[field], item);
}

void ShowCheckMarks(int first_field, int last_field, const int16_t* values) {
  for (int field = first_field; field <= last_field; ++field)
    ShowListMark(field, values[field - first_field] == 1, '[', ']');
}

// Fields 8 to 10 with choice 2 mark field 9; a choice outside the list, such as 0, marks none.
void ShowRadioMarks(int first_field, int last_field, int choice) {
  for (int field = first_field; field <= last_field; ++field)
    ShowListMark(field, choice == field - first_field + 1, '(', ')');
}

void EditRadioWord(int first_field, int last_field, int16_t& word) {
  int choice = word;
  common::EditRadioList(first_field, last_field, choice);
  word = static_cast<int16_t>(choice);
}

void EditFixedTextField(int field, char* text, int width) {
  const std::string edited = common::EditTextField(field, std::string_view(text, width));
  // Cuts the text to the width, then pads it with blanks: 2 characters in a width of 10 leave 8
  // blanks. No terminating zero is written.
  const size_t length = std::min<size_t>(edited.size(), width);
  std::memcpy(text, edited.data(), length);
  std::memset(text + length, ' ', width - length);
}

void ShowNumberField(int field, double value) {
  common::ShowFieldValue(field, common::FieldNumberText(field, value));
}

void EditFieldGroup(int first_field, int last_field, const std::function<void(int)>& edit_field) {
  ChainBlock& chain = Chain();
  chain.Toolkit.CurrentField = static_cast<int16_t>(first_field);
  for (;;) {
    edit_field(chain.Toolkit.CurrentField);
    // edit_field must have set ScreenAction by now, since any code but a move ends the group here.
    if (chain.ScreenAction != common::kExitMove) return;
    const int field = common::WrapFieldNumber();
    if (field < first_field || field > last_field) return;
  }
}

}  // namespace menu
