// The hardcopy job: start, the output device (screen preview, port or file),
// the loop over the selected drawings with each format's plot window, the
// per-drawing output file and the return to the master menu.  Rests on the
// project file records, the options file, the plot engine's state in the
// chain block and the channel services of the machine layer.
#include <cmath>
#include <string>

#include "common/options_file.h"
#include "common/prompts.h"
#include "hardcopy/hardcopy.h"
#include "menu/chain_block.h"
#include "plot/plot.h"
#include "project/project_file.h"

namespace hardcopy {
namespace {

constexpr std::string_view kLoadingText = " ONE MOMENT PLEASE - * LOADING * ";
// The preview never calls SetFormatWindow, so its drawings keep this window. Format jobs replace
// it before their first drawing, and HardcopyMain puts it back after the loop.
constexpr plot::PlotWindow kStartWindow{50, 10, 840, 844};

struct FormatWindow {
  plot::PlotWindow window;
  int scale;
  int offset_x;
  int offset_y;
};

// Works from job.options, so the options record must be read first. Without it, each curve would
// fall back to pen 1.
void BuildJobTables(HardcopyJob& job) {
  // Entry i holds the single bit i, from 1 at index 0 to 128 at index 7.
  for (int i = 0; i < 8; ++i) job.bit_mask[static_cast<size_t>(i)] = 1 << i;
  // Pen and line type of curve slot n at index n; index 0 is the pen of the
  // grid, frame and texts.
  job.pens[0] = 1;
  // The options arrays count from 0 and the job tables from 1, hence i - 1: slot 1 takes
  // CurvePen[0], slot 10 CurvePen[9]. A pen of 0 or less becomes pen 1, the pen already used for
  // the grid and texts.
  for (int i = 1; i <= 10; ++i) {
    const int pen = job.options.CurvePen[i - 1];
    job.pens[static_cast<size_t>(i)] = pen > 0 ? pen : 1;
    job.line_types[static_cast<size_t>(i)] = {job.options.CurveLineType[i - 1], 0, 0};
  }
  for (auto& row : job.page_strip) row.fill(0);
  for (auto& row : job.curve_strip) row.fill(0);
}

void ShowLoadingMessage() {
  UtilResetScreenColours();
  // The rule has the length of the text, 33 characters. With the corner or side characters all
  // three lines are 35 long, so UtilPrintCentred starts each at column 24 and the box edges line
  // up.
  const std::string line(kLoadingText.size(), '\xC4');
  UtilPrintCentred(common::kNoticeColour, 9, "\xDA" + line + "\xBF");
  UtilPrintCentred(common::kNoticeColour, 10, "\xB3" + std::string(kLoadingText) + "\xB3");
  UtilPrintCentred(common::kNoticeColour, 11, "\xC0" + line + "\xD9");
}

// Sheet sizes and offsets in plotter units; the values of a damaged options
// file are held within the plot window's 16-bit range.
int16_t Round(double value) {
  // Written as a negated comparison because a NaN fails every comparison; value <= -32768.0 would
  // let it through to the cast.
  if (!(value > -32768.0)) return -32768;  // also NaN
  // The upper limit is applied before the cast, since converting a double outside the range of
  // int16_t is undefined. Halves go to the even neighbour in the default rounding mode: 9699.5
  // gives 9700, but 2212.5 gives 2212.
  return static_cast<int16_t>(std::nearbyint(std::min(value, 32767.0)));
}

// Takes the drawing's axis ranges and grid settings into the plot engine; a
// limit of 0 takes the default, and a damaged drawing is drawn on the default
// axes rather than scaled with values that break the mapping.
void TakeDrawingRanges() {
  menu::ChainBlock& chain = menu::Chain();
  // Defaults are filled into a copy, so DrawingBuffer keeps the values as read from the project
  // file.
  project::DrawingRecord checked = chain.DrawingBuffer;
  if (checked.MinCurrent == 0) checked.MinCurrent = plot::kDefaultMinCurrent;
  if (checked.MaxCurrent == 0) checked.MaxCurrent = plot::kDefaultMaxCurrent;
  if (checked.MinTime == 0) checked.MinTime = plot::kDefaultMinTime;
  if (checked.MaxTime == 0) checked.MaxTime = plot::kDefaultMaxTime;
  plot::TakeDrawingAxes(checked);
  plot::PlotState& state = chain.Plot;
  const HardcopyJob& job = Job();
  // Preprinted plotter sheets have fixed axes, so these limits replace the drawing's own and must
  // follow TakeDrawingAxes. The preview is unaffected, because job.format is still 0 there. The
  // 0.5 is also what PlotCornerBox restores after drawing its box at 0.1.
  if ((job.format == kFormatHpgl || job.format == kFormatDmpl) && job.options.PlotLayout == 1) {
    state.Axis = {0.5f, 10000.0f, 0.01f, 1000.0f};
  }
  // Must stay last, once the limits have their final values from either source.
  plot::ComputeAxisScales();
}

bool ReadDrawing(const machine::RecordFile& file, int n) {
  uint8_t bytes[project::kProjectRecordLength];
  // Drawings start after the first four records, so drawing 1 is record 5. The result goes into
  // the shared DrawingBuffer, which holds one drawing at a time; each read replaces the one
  // before.
  machine::ReadRecord(file, n + 4, bytes);
  menu::Chain().DrawingBuffer = project::DecodeDrawingRecord(bytes);
  return true;
}

bool Selected(const common::OptionsRecord& options, int n) {
  // The number of drawings comes from the length of the project file and may exceed the selection
  // table. Drawings past its end count as not selected instead of being read from beyond the
  // array.
  return n >= 1 && n <= common::kOptionsDrawings && options.DrawingSelection[n - 1] == 1;
}

void ShowPreview(const machine::RecordFile& file, int drawings) {
  menu::Chain().Toolkit.ScreenMode = plot::kGraphicsScreenMode;
  plot::EnterGraphicsMode();
  for (int n = 1; n <= drawings; ++n) {
    if (!Selected(Job().options, n)) continue;
    ReadDrawing(file, n);
    TakeDrawingRanges();
    DrawDrawingOnScreen();
    const project::DrawingRecord& drawing = menu::Chain().DrawingBuffer;
    // Exactly 13 characters are copied, so the title field needs no terminating zero. With the
    // 9-character caption the text ends at column 22, well clear of the voltage at 64.
    plot::PrintAtCell(15, 28, 1, "DRAWING: " + std::string(drawing.DrawingTitle, 13));
    plot::PrintAtCell(15, 28, 64, "VOLTAGE: " + NumberText(drawing.DrawingVoltage));
    plot::PrintAtCell(7, 29, 14, "PRESS ANY KEY TO CONTINUE OR PRESS ESC TO ABORT:");
    // Escape only leaves the preview; RunStatus is not touched. Extended keys have codes from 256
    // up and cannot be taken for 27.
    if (static_cast<int>(WaitKeyCode()) == 27) break;
  }
  plot::LeaveGraphicsMode();
}

// Opens the port of the options record; false when the printer is not ready
// and the user gives up with Escape.
bool OpenOutputPort() {
  HardcopyJob& job = Job();
  const int port = job.options.OutputPort;
  // Only ports 1 to 3 are asked whether they are ready. From 4 up OutputDeviceName gives a COM
  // device, which is opened without this test.
  if (port >= 1 && port <= 3 && !machine::PrinterPortReady(port)) {
    UtilResetScreenColours();
    UtilPrintCentred(common::kTitleColour, 10, "YOUR PRINTER IS NOT READY.  CORRECT THE ERROR AND");
    UtilPrintCentred(common::kTitleColour, 12, "PRESS ANY KEY TO CONTINUE OR PRESS ESC TO ABORT: ");
    if (static_cast<int>(WaitKeyCode()) == 27) return false;
  }
  // One channel serves all selected drawings of the run. It is closed by HardcopyMain, not after
  // each drawing as an output file is.
  job.channel19 = machine::OpenChannel(OutputDeviceName(job.options));
  job.channel_open = true;
  return true;
}

void RunFormatJob(const std::string& file_name) {
  switch (Job().format) {
    case kFormatLaserJet: PrintLaserJetRaster(); break;
    // The argument is 1 for the 9-pin and 2 for the 24-pin format, not a number of pins.
    case kFormatEpson9: PrintEpsonScreenDump(1); break;
    case kFormatEpson24: PrintEpsonScreenDump(2); break;
    case kFormatIbm: PrintIbmScreenDump(); break;
    case kFormatHpgl: PlotHpglDrawing(); break;
    case kFormatDmpl: PlotDmplDrawing(); break;
    case kFormatDxf: WriteDxfDrawing(); break;
    case kFormatPcx: WritePcxDrawing(file_name); break;
    case kFormatEps: WriteEpsDrawing(); break;
    default: break;
  }
}

void CloseChannel19() {
  HardcopyJob& job = Job();
  // The flag makes the call harmless when nothing is open: after a PCX drawing, after Escape at
  // the printer message, or when no drawing was selected.
  if (!job.channel_open) return;
  job.channel_open = false;
  machine::CloseChannel(job.channel19);
}

}  // namespace

std::string_view FormatExtension(int format) {
  // The order must follow the format numbers 1 to 9, as the format less 1 is the index. Any other
  // format yields an empty extension.
  static constexpr std::string_view kExtensions[] = {".HPJ", ".EP9", ".E24", ".IBM", ".HPP",
                                                     ".HIP", ".DXF", ".PCX", ".EPS"};
  if (format < 1 || format > 9) return "";
  return kExtensions[format - 1];
}

std::string DrawingOutputFileName(std::string_view base, int drawing, int format) {
  // Both cases keep six characters of the name itself, so that a drawing number of one or two
  // digits still fits the eight characters of a DOS file name. Base "C:TRANSFORMER", drawing 12
  // and DXF give "C:TRANSF12.DXF".
  const size_t keep = base.size() >= 2 && base[1] == ':' ? 8 : 6;
  return std::string(base.substr(0, keep)) + IntText(drawing) + std::string(FormatExtension(format));
}

std::string OutputDeviceName(const common::OptionsRecord& options) {
  const int port = options.OutputPort;
  // Ports 1 to 3 are LPT1 to LPT3, and anything below 1 is taken as LPT1.
  if (port <= 3) return "LPT" + IntText(port < 1 ? 1 : port) + ":BIN";
  const char parity = options.SerialParity[0] == ' ' || options.SerialParity[0] == '\0' ? 'E'
                                                                                        : options.SerialParity[0];
  // Serial ports count on from 4: port 4 is COM1, port 5 COM2. With 9600 baud, a blank parity, 8
  // data bits and 1 stop bit, port 4 reads "COM1:9600,E,8,1,CS65000,DS".
  return "COM" + IntText(port - 3) + ":" + IntText(options.SerialBaud) + "," + std::string(1, parity) + "," +
         IntText(options.SerialDataBits) + "," + IntText(options.SerialStopBits) + ",CS65000,DS";
}

void OpenDrawingOutputFile(std::string_view base, int drawing) {
  HardcopyJob& job = Job();
  // WritePcxDrawing is handed the file name instead of using channel 19, so the channel stays
  // closed for this format.
  if (job.format == kFormatPcx) return;
  job.channel19 = machine::OpenChannel(DrawingOutputFileName(base, drawing, job.format));
  job.channel_open = true;
}

void SetFormatWindow(int format) {
  HardcopyJob& job = Job();
  common::OptionsRecord& options = job.options;
  // The preprinted form dictates the sheet size, so the sizes in job.options are overwritten
  // before the plotter cases below compute with them.
  if (options.PlotLayout == 1) {
    if (format == kFormatHpgl) options.SheetWidth = 9.5f;
    if (format == kFormatDmpl) options.SheetWidth = 9.55f;
    if (format == kFormatHpgl || format == kFormatDmpl) options.SheetHeight = 11.0625f;
  }
  // These values also stand for a format outside 1 to 9.
  FormatWindow w{{50, 10, 840, 844}, 1, 0, 0};
  switch (format) {
    case kFormatLaserJet: w = {{50, 0, 1199, 1050}, 1, 0, 0}; break;
    case kFormatEpson9:
    case kFormatEpson24:
    case kFormatPcx: w = {{50, 25, 851, 845}, 1, 0, 0}; break;
    case kFormatIbm: w = {{50, 10, 840, 844}, 1, 0, 0}; break;
    case kFormatHpgl:
      // The preprinted size gives 11.0625 * 1021 = 11294.8, rounded to 11295, and 9.5 * 1021 =
      // 9699.5, rounded to 9700.
      w = {{0, 0, Round(options.SheetHeight * 1021.0),
            Round(options.SheetWidth * 1021.0)},
           5, Round(options.PlotOffsetX * 1021.0), Round(options.PlotOffsetY * 1021.0)};
      break;
    case kFormatDmpl:
      // The lower limits keep a small, zero or damaged sheet size from collapsing the window. A
      // height of 8 gives 1600 and is raised to 2100; a NaN, which Round turns into -32768, ends
      // there too.
      w = {{0, 0, std::max<int16_t>(Round(options.SheetHeight * 200.0), 2100),
            std::max<int16_t>(Round(options.SheetWidth * 200.0), 1600)},
           3, Round(options.PlotOffsetX * 200.0), Round(options.PlotOffsetY * 200.0)};
      break;
    case kFormatDxf:
    case kFormatEps: w = {{50, 0, 1199, 1050}, 1, 200, 200}; break;
    default: break;
  }
  // The window goes to the chain block, where the plotter code reads it through Window(); scale
  // and offsets stay in the job, where PlotterX and PlotterY add the offsets.
  menu::Chain().Plot.Window = w.window;
  job.scale = w.scale;
  job.page_offset_x = w.offset_x;
  job.page_offset_y = w.offset_y;
}

void RunDrawingLoop() {
  HardcopyJob& job = Job();
  menu::ChainBlock& chain = menu::Chain();
  UtilResetScreenColours();
  const machine::RecordFile& file = job.project_file;
  const int drawings = project::DrawingCount(machine::FileLength(file));
  int selected = 0;
  // Counted before any device is opened, so an empty selection ends with a message and no output.
  // The total also decides below whether another sheet is to follow.
  for (int n = 1; n <= drawings; ++n) selected += Selected(job.options, n) ? 1 : 0;
  // Set ahead of the branches because HardcopyMain looks at it afterwards to decide about closing
  // the port.
  job.destination = job.options.OutputDestination;
  if (selected == 0) {
    UtilPrintCentred(common::kNoticeColour, 12, "NO DRAWINGS SELECTED TO PLOT.  PRESS ANY KEY: ");
    WaitKeyCode();
  } else if (job.destination == 1) {
    ShowPreview(file, drawings);
  } else if (job.destination != 2 || OpenOutputPort()) {
    std::string base;
    if (job.destination == 3) {
      // The name field has a fixed length, hence the explicit size and the trimming. A blank field
      // falls back to the name of the project file.
      base = TrimString(std::string(job.options.OutputFileName, sizeof job.options.OutputFileName));
      if (base.empty()) base = chain.ProjectFileName.str();
    }
    job.format = job.options.PlotFormat;
    chain.Plot.HostNumber = 4;
    SetFormatWindow(job.format);
    int completed = 0;
    int plotted = 0;
    for (int n = 1; n <= drawings; ++n) {
      if (Selected(job.options, n)) {
        ReadDrawing(file, n);
        TakeDrawingRanges();
        if (job.format != kFormatPcx) {
          UtilResetScreenColours();
          UtilPrintCentred(common::kNoticeColour, 6, IntText(selected) + " DRAWING(S) SELECTED OUT OF " + IntText(drawings));
          UtilPrintCentred(common::kNoticeColour, 8, IntText(completed) + " DRAWING(S) COMPLETED");
        }
        // Repeated for each drawing before its job runs, since ShortenAroundCornerBox and
        // PlotCornerBox work from the legend values in the job record.
        PrepareCornerBox();
        std::string file_name;
        if (job.destination == 3) {
          file_name = DrawingOutputFileName(base, n, job.format);
          OpenDrawingOutputFile(base, n);
        }
        RunFormatJob(file_name);
        // Each drawing has a file of its own, while a port stays open for the next one.
        if (job.destination == 3) CloseChannel19();
        ++plotted;
        // plotted already includes the sheet just done, so the request comes only between sheets:
        // with three drawings selected it appears after the first and second, not after the third.
        if ((job.format == kFormatHpgl || job.format == kFormatDmpl) && job.destination == 2 &&
            plotted < selected) {
          UtilPrintCentred(common::kNoticeColour, 25, "PLEASE MOUNT NEW SHEET ON PLOTTER. PRESS ANY KEY WHEN READY: ");
          if (static_cast<int>(WaitKeyCode()) == 27) chain.RunStatus = kDrawingAbandoned;
          UtilPrintAtColour(common::kNormalColour, 25, 1, std::string(78, ' '));
        }
        ++completed;
      }
      // Only -999 ends the loop. The -99 that ComposeSlotLoop sets on Escape drops the rest of one
      // drawing, and the next selected one follows.
      if (chain.RunStatus == kRunAbandoned) break;
    }
  }
}

void HardcopyMain() {
  HardcopyJob& job = Job();
  menu::ChainBlock& chain = menu::Chain();
  // Mode 0 returns only with a file that was found; otherwise the user is asked again until Escape
  // ends the program. The open below can therefore count on an existing name.
  const std::string project = LocateMissingFileByMode(chain.ProjectPath.str() + ".KPJ", 0);
  job.project_file = machine::OpenRecordFile(project, project::kProjectRecordLength);
  uint8_t bytes[project::kProjectRecordLength];
  machine::ReadRecord(job.project_file, 1, bytes);
  const project::GeneralProjectRecord general = project::DecodeGeneralProjectRecord(bytes);
  job.project_name = TrimString(std::string(general.ProjectName, sizeof general.ProjectName));
  ShowLoadingMessage();
  common::ReadOptionsRecord(job.options);
  // Needs the options read on the line above.
  BuildJobTables(job);
  chain.Plot.DisplayOption = job.options.DisplayOption265;
  chain.Plot.Window = kStartWindow;
  // Taken after the assignment, so the window restored after the loop is kStartWindow, not the one
  // found at entry.
  const plot::PlotWindow saved = chain.Plot.Window;
  RunDrawingLoop();
  chain.Plot.Window = saved;
  machine::CloseRecordFile(job.project_file);
  // Output files were closed drawing by drawing; only the port can still be open here.
  if (job.destination == 2) CloseChannel19();
  UtilResetScreenColours();
  // Makes the next UtilPrintAtColour, the loading text below, hide the cursor and clear the
  // request.
  chain.Toolkit.HideCursorOnce = -1;
  UtilPrintCentred(common::kNoticeColour, 10, kLoadingText);
  const std::string menu_program = LocateMissingFileByMode("KESTRA1.EXE", 0);
  machine::HandOverTo(menu_program);
}

}  // namespace hardcopy
