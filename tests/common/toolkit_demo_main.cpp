// The toolkit's test host program: loads its form from FormData and then the
// same form from its form file, runs three fields (integer, text, real) and
// the curve-database chooser and a check list of two marks, and reports each
// field exit on row 23, so that key scripts under the headless host can check
// the toolkit's screens.
#include <cstdio>
#include <string>

#include "common/chooser.h"
#include "common/field_editor.h"
#include "common/forms.h"
#include "common/keys.h"
#include "common/prompts.h"
#include "common/runtime_error.h"
#include "machine/machine.h"
#include "menu/chain_block.h"

namespace {

// The whole text of the demo's form file.
std::string ReadFormFile(const std::string& path) {
  machine::TextInput file = machine::OpenTextInput(path);
  std::string text, line;
  while (machine::ReadLine(file, line)) text += line + "\r\n";
  machine::CloseTextInput(file);
  return text;
}

void ShowFormAndWait() {
  menu::Chain().ScreenAction = 0;
  common::LoadForm(0);
  common::PrintAtColour(common::kHighlightColour, 24, 1, "PRESS ANY KEY");
  common::GetKey();
}

void RunDemo() {
  menu::ChainBlock& chain = menu::Chain();
  common::ToolkitState& t = chain.Toolkit;
  t.MouseMoveThresholdX = 32;
  t.MouseMoveThresholdY = 8;
  machine::SetMousePosition(common::kMouseRestX, common::kMouseRestY);
  const std::string form_file = common::LocateMissingFile("TKDEMO.FRM", 0);
  common::PackBuiltInForms(ReadFormFile(form_file));
  chain.FormsFromFile = 0;
  ShowFormAndWait();
  chain.FormFileName.set(form_file);
  chain.FormsFromFile = 1;
  ShowFormAndWait();

  chain.HelpFileName.set("TKDEMO.HLP");
  int number = 5;
  std::string text = "ABC";
  float real = 1.5f;
  int16_t marks[2] = {2, 2};
  for (;;) {
    const int field = t.CurrentField;
    if (field == 1) number = common::EditIntegerField(1, number);
    else if (field == 2) text = common::EditTextField(2, text);
    else if (field == 3) real = common::EditSingleField(3, real);
    else common::EditCheckList(4, 5, marks);
    char report[120];
    std::snprintf(report, sizeof report, "EXIT %d FIELD %d VALUES %d %s %g MARKS %d %d", chain.ScreenAction, field,
                  number, common::TrimmedText(text).c_str(), static_cast<double>(real), marks[0], marks[1]);
    common::ClearScreenLine(23);
    common::PrintAtColour(common::kNormalColour, 23, 1, report);
    if (chain.ScreenAction == common::kExitEsc) break;
    if (chain.ScreenAction == common::kExitF2) {
      const std::string chosen = common::ChooseCurveDatabaseFile("CURVE DATABASE:", "CRV", "VANTOMNF.HLP");
      common::ClearScreenLine(22);
      common::PrintAtColour(common::kNormalColour, 22, 1, "CHOSEN " + chosen);
    }
    common::WrapFieldNumber();
  }
}

}  // namespace

int main() {
  menu::CheckLaunched();
  return common::RunMenuProgram(RunDemo);
}
