// The output options sub-screen (see output_options.h).
#include "menu/output_options.h"

#include <cctype>
#include <string>

#include "common/field_editor.h"
#include "common/forms.h"
#include "common/keys.h"
#include "common/prompts.h"
#include "menu/chain_block.h"
#include "menu/menu_dialogs.h"
#include "menu/print_plot.h"

namespace menu {
namespace {

// Fields of the form.
constexpr int kFieldScreen = 1;        // destination 1-3
constexpr int kFieldFile = 3;
constexpr int kFieldFileName = 4;
constexpr int kFieldFirstPort = 5;     // ports 5-11
constexpr int kFieldFirstFormat = 12;  // formats 12-20
constexpr int kFieldLastFormat = 20;
constexpr int kFieldBaud = 21;
constexpr int kFieldParity = 22;
constexpr int kFieldDataBits = 23;
constexpr int kFieldStopBits = 24;
constexpr int kFieldWidth = 25;
constexpr int kFieldHeight = 26;
constexpr int kFieldOffsetX = 27;
constexpr int kFieldOffsetY = 28;
constexpr int kFieldPreprinted = 29;   // sheet layout 29-30
constexpr int kFieldNormal = 30;
constexpr int kFieldRotate = 31;       // rotation 31-32 (yes, no)
constexpr int kFieldNoRotate = 32;

// The groups of fields and their key letters.
struct Group {
  // Upper case, since SelectOutputOptions upper-cases the key before comparing: 'p' and 'P' both
  // find the port group.
  char letter;
  // Both ends belong to the group; a group of one field, such as the file name, holds the same
  // number twice.
  int first_field, last_field;
};
// The ranges run from field 1 to 32 without gap or overlap. The port group stops one before the
// formats, 12 - 1 = 11, so the formats must directly follow the ports on the form.
constexpr Group kGroups[] = {{'O', kFieldScreen, kFieldFile},
                             {'N', kFieldFileName, kFieldFileName},
                             {'P', kFieldFirstPort, kFieldFirstFormat - 1},
                             {'E', kFieldFirstFormat, kFieldLastFormat},
                             {'B', kFieldBaud, kFieldStopBits},
                             {'D', kFieldWidth, kFieldOffsetY},
                             {'S', kFieldPreprinted, kFieldNoRotate}};

// Writes the whole record to the form, so it serves both the first display and the refresh after a
// group was edited. The form must be loaded first, because the values go to that form's field
// numbers.
void ShowValues(const common::OptionsRecord& o) {
  ShowRadioMarks(kFieldScreen, kFieldFile, o.OutputDestination);
  common::ShowFieldValue(kFieldFileName, std::string_view(o.OutputFileName, sizeof o.OutputFileName));
  ShowPortAndFormat(o, kFieldFirstPort, kFieldFirstFormat);
  ShowNumberField(kFieldBaud, o.SerialBaud);
  common::ShowFieldValue(kFieldParity, std::string_view(o.SerialParity, 1));
  ShowNumberField(kFieldDataBits, o.SerialDataBits);
  ShowNumberField(kFieldStopBits, o.SerialStopBits);
  ShowNumberField(kFieldWidth, o.SheetWidth);
  ShowNumberField(kFieldHeight, o.SheetHeight);
  ShowNumberField(kFieldOffsetX, o.PlotOffsetX);
  ShowNumberField(kFieldOffsetY, o.PlotOffsetY);
  ShowRadioMarks(kFieldPreprinted, kFieldNormal, o.PlotLayout);
  ShowRadioMarks(kFieldRotate, kFieldNoRotate, o.PlotRotate);
}

// The parity letter: one of kParityLetters, asked again until it is.
void EditParity(common::OptionsRecord& o) {
  for (;;) {
    std::string letter = common::EditTextField(kFieldParity, std::string_view(o.SerialParity, 1));
    // An empty input becomes a blank, which is not in kParityLetters and so is refused like a
    // wrong letter; 'e' becomes 'E' and passes. The cast to unsigned char keeps toupper defined
    // for characters above 127.
    const char c = letter.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0])));
    if (kParityLetters.find(c) != std::string_view::npos) {
      o.SerialParity[0] = c;
      return;
    }
    common::ShowInputError(std::string("INPUT OF '") + c + "' IS NOT A VALID CHARACTER");
    // The record still holds the old letter, so this puts it back on the form before the next try.
    common::ShowFieldValue(kFieldParity, std::string_view(o.SerialParity, 1));
  }
}

// Fields with a value of their own are handled in the switch; what is left belongs to a list and
// is sorted by range. The range tests rely on the switch having taken 4 and 21-28: field 30 passes
// the test against kFieldNormal and edits the sheet layout, field 7 edits the port list.
void EditOutputField(common::OptionsRecord& o, int field) {
  switch (field) {
    case kFieldFileName: EditFixedTextField(field, o.OutputFileName, sizeof o.OutputFileName); return;
    case kFieldBaud: o.SerialBaud = static_cast<int16_t>(common::EditIntegerField(field, o.SerialBaud)); return;
    case kFieldParity: EditParity(o); return;
    case kFieldDataBits:
      o.SerialDataBits = static_cast<int16_t>(common::EditIntegerField(field, o.SerialDataBits));
      return;
    case kFieldStopBits:
      o.SerialStopBits = static_cast<int16_t>(common::EditIntegerField(field, o.SerialStopBits));
      return;
    case kFieldWidth: o.SheetWidth = common::EditSingleField(field, o.SheetWidth); return;
    case kFieldHeight: o.SheetHeight = common::EditSingleField(field, o.SheetHeight); return;
    case kFieldOffsetX: o.PlotOffsetX = common::EditSingleField(field, o.PlotOffsetX); return;
    case kFieldOffsetY: o.PlotOffsetY = common::EditSingleField(field, o.PlotOffsetY); return;
    default: break;
  }
  if (field <= kFieldFile) EditRadioWord(kFieldScreen, kFieldFile, o.OutputDestination);
  else if (field < kFieldFirstFormat) EditPortList(o, kFieldFirstPort, kFieldFirstFormat);
  else if (field <= kFieldLastFormat) EditFormatList(o, kFieldFirstPort, kFieldFirstFormat);
  else if (field <= kFieldNormal) EditRadioWord(kFieldPreprinted, kFieldNormal, o.PlotLayout);
  else EditRadioWord(kFieldRotate, kFieldNoRotate, o.PlotRotate);
}

}  // namespace

void SelectOutputOptions(common::OptionsRecord& options) {
  ChainBlock& chain = Chain();
  chain.ScreenAction = 0;
  common::LoadForm(kOutputOptionsForm);
  common::ShowTitleBanner();
  ShowValues(options);
  for (;;) {
    const int key = common::GetKey();
    // The edits are already in the caller's record, so Esc ends the screen without undoing them.
    // Saving the record is left to the caller.
    if (key == common::kKeyEsc) return;
    // Key codes from 256 up do not fit a character; they become '\0', which matches no group and
    // ends in the beep.
    const char letter = key < 256 ? static_cast<char>(std::toupper(key)) : '\0';
    const Group* chosen = nullptr;
    for (const Group& group : kGroups)
      if (group.letter == letter) chosen = &group;
    if (chosen == nullptr) {
      common::Beep();
      continue;
    }
    // The callback captures by reference, so each edit goes straight into the caller's record.
    EditFieldGroup(chosen->first_field, chosen->last_field,
                   [&](int field) { EditOutputField(options, field); });
    ShowValues(options);
  }
}

}  // namespace menu
