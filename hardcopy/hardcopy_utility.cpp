// The hardcopy program's own screen and file helpers: the missing-file search
// with its mode argument, coloured and centred prints, the colour reset, the
// numeric key wait and the channel-19 writers.  Rests on the chain block's
// colour tables and drives, the file test of the prompts module and the
// machine layer's console, video and channel services.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/prompts.h"
#include "hardcopy/hardcopy.h"
#include "menu/chain_block.h"

namespace hardcopy {

// The line, text and pen primitives are plain function pointers without a job argument, so they
// reach their state through this one record, created on the first call.
HardcopyJob& Job() {
  static HardcopyJob job;
  return job;
}

namespace {

int EscapeCode() {
  const int code = menu::Chain().Toolkit.EscapeKeyCode;
  // A code of 0 means none is set, and 27 is used.
  return code != 0 ? code : 27;
}

bool Exists(const std::string& specification) { return common::FileExists(specification) != 0; }

int KeyCodeOf(const machine::KeyPress& key) {
  // Extended keys deliver character 0. The 256 keeps their scan codes apart from characters: F1,
  // scan code 59, gives 315.
  return key.character != 0 ? key.character : 256 + key.scan;
}

}  // namespace

// Mode 2 tests only the name as given, and mode 1 also tries the data and project drives; both
// return an empty string on failure. The other modes ask the user and repeat until the file turns
// up or Escape ends the program.
std::string LocateMissingFileByMode(std::string_view specification, int mode) {
  const menu::ChainBlock& chain = menu::Chain();
  std::string spec(specification);
  for (;;) {
    if (Exists(spec)) return spec;
    if (mode == 2) return "";
    std::string name = spec;
    // Only the drive prefix is removed, so that another drive can be put in front of the name.
    if (name.size() >= 2 && name[1] == ':') name.erase(0, 2);
    for (const auto* drive : {&chain.DataDrive, &chain.ProjectDrive}) {
      if (drive->empty()) continue;
      const std::string candidate = drive->str().substr(0, 1) + ":" + name;
      if (Exists(candidate)) return candidate;
    }
    if (mode == 1) return "";
    UtilResetScreenColours();
    UtilPrintCentred(common::kTitleColour, 1, "** FILE '" + name + "' IS MISSING! **");
    if (mode == 3) {
      UtilPrintAtColour(common::kHighlightColour, 3, 1, "ENTER THE DRIVE DESIGNATOR FOR THE MISSING FILE: ");
    } else {
      UtilPrintAtColour(common::kWarningColour, 3, 1, "INSERT DISK CONTAINING MISSING FILE IN DRIVE 'A'");
      UtilPrintAtColour(common::kHighlightColour, 4, 1, "PRESS ANY KEY WHEN READY OR ESCAPE KEY TO END EXECUTION: ");
    }
    const int key = static_cast<int>(WaitKeyCode());
    if (key == EscapeCode()) {
      UtilResetScreenColours();
      UtilPrintAtColour(common::kWarningColour, 1, 1, "** MISSING FILE EXIT **");
      machine::EndProgram(1);
    }
    UtilResetScreenColours();
    char drive = static_cast<char>(std::toupper(key & 0xFF));
    // The typed letter counts only in mode 3; any other key, and any other mode, means drive A. In
    // mode 3, "C:X.KPJ" and the key b lead to "B:X.KPJ".
    if (mode != 3 || drive < 'A' || drive > 'Z') drive = 'A';
    const std::string on_drive = std::string(1, drive) + ":" + name;
    if (Exists(on_drive)) return on_drive;
    // The next round starts without a drive, so it tests the current drive before the two
    // configured ones.
    spec = name;
  }
}

std::string LocateForPlot(std::string_view name, int mode) { return LocateMissingFileByMode(name, mode); }

void UtilPrintAtColour(int colour, int row, int column, std::string_view text) {
  menu::ChainBlock& chain = menu::Chain();
  machine::Locate(row, column);
  // The request holds for a single print: the flag is cleared here, and the following print shows
  // the cursor again.
  if (chain.Toolkit.HideCursorOnce != 0) {
    machine::ShowCursor(false);
    chain.Toolkit.HideCursorOnce = 0;
  } else {
    machine::ShowCursor(true);
  }
  const int mode = chain.Toolkit.ScreenMode;
  // Colour numbers index tables used from 0 to 9; others fall back to the normal entry 0.
  if (colour < 0 || colour > 9) colour = 0;
  if (mode != 2 && mode != 3) {
    machine::SetTextColour(chain.ForegroundColours[colour], chain.BackgroundColours[colour]);
  }
  machine::Print(text);
}

int CentredColumn(size_t length) {
  // Centres on 80 columns: 10 characters start at 36 and end at 45. Halves round to the even
  // column, so 33 characters start at 24 (from 24.5). Texts longer than 80 would start left of
  // column 1.
  return static_cast<int>(std::nearbyint(41.0 - static_cast<double>(length) / 2.0));
}

void UtilPrintCentred(int colour, int row, std::string_view text) {
  UtilPrintAtColour(colour, row, CentredColumn(text.size()), text);
}

void UtilResetScreenColours() {
  const menu::ChainBlock& chain = menu::Chain();
  const int mode = chain.Toolkit.ScreenMode;
  if (mode != 2 && mode != 3) machine::SetTextColour(chain.ForegroundColours[0], chain.BackgroundColours[0]);
  machine::ClearScreen();
}

float WaitKeyCode() {
  return static_cast<float>(KeyCodeOf(machine::WaitForKey()));
}

int PollKeyCode() {
  machine::KeyPress key;
  // 0 is free to mean no key, because KeyCodeOf turns a character of 0 into at least 256.
  return machine::PollKey(key) ? KeyCodeOf(key) : 0;
}

int16_t MaxInteger(int16_t a, int16_t b) { return a >= b ? a : b; }
int16_t MinInteger(int16_t a, int16_t b) { return a <= b ? a : b; }

std::string TrimString(std::string_view text) { return common::TrimmedText(text); }

// Channel 19 must already have been opened by OpenOutputPort or OpenDrawingOutputFile.
void Send(std::string_view text) { machine::WriteChannel(Job().channel19, text); }

void SendBytes(std::span<const uint8_t> bytes) { machine::WriteChannel(Job().channel19, bytes); }

std::string IntText(long value) { return std::to_string(value); }

std::string NumberText(double value) {
  char text[32];
  // %g keeps six significant digits and drops trailing zeros: 13800.0 reads "13800", 0.48 reads
  // "0.48", and 1234567 becomes "1.23457e+06".
  std::snprintf(text, sizeof text, "%g", std::isfinite(value) ? value : 0.0);
  return text;
}

}  // namespace hardcopy
