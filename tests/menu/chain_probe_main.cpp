// A stand-in for the programs the master menu hands control to, for the
// screen tests: linked under the names kestra2, kestra3, kestra5, kestraf
// and kestrap in a test's program directory, it shows which program it
// stands for and the chain-block words it received, waits for a key and
// ends.  Started as "chain_probe handover N" it sets NextAction to N and
// hands control to the master menu, as the editor and the report program do.
#include <cstdlib>
#include <string>

#include "common/keys.h"
#include "machine/machine.h"
#include "menu/chain_block.h"

int main(int argc, char** argv) {
  menu::ChainBlock& chain = menu::Chain();
  if (argc == 3 && std::string(argv[1]) == "handover") {
    chain.NextAction = static_cast<int16_t>(std::atoi(argv[2]));
    machine::HandOverTo("K:\\KESTRA1.EXE");
  }
  std::string name = argv[0];
  name = machine::UpperText(name.substr(name.find_last_of('/') + 1));
  machine::Locate(12, 1);
  machine::Print("PROBE " + name + " NEXTACTION=" + std::to_string(chain.NextAction) +
                 " RUNSTATUS=" + std::to_string(chain.RunStatus) +
                 " CHANGEPROJECT=" + std::to_string(chain.ChangeProjectFlag) +
                 " PROJECTFILE=" + chain.ProjectFileName.str());
  common::GetKey();
  return 0;
}
