// The project settings screen (see project_settings.h).
#include "menu/project_settings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "common/field_editor.h"
#include "common/forms.h"
#include "common/prompts.h"
#include "machine/machine.h"
#include "menu/chain_block.h"
#include "menu/menu_dialogs.h"
#include "project/project_file.h"

namespace menu {
namespace {

constexpr int kDirectoryRow = 21;
constexpr int kDirectoryColumn = 24;

using RecordBytes = std::array<uint8_t, project::kProjectRecordLength>;

// The editable texts of the record by field number (1-based).
struct TextField {
  // Points into the record itself, so an edit changes the record directly. The text is measured by
  // `width`, not by a zero byte.
  char* text;
  int width;
};
// Entry 0 is field 1, so the order must follow the form. The record must outlive the returned
// array.
std::array<TextField, 10> TextFields(project::GeneralProjectRecord& g) {
  return {{{g.ProjectName, 20}, {g.ProjectLocation, 20}, {g.ProjectDesigner, 20}, {g.ProjectDate, 20},
           {g.ClientName, 20}, {g.ClientAddress, 20}, {g.ClientCity, 20}, {g.ClientPhone, 20},
           {g.ProjectComment, 62}, {g.DefaultCurveDatabase, 10}}};
}

// Numbers the texts 1 to 10 as it goes. The project directory is printed as plain text and has no
// field, so it cannot be edited here.
void ShowSettingsForm(project::GeneralProjectRecord& g) {
  Chain().ScreenAction = 0;
  common::LoadForm(kProjectSettingsForm);
  common::ShowTitleBanner();
  int field = 1;
  for (const TextField& f : TextFields(g)) common::ShowFieldValue(field++, std::string_view(f.text, f.width));
  common::PrintAtColour(common::kNormalColour, kDirectoryRow, kDirectoryColumn,
                        std::string_view(g.ProjectDirectory, sizeof g.ProjectDirectory));
}

// Needs a field from 1 to 10, which the clamp in ProjectSettings provides; field 10 takes entry 9.
// Only the database field arms the chooser.
void EditSettingsField(project::GeneralProjectRecord& g, int field) {
  const TextField f = TextFields(g)[field - 1];
  if (field == kFieldDefaultDatabase) common::ArmFileChooser("CRV");
  EditFixedTextField(field, f.text, f.width);
  common::DisarmFileChooser();
}

}  // namespace

void ProjectSettings() {
  ChainBlock& chain = Chain();
  machine::RecordFile file;
  ShowRowNotice(kReadingText);
  if (!OpenProjectFile(file)) return;
  RecordBytes bytes{};
  machine::ReadRecord(file, 1, bytes);
  // The file is closed during the editing and opened again only for saving.
  machine::CloseRecordFile(file);
  project::GeneralProjectRecord general = project::DecodeGeneralProjectRecord(bytes);

  ShowSettingsForm(general);
  for (;;) {
    const int field = std::clamp<int>(chain.Toolkit.CurrentField, kFieldProjectName, kFieldDefaultDatabase);
    EditSettingsField(general, field);
    // Tested after the edit, so text typed before Esc is in the record and counts as a change.
    if (chain.ScreenAction == common::kExitEsc) break;
    common::WrapFieldNumber();
  }

  // An unchanged record is not asked about and never rewritten.
  RecordBytes edited{};
  project::EncodeGeneralProjectRecord(general, edited);
  RecordBytes original{};
  // The original is decoded and encoded again instead of comparing the raw bytes. Bytes that this
  // round trip does not reproduce would otherwise look like a change by the user.
  project::EncodeGeneralProjectRecord(project::DecodeGeneralProjectRecord(bytes), original);
  // An equal record ends here before the question is asked; any answer but yes leaves the file as
  // it was.
  if (edited == original || !AskRowQuestion(kSaveChangesText)) return;
  ShowRowNotice(kSavingText);
  if (!OpenProjectFile(file)) return;
  machine::WriteRecord(file, 1, edited);
  machine::CloseRecordFile(file);
}

}  // namespace menu
