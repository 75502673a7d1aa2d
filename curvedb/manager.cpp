// The curve database manager's main procedure: opens the project's default
// curve database (creating it on request), runs the device list and
// dispatches its function keys, shows a device's curve on the graph, edits
// the graph settings, switches databases, and on leaving saves the index,
// the help file and the options and hands control back to the master menu.
// Rests on the manager modules (manager.h), the project file, the options
// file, the plot engine and the toolkit.
#include <array>

#include "common/chooser.h"
#include "common/field_editor.h"
#include "common/forms.h"
#include "common/keys.h"
#include "common/options_file.h"
#include "common/prompts.h"
#include "curvedb/manager.h"
#include "machine/machine.h"
#include "menu/chain_block.h"
#include "plot/plot.h"
#include "project/project_file.h"

namespace curvedb {
namespace {

constexpr int kListForm = 3;
constexpr int kGraphForm = 45;
constexpr int kProgramNumber = 5;
constexpr const char* kLoading = " ONE MOMENT PLEASE - * LOADING * ";

// Reads record 1 of the project file; `name` gets its default database (and
// the first database found when it is blank, written back).  False when no
// database name can be had (the message screen has been shown).
bool ProjectDatabaseName(std::string& name) {
  menu::ChainBlock& chain = menu::Chain();
  const std::string path = common::LocateMissingFile(chain.ProjectPath.str() + ".KPJ", 0);
  machine::RecordFile file = machine::OpenRecordFile(path, project::kProjectRecordLength);
  std::array<uint8_t, project::kProjectRecordLength> bytes{};
  machine::ReadRecord(file, 1, bytes);
  project::GeneralProjectRecord general = project::DecodeGeneralProjectRecord(bytes);
  name = common::TrimmedText(std::string_view(general.DefaultCurveDatabase, sizeof general.DefaultCurveDatabase));
  if (name.empty()) {
    std::array<std::string, 4> directories;
    name = FindFilesInSearchDirectories("CRV", directories);
    if (name.empty()) {
      common::ResetScreenColours();
      common::PrintCentred(common::kInfoColour, 9, "KESTRA CANNOT FIND ANY CURVE DATABASE FILES ON:");
      for (int i = 0; i < 4; ++i) common::PrintCentred(common::kTitleColour, 11 + i, directories[static_cast<size_t>(i)]);
      common::PrintCentred(common::kInfoColour, 16, "KESTRA WILL EXIT SO YOU CAN COPY THE DESIRED CURVE");
      common::PrintCentred(common::kInfoColour, 17, "DATABASE FILES INTO ONE OF THE ABOVE SUBDIRECTORIES.");
      common::PrintCentred(common::kHighlightColour, 18, "PRESS ANY KEY TO EXIT KESTRA: ");
      common::GetKey();
      machine::CloseRecordFile(file);
      Manager().no_database_found = true;
      return false;
    }
    const std::string padded = common::PadToWidth(name, sizeof general.DefaultCurveDatabase);
    std::copy(padded.begin(), padded.end(), general.DefaultCurveDatabase);
    project::EncodeGeneralProjectRecord(general, bytes);
    machine::WriteRecord(file, 1, bytes);
  }
  machine::CloseRecordFile(file);
  return true;
}

// A new database is created in the current directory, where the editor, the
// plot engine and the reports look for a slot's database first (they take
// the bare name "NAME.CRV").
std::string NewDatabasePath(std::string_view name) { return std::string(name) + ".CRV"; }

// Finds (or, after asking, creates) the database; false when the user declined.
bool FindOrCreateDatabase(const std::string& name) {
  ManagerState& m = Manager();
  std::string path = LocateDatabaseFile(name);
  if (path.empty()) {
    if (!AskOnMessageRow(common::kTitleColour, "DATABASE '" + name + "' DOES NOT EXIST.  CREATE IT? (Y/N) ")) return false;
    path = NewDatabasePath(name);
    if (!CreateDatabaseFile(name, path)) return false;
  }
  m.CurrentDatabaseName = name;
  m.database_path = path;
  return true;
}

// The options record's graph fields into the plot engine's state.
void ApplyGraphOptions(const common::OptionsRecord& options) {
  plot::PlotState& p = menu::Chain().Plot;
  p.GridDensity = options.GridDivisions;
  p.GridLineStyle = options.GridLineType;
  p.CurrentMultiplier = options.AmpereScaleFactor;
  p.Axis = {options.AxisMinCurrent, options.AxisMaxCurrent, options.AxisMinTime, options.AxisMaxTime};
  p.DisplayOption = options.DisplayOption265;
}

// The list screen is always drawn whole: the exit code that the last form
// left in ScreenAction must not turn this into a partial redraw.
void ShowListScreen() {
  menu::Chain().ScreenAction = 0;
  common::LoadForm(kListForm);
  common::ShowTitleBanner();
  ShowDatabaseHeading();
  common::OptionsRecord options{};
  common::ReadOptionsRecord(options);
  ApplyGraphOptions(options);
}

// The graph settings of the options record on form 45; F3 accepts them when
// they pass the checks, Esc leaves them as they were.
void ConfigureGraph() {
  menu::ChainBlock& chain = menu::Chain();
  common::ToolkitState& t = chain.Toolkit;
  common::OptionsRecord options{};
  common::ReadOptionsRecord(options);
  common::LoadForm(kGraphForm);
  common::ShowTitleBanner();
  int16_t* integers[3] = {&options.GridDivisions, &options.GridLineType, &options.AmpereScaleFactor};
  float* reals[4] = {&options.AxisMinCurrent, &options.AxisMaxCurrent, &options.AxisMinTime, &options.AxisMaxTime};
  for (int f = 1; f <= 3; ++f) common::ShowFieldValue(f, common::FieldNumberText(f, *integers[f - 1]));
  for (int f = 4; f <= 7; ++f) common::ShowFieldValue(f, common::FieldNumberText(f, *reals[f - 4]));
  t.CurrentField = 1;
  for (;;) {
    const int field = std::clamp<int>(t.CurrentField, 1, 7);
    if (field <= 3) *integers[field - 1] = static_cast<int16_t>(common::EditIntegerField(field, *integers[field - 1]));
    else *reals[field - 4] = common::EditSingleField(field, *reals[field - 4]);
    const int action = chain.ScreenAction;
    if (action == common::kExitF3) {
      const int scale = options.AmpereScaleFactor;
      if (scale != 1 && scale != 10 && scale != 100) {
        ShowMessageAndWait(common::kTitleColour, "AMPERE SCALE FACTOR MUST BE 1, 10, OR 100.  PRESS ANY KEY: ");
        t.CurrentField = 3;
        continue;
      }
      if (!(options.AxisMaxCurrent > 2 * options.AxisMinCurrent) || !(options.AxisMinCurrent > 0)) {
        ShowMessageAndWait(common::kTitleColour, "MAX AMP VALUE MUST BE GREATER THAN 2X MIN AMP VALUE.  PRESS ANY KEY: ");
        t.CurrentField = 5;
        continue;
      }
      if (!(options.AxisMaxTime > 2 * options.AxisMinTime) || !(options.AxisMinTime > 0)) {
        ShowMessageAndWait(common::kTitleColour, "MAX TIME VALUE MUST BE GREATER THAN 2X MIN TIME VALUE.  PRESS ANY KEY: ");
        t.CurrentField = 7;
        continue;
      }
      common::WriteOptionsRecord(options);
      ApplyGraphOptions(options);
      return;
    }
    if (action != common::kExitMove) return;
    common::WrapFieldNumber();
  }
}

// The plot engine's working settings for a device shown alone: those the
// device would get on a new slot of a drawing.
void SetWorkingSettings(const DeviceRecord& record) {
  project::DeviceSlot slot{};
  slot.DeviceType = record.DeviceType;
  plot::ApplyDeviceTypeDefaults(slot, record);
  plot::PlotState& p = menu::Chain().Plot;
  std::copy(std::begin(slot.SettingValues), std::end(slot.SettingValues), p.S);
  std::copy(std::begin(slot.OptionValues), std::end(slot.OptionValues), p.O);
}

void PlotHighlightedDevice(const DeviceRecord& record) {
  menu::ChainBlock& chain = menu::Chain();
  plot::PlotState& p = chain.Plot;
  p.Window = {50, 10, 840, 844};
  std::array<uint8_t, kCurveRecordLength> bytes{};
  EncodeDeviceRecord(record, bytes);
  std::copy(bytes.begin(), bytes.end(), p.DeviceBuffer);
  SetWorkingSettings(record);
  plot::ComputeAxisScales();
  plot::ClearPlot(1);
  plot::DrawLogLogGrid(1);
  plot::SetPlotViewport();
  plot::PlotDevice(-1, chain.ForegroundColours[1] != 0 ? 14 : 15, nullptr);
  plot::ResetPlotViewport();
  plot::PrintAtCell(15, 29, 1, "F7-ADJUST DEVICE, F8-CONFIGURE, ANY OTHER KEY TO EXIT");
}

// F7 on the graph: the record's rating and voltage on a line of the graph
// screen, then the curve drawn again.
void AdjustDeviceOnGraph(DeviceRecord& record);

bool SameBytes(const DeviceRecord& a, const DeviceRecord& b) {
  std::array<uint8_t, kCurveRecordLength> first{}, second{};
  EncodeDeviceRecord(a, first);
  EncodeDeviceRecord(b, second);
  return first == second;
}

void DisplayDeviceCurve() {
  ManagerState& m = Manager();
  menu::ChainBlock& chain = menu::Chain();
  const int record_number = m.database.index.entry[HighlightedPosition()];
  DeviceRecord record = ReadDevice(m.database, record_number);
  plot::SelectVgaGraphicsMode();
  plot::EnterGraphicsMode();
  for (;;) {
    PlotHighlightedDevice(record);
    const int key = common::GetKey();
    if (key == common::kKeyF1 + 6) {
      const DeviceRecord before = record;
      AdjustDeviceOnGraph(record);
      if (SameBytes(before, record)) continue;
      plot::LeaveGraphicsMode();
      if (!SaveDeviceRecord(record_number, record)) record = before;
      plot::SelectVgaGraphicsMode();
      plot::EnterGraphicsMode();
    } else if (key == common::kKeyF1 + 7) {
      plot::LeaveGraphicsMode();
      ConfigureGraph();
      plot::SelectVgaGraphicsMode();
      plot::EnterGraphicsMode();
    } else {
      break;
    }
  }
  plot::LeaveGraphicsMode();
  chain.Toolkit.ScreenMode = 0;
}

void AdjustDeviceOnGraph(DeviceRecord& record) {
  // The rated types adjust their rating, the others their voltage; the
  // field is edited on the text screen and the graph drawn again.
  plot::LeaveGraphicsMode();
  common::ResetScreenColours();
  const bool rated = record.DeviceType >= kFuse && record.DeviceType <= kElectronicBreaker;
  common::PrintAtColour(common::kInfoColour, 10, 10, rated ? "DEVICE RATING (AMPERES): " : "DEVICE VOLTAGE (VOLTS): ");
  common::PrintAtColour(common::kHighlightColour, 12, 10, "ENTER A NEW VALUE, Esc TO KEEP THE OLD ONE");
  std::string text;
  for (;;) {
    common::PrintAtColour(common::kNormalColour, 10, 35, common::PadToWidth(text, 10));
    machine::Locate(10, 35 + static_cast<int>(text.size()));
    const int key = common::GetKey();
    if (key == common::kKeyEsc) { text.clear(); break; }
    if (key == common::kKeyEnter) {
      // The rating is a 16-bit cell: a larger one is refused, as the edit
      // form refuses it, and the user types again.
      if (!rated || common::BasicVal(text) <= 32767) break;
      common::ShowInputError("INPUT OF " + text + " IS HIGH! VALID RANGE IS 0 TO 32767");
      text.clear();
      continue;
    }
    if (key == common::kKeyBackspace && !text.empty()) text.pop_back();
    else if (((key >= '0' && key <= '9') || key == '.') && text.size() < 10) text += static_cast<char>(key);
    else common::Beep();
  }
  if (!text.empty()) {
    const double value = common::BasicVal(text);
    if (rated) record.Rating = static_cast<int16_t>(value);
    else if (value > 0) record.Voltage = static_cast<float>(value);
  }
  plot::SelectVgaGraphicsMode();
  plot::EnterGraphicsMode();
}

// False when neither the chosen database nor the one open before can be
// opened (the manager then leaves).
bool SwitchDatabase() {
  LeaveOpenDatabase();
  const std::string chosen = common::ChooseCurveDatabaseFile("CURVE DATABASE:", "CRV", "VANTOMNF.HLP");
  const bool keep_cursor = menu::Chain().Toolkit.KeyCode == 1;
  ManagerState& m = Manager();
  const std::string previous_name = m.CurrentDatabaseName, previous_path = m.database_path;
  const bool switched = !chosen.empty();
  if (switched) {
    const std::string path = LocateDatabaseFile(chosen);
    if (!path.empty()) {
      m.CurrentDatabaseName = chosen;
      m.database_path = path;
    }
  }
  if (!keep_cursor) {
    m.CursorRow = 1;
    m.TopEntry = 1;
  }
  if (OpenCurrentDatabase()) return true;
  // A database that cannot be opened: back to the one open before.
  m.CurrentDatabaseName = previous_name;
  m.database_path = previous_path;
  m.CursorRow = 1;
  m.TopEntry = 1;
  return switched && OpenCurrentDatabase();
}

}  // namespace

ManagerState& Manager() {
  static ManagerState state;
  return state;
}

void RunCurveDatabaseManager() {
  ManagerState& m = Manager();
  menu::ChainBlock& chain = menu::Chain();
  std::string name;
  if (!ProjectDatabaseName(name)) return;
  if (!FindOrCreateDatabase(name)) return;
  m.CursorRow = 1;
  m.TopEntry = 1;
  if (!OpenCurrentDatabase()) return;
  common::InstallFileChooser(common::ChooseFileForField);
  for (;;) {
    ShowListScreen();
    std::optional<std::string> model;
    chain.Toolkit.KeyCode = 0;
    while (chain.Toolkit.KeyCode == 0) model = BrowseCurveList();
    const int code = chain.Toolkit.KeyCode;
    if (code == 1 && !model) break;
    switch (code) {
      case 1: EditCurveDevice(HighlightedPosition()); break;
      case 8: DisplayDeviceCurve(); break;
      case 9: NewDeviceSearch(); break;
      case 10: SearchAgain(); break;
      case 11:
        if (AddCurveDevice()) EditCurveDevice(HighlightedPosition());
        break;
      case 12: CopyCurveDevices(); break;
      case 13: DeleteCurveDevice(); break;
      case 14: ConfigureGraph(); break;
      case 15:
        if (!SwitchDatabase()) return;  // nothing open is left to leave
        break;
      default: break;
    }
  }
  // The database's own files are settled first, whatever the options file meets.
  LeaveOpenDatabase();
  common::OptionsRecord options{};
  common::ReadOptionsRecord(options);
  common::WriteOptionsRecord(options);
}

void StartCurveDatabaseProgram() {
  menu::CheckLaunched();
  menu::ChainBlock& chain = menu::Chain();
  chain.Plot.HostNumber = kProgramNumber;
  RunCurveDatabaseManager();
  // Without any curve database the suite ends, as its message screen said.
  if (Manager().no_database_found) machine::EndProgram(0);
  common::ResetScreenColours();
  common::PrintCentred(common::kNoticeColour, 10, kLoading);
  const std::string program = common::LocateMissingFile(
      std::string(chain.ProgramDrive.view().substr(0, 1)) + ":" + chain.ProgramDirectory.str() + "KESTRA1.EXE", 0);
  machine::HandOverTo(program);
}

}  // namespace curvedb
