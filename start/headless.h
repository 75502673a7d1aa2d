// The headless front end: the program's keys and mouse actions come from a
// parsed key script, and the screen is checked and saved on the script's
// request.  Every step up to the next key-giving one is carried out when the
// program next waits for a key with nothing pending, so that a check sees
// the screen as the user would at that moment.  Mouse input given to a wait
// that reads only keys moves the pointer, is dropped, and the script goes on.
#pragma once

#include <string>
#include <vector>

#include "start/console_server.h"
#include "start/script.h"

namespace start {

// Runs the started program under the script until it ends.  Returns 0 when
// the script ran and every check held; 1 when a check failed (stderr names
// the line and the text; failure.txt and failure.png are saved in
// snapshot_directory), when the script ran out while the program waited, or
// when the program ended with key-giving steps left.  The program is killed
// on a failure.
int RunHeadless(ConsoleServer& server, const std::vector<ScriptStep>& steps,
                const std::string& snapshot_directory);

}  // namespace start
