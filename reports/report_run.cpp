// The report run: loads the project's first record and the options, checks
// disk space or the printer, opens the output as file 19, runs the selected
// reports in their fixed order, shows a screen report in the viewer, and
// hands control to the hardcopy program, the editor or the master menu.
#include "reports/report_run.h"

#include <array>
#include <cctype>

#include "common/disk_services.h"
#include "common/keys.h"
#include "common/options_file.h"
#include "common/prompts.h"
#include "machine/machine.h"
#include "menu/chain_block.h"
#include "project/project_file.h"
#include "reports/report_output.h"
#include "reports/report_viewer.h"
#include "reports/reports.h"

namespace reports {
namespace {

// The screen report is created under this name and later opened by the viewer under the same name,
// so both uses must go through this constant.
constexpr const char* kScreenReportFile = "KESTRA.RPT";

void ClearMessageRows() {
  common::PrintAtColour(common::kNormalColour, 23, 1, std::string(80, ' '));
  common::PrintAtColour(common::kNormalColour, 24, 1, std::string(80, ' '));
}

// False (after the message and a key) when the drive the report file goes
// to lacks the space the selected reports need.
bool EnoughDiskSpace(const common::OptionsRecord& options, const std::string& output_name) {
  const int32_t needed = DiskSpaceEstimate(options);
  // An exact fit passes. The drive comes from the output's name: "D:PLANT.RPT" has drive 4
  // checked, a name without a prefix the current drive.
  if (common::GetDiskFreeBytes(OutputDriveNumber(output_name)) >= needed) return true;
  ClearMessageRows();
  common::PrintCentred(common::kTitleColour, 23, "NOT ENOUGH DISK SPACE AVAILABLE TO PRINT THE REPORTS!");
  common::PrintCentred(common::kNormalColour, 24, "APPROXIMATELY" + NumberWithBlank(needed) +
                                  " BYTES ARE NEEDED.  PRESS ANY KEY TO CONTINUE:");
  common::GetKey();
  ClearMessageRows();
  return false;
}

// False when the printer port is not ready and the user chose Esc.
bool PrinterReadyOrIgnored(int port) {
  // The range test stands first, so PrinterNotReady is called for ports 1 to 3 alone and the
  // serial ports, 4 and up, pass unchecked. The state is read once: after the message, any key but
  // Esc lets the run go on without a second look.
  if (port < 1 || port > 3 || common::PrinterNotReady(port) == 0) return true;
  common::ResetScreenColours();
  common::PrintCentred(common::kTitleColour, 10, "YOUR PRINTER IS NOT READY.  CORRECT THE ERROR AND");
  common::PrintCentred(common::kTitleColour, 12, "PRESS ANY KEY TO CONTINUE OR PRESS ESC TO ABORT: ");
  return common::GetKey() != common::kKeyEsc;
}

// A flag counts only when it is exactly 1; any other nonzero value is taken as not selected.
bool Selected(int16_t flag) { return flag == 1; }

void CloseProjectFile() {
  ReportRun& run = Run();
  if (run.project_file.fd >= 0) machine::CloseRecordFile(run.project_file);
}

// The output_open flag lets this be called when nothing is open, and clearing it keeps a second
// call from closing the channel again.
void CloseOutput() {
  ReportRun& run = Run();
  if (!run.output_open) return;
  machine::CloseChannel(run.output);
  run.output_open = false;
}

}  // namespace

int32_t DiskSpaceEstimate(const common::OptionsRecord& o) {
  // The base amount is needed even with no report selected. Cover page and drawing data together
  // give 2000 + 4800 + 721 = 7521 bytes, and all five reports give 39921.
  int32_t bytes = 2000;
  if (Selected(o.CoverPageFlag)) bytes += 4800;
  if (Selected(o.GeneralDataReportFlag)) bytes += 2400;
  if (Selected(o.DrawingDataReportFlag)) bytes += 721;
  if (Selected(o.DeviceSettingsReportFlag)) bytes += 15000;
  if (Selected(o.LibraryReportFlag)) bytes += 15000;
  return bytes;
}

bool AnyReportSelected(const common::OptionsRecord& o) {
  return Selected(o.CoverPageFlag) || Selected(o.GeneralDataReportFlag) || Selected(o.DrawingDataReportFlag) ||
         Selected(o.DeviceSettingsReportFlag) || Selected(o.LibraryReportFlag);
}

std::string ReportOutputName(common::OptionsRecord& options, const std::string& project_file_name) {
  if (options.OutputDestination == 2) {
    // The port number is turned straight into a digit character: 4 + 45 is 49, the character '1',
    // so port 4 is COM1 and port 5 is COM2. One character is made, so the digits end at port 12,
    // COM9.
    if (options.OutputPort >= 4) return "COM" + std::string(1, static_cast<char>(options.OutputPort + 45)) + ":";
    return "LPT" + std::to_string(options.OutputPort) + ":BIN";
  }
  if (options.OutputDestination == 3) {
    if (TrimmedField(options.OutputFileName).empty()) {
      // The project's name is written into the options themselves, not just used for this output,
      // so later reads of the field see it. Padding to the field's size makes the copy cover the
      // old contents.
      const std::string padded = common::PadToWidth(project_file_name, sizeof options.OutputFileName);
      std::copy(padded.begin(), padded.end(), options.OutputFileName);
    }
    return TrimmedField(options.OutputFileName) + ".RPT";
  }
  return kScreenReportFile;
}

int OutputDriveNumber(const std::string& output_name) {
  if (output_name.size() < 2 || output_name[1] != ':') return 0;
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  // "c:plant.RPT" gives 3, while a colon after something other than a letter, as in "1:X", gives
  // 0.
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(output_name[0])));
  return letter >= 'A' && letter <= 'Z' ? letter - 'A' + 1 : 0;
}

