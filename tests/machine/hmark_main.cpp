// The hand-over benchmark's program: attaches to the machine memory and
// checks the launch marker, as every menu program does first; exits 0 when
// the marker is there.
#include "machine/machine.h"
#include "menu/chain_block.h"

int main() { return menu::Chain().LaunchMarker.empty() ? 1 : 0; }
