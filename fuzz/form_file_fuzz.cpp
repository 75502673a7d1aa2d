// Fuzz target: form definitions from outside.  The input is taken as a form
// file's text: packed into the built-in form arrays and loaded from there, and
// written as the form file and loaded from it.  Loading and drawing must stay
// inside every table and the screen (the sanitizers watch).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/forms.h"
#include "machine/machine.h"
#include "menu/chain_block.h"

namespace {

// A drive C of its own for the form file.
const std::string& FuzzDirectory() {
  static const std::string directory = [] {
    char pattern[] = "/tmp/kestra-form-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    return std::string(pattern);
  }();
  return directory;
}

void LoadQuietly(int form_number) {
  try {
    common::LoadForm(form_number);
  } catch (const machine::RunTimeFailure&) {
  } catch (const machine::ConsoleExhausted&) {
    // A form file that cannot be found asks for a disk: no keys here.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  machine::ResetMemoryForTesting();
  machine::LocalClearConsole();
  machine::MapDrive('C', FuzzDirectory());
  machine::SetVideoMode(machine::kModeText);
  const std::string text(reinterpret_cast<const char*>(data), size);

  common::PackBuiltInForms(text);
  menu::ChainBlock& chain = menu::Chain();
  chain.FormsFromFile = 0;
  for (int form = 0; form < 3; ++form) LoadQuietly(form);

  std::ofstream(FuzzDirectory() + "/FUZZ.FRM", std::ios::binary | std::ios::trunc) << text;
  chain.FormFileName.set("C:\\FUZZ.FRM");
  chain.FormsFromFile = 1;
  for (int form = 0; form < 3; ++form) LoadQuietly(form);
  LoadQuietly(45);
  return 0;
}