// The plot request is tested first and leaves run_status untouched. Otherwise a status of 2 is
// used up, reset to 0, and leads to KESTRA2.EXE; every other value becomes 3 and leads to
// KESTRA1.EXE.
std::string ExitTarget(const common::OptionsRecord& options, int16_t& run_status) {
  if (options.PlotAfterReportsFlag == 1) return "KESTRA4.EXE";
  if (run_status == 2) {
    run_status = 0;
    return "KESTRA2.EXE";
  }
  run_status = 3;
  return "KESTRA1.EXE";
}

void RunReports() {
  ReportRun& run = Run();
  common::OptionsRecord& o = run.options;
  // The test for a positive margin matters: a negative number cast to size_t would ask for an
  // enormous string.
  run.margin = o.LeftMargin > 0 ? std::string(static_cast<size_t>(o.LeftMargin), ' ') : std::string();
  o.FirstPageNumber = static_cast<int16_t>(o.FirstPageNumber - 1);
  run.page_state = 0;
  menu::Chain().Toolkit.KeyCode = 0;
  run.library_database = TrimmedField(o.LibraryReportDatabase);

  // Destinations other than 2 and 3 are taken as the screen.
  int destination = (o.OutputDestination == 2 || o.OutputDestination == 3) ? o.OutputDestination : 1;
  // The name has to be known before the checks below, since the free-space check takes its drive
  // from it. This call may also fill in a blank file name in the options.
  const std::string name = ReportOutputName(o, menu::Chain().ProjectFileName.str());
  // Both checks come before the output is opened, so a refusal leaves no report file created or
  // emptied. A printer needs no disk space and is asked for readiness instead.
  if (destination != 2 && !EnoughDiskSpace(o, name)) return;
  if (destination == 2 && !PrinterReadyOrIgnored(o.OutputPort)) return;
  if (destination == 1) run.margin.clear();

  run.output = machine::OpenChannel(name, machine::ChannelMode::kCreate);
  run.output_open = true;

  int status = 0;
  const std::string& margin = run.margin;
  struct Step {
    int16_t flag;
    int kind;
    void (*report)(int&, std::string_view, int&);
  };
  // The order here is the order of the output. The last two entries share one function, which
  // tells them apart by the kind it receives in its status argument.
  const std::array<Step, 4> steps{{{o.CoverPageFlag, kKindCoverPage, PrintCoverPage},
                                   {o.GeneralDataReportFlag, kKindGeneralData, PrintGeneralDataReport},
                                   {o.DrawingDataReportFlag, kKindDrawingSummary, PrintDrawingReport},
                                   {o.DeviceSettingsReportFlag, kKindDeviceSettings, PrintDrawingReport}}};
  for (const Step& step : steps) {
    if (!Selected(step.flag)) continue;
    // The status works both ways: it carries the report's kind in and comes back as kReportAborted
    // when the user pressed Esc. It must therefore be set anew before each report.
    status = step.kind;
    step.report(destination, margin, status);
    if (status == kReportAborted) {
      CloseProjectFile();
      CloseOutput();
      return;
    }
  }
  // The library report stays outside the table because it takes the model range and database as
  // well, and it sets its own kind in the status.
  if (Selected(o.LibraryReportFlag)) {
    PrintLibraryReport(destination, margin, status, TrimmedField(o.LibraryLowModel),
                       TrimmedField(o.LibraryHighModel), run.library_database);
    if (status == kReportAborted) {
      CloseProjectFile();
      CloseOutput();
      return;
    }
  }
  // With nothing selected the output is still created and closed, but it gets no form feed and the
  // viewer is not started.
  const bool any = AnyReportSelected(o);
  if (any) WriteReportText("\x0C");
  // The file must be closed before the viewer opens it by name, so that everything written is in
  // it.
  CloseOutput();
  if (destination == 1 && any) ViewReportFile(kScreenReportFile, "OUTPUT REPORTS", 0);
}

void ReportProgramMain() {
  menu::ChainBlock& chain = menu::Chain();
  chain.Toolkit.ScreenMode = 0;
  chain.Toolkit.MouseMoveThresholdX = 32;
  chain.Toolkit.MouseMoveThresholdY = 8;
  ReportRun& run = Run();
  const std::string project_name = common::LocateMissingFile(chain.ProjectPath.str() + ".KPJ", 0);
  run.project_file = machine::OpenRecordFile(project_name, project::kProjectRecordLength);
  std::array<uint8_t, project::kProjectRecordLength> record{};
  // Record 1 holds the general project data. It and the options must be loaded before RunReports,
  // which takes its settings and the default curve database from them.
  machine::ReadRecord(run.project_file, 1, record);
  run.general = project::DecodeGeneralProjectRecord(record);
  common::ReadOptionsRecord(run.options);

  RunReports();

  CloseProjectFile();
  common::ResetScreenColours();
  common::PrintCentred(common::kNoticeColour, 10, " ONE MOMENT PLEASE - * LOADING * ");
  // The target is worked out before the hand-over because ExitTarget also updates RunStatus in the
  // chain block, and nothing after HandOverTo runs.
  const std::string target = ExitTarget(run.options, chain.RunStatus);
  machine::HandOverTo(common::LocateMissingFile(target, 0));
}

}  // namespace reports
