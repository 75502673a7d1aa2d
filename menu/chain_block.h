// The chain block: the shared variables that every menu program sees and that
// survive each hand-over unchanged.  It is plain fixed-size data placed in the
// chain-block bytes of the shared machine memory, members in declaration
// order.  The start command fills the members marked "arrives filled".
#pragma once

#include <cstdint>
#include <string_view>

#include "common/toolkit_state.h"
#include "machine/fixed_text.h"
#include "machine/memory.h"
#include "plot/plot_state.h"
#include "project/project_file.h"

namespace menu {

constexpr int kBuiltInForms = 45;             // forms 0 to 44
constexpr int kFormDataElements = 8192;       // 16-bit elements per built-in form
constexpr int kScreenSaveLevels = 4;          // nested pop-ups

using machine::FixedText;

struct ChainBlock {
  // 1. Copies of the text screen while pop-ups cover it (one per level).
  int16_t ScreenSaveArea[kScreenSaveLevels][2000];
  // 2. Built-in forms 0-44: two characters per element, low byte first. Arrives filled.
  uint16_t FormData[kBuiltInForms][kFormDataElements];
  // 3. Colour tables by colour index 0-9.
  int16_t ForegroundColours[10];
  int16_t BackgroundColours[10];
  // 4.
  FixedText<16> ProductWord;
  // 5, 6. Launch marker and the firm lines of report headers. Arrive filled.
  FixedText<80> LaunchMarker;
  FixedText<80> FirmLine2;
  FixedText<80> FirmLine3;
  FixedText<80> FirmLine4;
  FixedText<80> FirmLine5;
  // 7. Fill character of empty field positions. Arrives filled.
  int16_t FieldFillCode;
  // 8. Drive, directory and name of the project, without extension.
  FixedText<80> ProjectPath;
  // 9.
  int16_t ChangeProjectFlag;
  // 10-12. One-letter drives.
  FixedText<2> ProgramDrive;
  FixedText<2> DataDrive;      // arrives filled
  FixedText<2> ProjectDrive;
  // 13, 14.
  FixedText<80> HelpFileName;
  FixedText<80> MainHelpFileName;  // arrives filled
  // 15. Arrives filled.
  FixedText<80> ProgramTitle;
  // 16. Arrive filled.
  FixedText<80> FormFileName;
  int16_t FormsFromFile;
  // 17. Drive letter, colon and base name ("D:PLANT").
  FixedText<10> ProjectFileName;
  // 18-20.
  FixedText<64> ProgramDirectory;
  FixedText<64> DataDirectory;     // arrives filled
  FixedText<64> ProjectDirectoryPart;
  // 21, 22.
  int16_t MemoryFormNumber;
  int16_t ScreenAction;
  // 23. Screen toolkit state.
  common::ToolkitState Toolkit;
  // 24. Special key characters, set by the master menu at start.
  FixedText<1> KeyCodes[12];
  // 25. Plot engine state.
  plot::PlotState Plot;
  // 26, 27. Control words.
  int16_t RunStatus;
  int16_t NextAction;
  // 28. The drawing the editor, reports and hardcopy programs work on.
  project::DrawingRecord DrawingBuffer;
};

static_assert(sizeof(ChainBlock) <= machine::kChainBlockBytes,
              "the chain block must fit in the shared machine memory");

// The chain block of this process (in the shared machine memory).
ChainBlock& Chain();

// The start check of every menu program: with an empty launch marker it beeps,
// prints the four lines of the start message (on the screen, and on standard
// output when no console host is attached) and ends the program.
void CheckLaunched();

// The twelve special key characters of the toolkit, in the order the master
// menu sets them at start; SetKeyCodes stores them in KeyCodes.
inline constexpr int kSpecialKeyCodes[12] = {176, 240, 161, 225, 162, 226, 144, 208, 160, 224, 163, 227};
void SetKeyCodes();

// The four lines of the start message, in order.
extern const std::string_view kLaunchMessage[4];

}  // namespace menu
