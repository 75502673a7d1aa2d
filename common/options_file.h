// The options file "KESTRA.OPT" in the current directory: one 667-byte
// OptionsRecord, read (created with defaults when missing, rebuilt when of
// another length) and written by every program that keeps settings.
#pragma once

#include "common/options_record.h"

namespace common {

inline constexpr const char* kOptionsFileName = "KESTRA.OPT";

// Fills `options` from the options file, creating or rebuilding it with the
// defaults when needed; OutputFileName always takes the chain block's
// ProjectFileName.  File errors raise the run-time error screen.
void ReadOptionsRecord(OptionsRecord& options);
// Stores `options` unchanged as record 1 of the options file.
void WriteOptionsRecord(const OptionsRecord& options);

}  // namespace common
