// The output options sub-screen of the print and plot selection: the output
// destination, file name, port, hardcopy format, the serial settings and the
// sheet layout of the options record, each group reached by its key letter.
//
// Rests on the screen toolkit (forms, field editor) and the shared dialogs.
#pragma once

#include <string_view>

#include "common/options_record.h"

namespace menu {

constexpr int kOutputOptionsForm = 50;

// Parity letters a serial line takes: none, even, odd, space, mark.
inline constexpr std::string_view kParityLetters = "NEOSM";

// Shows the sub-screen on `options` and lets the user change its groups by
// their letters ("O" destination, "N" file name, "P" port, "E" equipment,
// i.e. the hardcopy format, "B" baud rate and serial settings, "D" plot
// dimensions and offsets, "S" sheet layout) until Esc.
void SelectOutputOptions(common::OptionsRecord& options);

}  // namespace menu
