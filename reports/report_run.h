// The report program's run: start (project file and options), the reports in
// their fixed order to the screen, a printer port or a file, the disk-space
// estimate, and the hand-over to the next program.
#pragma once

#include <cstdint>
#include <string>

#include "common/options_record.h"

namespace reports {

// Bytes the selected reports are thought to need on disk.
int32_t DiskSpaceEstimate(const common::OptionsRecord& options);
// True when at least one of the five report flags is 1.
bool AnyReportSelected(const common::OptionsRecord& options);
// The output's name for the options' destination, port and file name
// ("KESTRA.RPT", "LPT1:BIN", "COM2:", "PLANT.RPT").  A blank file name is
// first replaced by `project_file_name` in the options.
std::string ReportOutputName(common::OptionsRecord& options, const std::string& project_file_name);
// The drive number (1 = A) of a DOS file name with a drive prefix, else 0
// (the current drive): where the free-space check looks.
int OutputDriveNumber(const std::string& output_name);
// The program the run hands over to, with RunStatus set as the exit rules say.
std::string ExitTarget(const common::OptionsRecord& options, int16_t& run_status);

// Everything between loading and the exit; returns early when there is not
// enough disk space, the printer is not ready and Esc is pressed, or a
// report was aborted with Esc.
void RunReports();

// The whole program after the launch check: never returns.
[[noreturn]] void ReportProgramMain();

}  // namespace reports
