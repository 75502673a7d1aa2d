// The editor's main loop: start-up (project file, options, graphics screen,
// the current drawing), the screen build (drawing form 8, function-key bar,
// graph), the field loop over the drawing fields and the ten slots' curve
// file and model fields, the device pick when a model field was changed, the
// key dispatch of the field editors' exit codes, and the two exits to the
// master menu.  Rests on the screen toolkit, the project and curve database
// files and the plot engine.
#include <algorithm>
#include <array>
#include <string>

#include "common/chooser.h"
#include "common/field_editor.h"
#include "common/forms.h"
#include "common/keys.h"
#include "common/options_file.h"
#include "common/prompts.h"
#include "editor/editor.h"
#include "machine/byte_codec.h"
#include "machine/machine.h"
#include "menu/chain_block.h"

namespace editor {
namespace {

constexpr const char* kMasterMenu = "KESTRA1.EXE";
constexpr const char* kChooserHelpFile = "VANTOMNF.HLP";
// Field 23 is the model field of slot 10 (2 * 10 + 3); the ten slots take two fields each from
// field 4 on.
constexpr int kLastFormField = 23;

// Slots count from 1 and the array from 0. There is no range check, so callers must pass 1 to 10.
// The reference points into the shared drawing buffer: writing through it edits the current
// drawing, and loading another drawing changes what it refers to.
project::DeviceSlot& SlotRecord(int slot) { return menu::Chain().DrawingBuffer.Slot[slot - 1]; }

int SlotColour(int slot) {
  // The table has 11 entries, 0 to 10, and the index comes from the drawing record, so a value
  // outside that range falls back to colour 0 instead of reading past the table.
  const int index = SlotRecord(slot).ColourIndex;
  return State().colours[static_cast<size_t>(index >= 0 && index <= 10 ? index : 0)];
}

// The two fields of a slot, in its curve colour.
void ShowSlotFields(int slot) {
  const common::ToolkitState& t = menu::Chain().Toolkit;
  const project::DeviceSlot& device = SlotRecord(slot);
  // Slot 1 has fields 4 and 5, slot 10 has 22 and 23. The even field is the curve file and the odd
  // one the model; SlotOfField does the reverse, and both must change together.
  const int file_field = 2 * slot + 2;
  const int model_field = file_field + 1;
  // PrintAtCell is given row and column one lower than the form holds, unlike PrintAtColour, which
  // takes them as they stand. Padding to the field width wipes what is left of a longer old text.
  plot::PrintAtCell(SlotColour(slot), t.FieldRowCode[file_field] / 10 - 1, t.FieldColumn[file_field] - 1,
                    common::PadToWidth(Trimmed(device.CurveFileName), t.FieldWidth[file_field]));
  plot::PrintAtCell(SlotColour(slot), t.FieldRowCode[model_field] / 10 - 1, t.FieldColumn[model_field] - 1,
                    common::PadToWidth(Trimmed(device.DeviceId), t.FieldWidth[model_field]));
}

void ShowFormValues() {
  const menu::ChainBlock& chain = menu::Chain();
  const project::DrawingRecord& drawing = chain.DrawingBuffer;
  common::ShowFieldValue(1, common::FieldNumberText(1, chain.Plot.CurrentDrawing));
  common::ShowFieldValue(2, Trimmed(drawing.DrawingTitle));
  common::ShowFieldValue(3, common::FieldNumberText(3, drawing.DrawingVoltage));
  for (int slot = 1; slot <= project::kSlotCount; ++slot) ShowSlotFields(slot);
  ShowDrawingCount();
}

void DrawFunctionKeyBar() {
  common::PrintAtColour(common::kNormalColour, 28, 2, "F2-ONE LINE DIAG   F3-LOCATOR   F4-PRINT/PLOT    F9-ZOOM IN   F6-LABEL CURVE");
  common::PrintAtColour(common::kNormalColour, 29, 2, "F7-ADJUST DEVICE   F8-CONFIGR   F5-ADD DRAWING   SF9-UNZOOM   ESC-EXIT SCREEN");
  // Each entry overprints a key name already in the bar, so its row and column must match the
  // texts above: "F2-ONE LINE DIAG" and three blanks fill 19 cells from column 2, which puts F3 at
  // column 21. The last F9 entry covers the S of SF9 with character 18 hex; its literal is split
  // because F and 9 are hex digits and would otherwise join the escape.
  const struct {
    int row, column;
    const char* name;
  } keys[] = {{28, 2, "F2"}, {28, 21, "F3"}, {28, 34, "F4"}, {28, 51, "F9"}, {28, 64, "F6"},
              {29, 2, "F7"}, {29, 21, "F8"}, {29, 34, "F5"}, {29, 51, "\x18" "F9"}, {29, 64, "ESC"}};
  for (const auto& key : keys) common::PrintAtColour(common::kHighlightColour, key.row, key.column, key.name);
}

// The form must be loaded before the values are shown, because ShowSlotFields takes its positions
// and widths from the toolkit's field tables.
void BuildScreen() {
  menu::ChainBlock& chain = menu::Chain();
  chain.ScreenAction = 1;
  common::LoadForm(kDrawingForm);
  DrawFunctionKeyBar();
  ShowFormValues();
  DrawGraph();
}

// Shows the drawing just loaded: its values, count and graph.
void ShowDrawing() {
  ShowFormValues();
  DrawGraph();
}

void RedrawTags() {
  const project::DrawingRecord& drawing = menu::Chain().DrawingBuffer;
  for (int slot = 1; slot <= project::kSlotCount; ++slot) {
    // A label current of 0 means the slot has no placed label. DrawDeviceTag counts slots from 0,
    // SlotColour from 1.
    if (drawing.Slot[slot - 1].LabelCurrent != 0) plot::DrawDeviceTag(slot - 1, SlotColour(slot), plot::PreparedCurves{});
  }
}

void ChangeDrawing(int number) {
  menu::ChainBlock& chain = menu::Chain();
  // The save must come before the number changes, since SaveDrawingRecord writes the buffer to
  // whatever record CurrentDrawing names. Going from drawing 3 to 5 writes record 7 and then reads
  // record 9; in the other order drawing 3 would overwrite drawing 5.
  SaveDrawingRecord();
  chain.Plot.CurrentDrawing = static_cast<int16_t>(number);
  LoadDrawingRecord();
  ShowDrawing();
}

void EditDrawingField(int field) {
  menu::ChainBlock& chain = menu::Chain();
  project::DrawingRecord& drawing = chain.DrawingBuffer;
  chain.HelpFileName.set(chain.MainHelpFileName.empty() ? std::string_view("KESTRA.HLP") : chain.MainHelpFileName.view());
  if (field == 1) {
    // The upper limit of the drawing number follows the count, which grows when a drawing is
    // added.
    chain.Toolkit.FieldHigh[1] = State().DrawingCount;
    const int old = chain.Plot.CurrentDrawing;
    const int value = common::EditIntegerField(1, old);
    ShowDrawingCount();
    if (value != old && value >= 1 && value <= State().DrawingCount) {
      chain.Plot.PreviousDrawing = static_cast<int16_t>(old);
      // ScreenAction holds the key that ended the field. It is kept across the reload and redraw
      // so that RunEditor still dispatches that key afterwards.
      const int exit_code = chain.ScreenAction;
      ChangeDrawing(value);
      chain.ScreenAction = static_cast<int16_t>(exit_code);
    }
  } else if (field == 2) {
    machine::SetFixedText(drawing.DrawingTitle, common::EditTextField(2, Trimmed(drawing.DrawingTitle)));
  } else {
    const float value = common::EditSingleField(3, drawing.DrawingVoltage);
    const bool changed = value != drawing.DrawingVoltage;
    drawing.DrawingVoltage = value;
    // The graph is redrawn only when the voltage really differs, so just passing through the field
    // costs no redraw.
    if (changed) {
      const int exit_code = chain.ScreenAction;
      DrawGraph();
      chain.ScreenAction = static_cast<int16_t>(exit_code);
    }
  }
  RedrawTags();
}

// Picks the device named in a slot's model field (a blank one empties the
// slot).  Returns true when the screen must be rebuilt; `taken` tells whether
// the slot now holds what the field names.
bool PickDevice(int slot, bool& taken) {
  // The model name is read from the slot, so the caller stores the typed text there first. Until
  // the device is found `taken` stays false, and the early returns leave the slot's record,
  // ratings and settings untouched; the caller then only has to put the old id back.
  menu::ChainBlock& chain = menu::Chain();
  project::DeviceSlot& device = SlotRecord(slot);
  const std::string model = Trimmed(device.DeviceId);
  taken = false;
  if (model.empty()) {
    taken = true;
    ClearSlotDevice(device);
    // Emptying a slot needs just a new graph, so it is drawn here and no rebuild is asked for.
    DrawGraph();
    return false;
  }
  const std::string path = common::LocateMissingFile(Trimmed(device.CurveFileName) + ".CRV", 2);
  if (path.empty()) return false;
  curvedb::CurveDatabase database;
  if (curvedb::TryOpenCurveDatabase(path, database) != 0) return false;
  curvedb::DeviceRecord record{};
  const int number = FindDeviceByModel(database, model, record);
  // The record found is a copy, so the database can be closed before the result is looked at,
  // which covers both outcomes.
  machine::CloseRecordFile(database.file);
  if (number == 0) {
    PromptAndWait(common::kTitleColour, "NO MATCHING DEVICE WAS FOUND.  PRESS ANY KEY: ", true);
    return false;
  }
  TakeDeviceIntoSlot(device, number, record);
  taken = true;
  // The plot state has its own copy of the settings and options, which must follow the defaults
  // the slot has just been given.
  std::copy(device.SettingValues, device.SettingValues + project::kSlotValues, chain.Plot.S);
  std::copy(device.OptionValues, device.OptionValues + project::kSlotValues, chain.Plot.O);
  // After the rebuild RunEditor puts the cursor back on this slot's model field.
  State().PendingSlot = slot;
  return true;
}

// The two fields of a slot; returns true when the screen must be rebuilt.
bool EditSlotFields(int field, bool draw_panel) {
  menu::ChainBlock& chain = menu::Chain();
  common::ToolkitState& t = chain.Toolkit;
  const int slot = SlotOfField(field);
  project::DeviceSlot& device = SlotRecord(slot);
  if (draw_panel) DrawSettingsPanel(slot);
  // A slot without a curve file gets the project's default as soon as the cursor enters it, before
  // anything is typed.
  if (Trimmed(device.CurveFileName).empty()) {
    machine::SetFixedText(device.CurveFileName, Trimmed(State().general.DefaultCurveDatabase));
  }
  int model_field = field;
  if (field % 2 == 0) {
    // The help file name is swapped while the field is edited and put back afterwards, so the
    // chooser's help does not stay in force for other fields.
    const std::string main_help = chain.HelpFileName.str();
    chain.HelpFileName.set(kChooserHelpFile);
    common::ArmFileChooser("CRV");
    const std::string old = Trimmed(device.CurveFileName);
    const std::string name = common::TrimmedText(common::EditTextField(field, old));
    common::DisarmFileChooser();
    chain.HelpFileName.set(main_help);
    machine::SetFixedText(device.CurveFileName, name);
    if (name != old) {
      // The model is blanked with the database, and a slot without a model
      // holds no device: its record, type and ratings go too.
      machine::SetFixedText(device.DeviceId, "");
      common::ShowFieldValue(field + 1, "");
      // This has to be read before ClearSlotDevice, which zeroes both values. A slot that held
      // nothing needs no redraw.
      const bool held_device = device.CurveRecordNumber != 0 || device.DeviceType != 0;
      ClearSlotDevice(device);
      if (held_device) {
        const int exit_code = chain.ScreenAction;
        DrawGraph();
        DrawSettingsPanel(slot);
        chain.ScreenAction = static_cast<int16_t>(exit_code);
      }
    }
    // The model field follows in the same call only when a file name is present and the user moved
    // forward. With any other key the model is skipped, and RunEditor handles the key with the
    // cursor still on the file field.
    model_field = 0;
    if (!name.empty() && chain.ScreenAction == common::kExitMove && t.FieldMoveDirection == common::kMoveNext) {
      model_field = field + 1;
      // The toolkit's field must move along, because Dispatch and WrapFieldNumber continue from
      // CurrentField and not from the local variable.
      t.CurrentField = static_cast<int16_t>(model_field);
    }
  }
  bool rebuild = false;
  if (model_field != 0) {
    const std::string main_help = chain.HelpFileName.str();
    chain.HelpFileName.set(Trimmed(device.CurveFileName) + ".HLP");
    const std::string old = Trimmed(device.DeviceId);
    const std::string id = common::TrimmedText(common::EditTextField(model_field, old));
    chain.HelpFileName.set(main_help);
    machine::SetFixedText(device.DeviceId, id);
    // Either sign is enough: with FieldChanged set, the device is looked up again even if the text
    // came out the same.
    if (t.FieldChanged == 1 || id != old) {
      const int exit_code = chain.ScreenAction;
      bool taken = false;
      rebuild = PickDevice(slot, taken);
      // A model that could not be taken leaves the slot as it was, its id too.
      if (!taken) machine::SetFixedText(device.DeviceId, old);
      chain.ScreenAction = static_cast<int16_t>(exit_code);
    }
  }
  ShowSlotFields(slot);
  return rebuild;
}

[[noreturn]] void HandOverToMasterMenu() {
  const std::string path = common::LocateMissingFile(kMasterMenu, 0);
  common::PrintCentred(common::kNoticeColour, 10, " ONE MOMENT PLEASE - * LOADING * ");
  machine::HandOverTo(path);
}

// A project file that cannot be worked on is refused before anything is
// written to it, and the user goes back to the master menu.
[[noreturn]] void RefuseProject(project::ProjectOpening opening) {
  const menu::ChainBlock& chain = menu::Chain();
  common::ResetScreenColours();
  common::Beep();
  common::PrintCentred(common::kTitleColour, 12, project::ProjectRefusal(opening, chain.ProjectFileName.str() + ".KPJ") +
                                  ".  PRESS ANY KEY: ");
  common::GetKey();
  common::ResetScreenColours();
  HandOverToMasterMenu();
}

[[noreturn]] void PrintPlotExit() {
  menu::ChainBlock& chain = menu::Chain();
  // The drawing is written while the project file is still open; the hand-over does not return, so
  // nothing could be saved later.
  SaveDrawingRecord();
  chain.NextAction = 2;
  plot::LeaveGraphicsMode();
  machine::CloseRecordFile(State().project);
  HandOverToMasterMenu();
}

[[noreturn]] void EscapeExit() {
  menu::ChainBlock& chain = menu::Chain();
  EditorState& state = State();
  SaveDrawingRecord();
  common::WriteOptionsRecord(state.options);
  machine::CloseRecordFile(state.project);
  // Only the first two characters of the project path are used; for a path that starts with a
  // drive letter and colon they are the drive.
  machine::DeleteFile(std::string(chain.ProjectPath.view().substr(0, 2)) + kChooserHelpFile);
  common::DisarmFileChooser();
  chain.HelpFileName.set(chain.MainHelpFileName.view());
  plot::LeaveGraphicsMode();
  chain.ScreenAction = 0;
  HandOverToMasterMenu();
}

void AddDrawing() {
  menu::ChainBlock& chain = menu::Chain();
  EditorState& state = State();
  if (state.DrawingCount >= project::kMaxDrawings) {
    PromptAndWait(common::kTitleColour, "CANNOT ENTER MORE THAN 24 DRAWINGS PER PROJECT.  PRESS ANY KEY: ", true);
    return;
  }
  // The drawing on screen is saved under its own number before the number changes. With 5 drawings
  // and drawing 2 shown, record 6 is written, count and current become 6, and the blank drawing
  // goes to record 10.
  SaveDrawingRecord();
  chain.Plot.PreviousDrawing = chain.Plot.CurrentDrawing;
  ++state.DrawingCount;
  chain.Plot.CurrentDrawing = static_cast<int16_t>(state.DrawingCount);
  chain.DrawingBuffer = InitBlankDrawing(state.DrawingCount);
  SaveDrawingRecord();
  // The defaults are filled in after the blank record is written, so they are at first only in the
  // buffer and reach the file with the next save.
  ApplyDrawingAxisDefaults();
  ShowDrawing();
  chain.Toolkit.CurrentField = 1;
}

enum class After { kContinue, kRebuild };

After Dispatch(int code, int field) {
  menu::ChainBlock& chain = menu::Chain();
  EditorState& state = State();
  // Fields 1 to 3 belong to the drawing itself and give slot 0, which the cases below take as no
  // slot under the cursor.
  const int slot = field > 3 ? SlotOfField(field) : 0;
  switch (code) {
    case common::kExitPageUp:
      chain.Plot.PreviousDrawing = chain.Plot.CurrentDrawing;
      // Paging wraps round: back from drawing 1 leads to the last one, and forward from the last
      // leads to drawing 1.
      ChangeDrawing(chain.Plot.CurrentDrawing <= 1 ? state.DrawingCount : chain.Plot.CurrentDrawing - 1);
      break;
    case common::kExitPageDown:
      ChangeDrawing(chain.Plot.CurrentDrawing >= state.DrawingCount ? 1 : chain.Plot.CurrentDrawing + 1);
      break;
    case common::kExitF2:
      if (slot > 0) state.PendingSlot = slot;
      EditOneLineDiagram();
      return After::kRebuild;
    case common::kExitF3: {
      int mode = 1;
      RunLocator(state.options, mode);
      // The locator may leave its own exit code; a move that stays put is set in its place, so the
      // cursor does not advance.
      chain.ScreenAction = common::kExitMove;
      chain.Toolkit.FieldMoveDirection = common::kMoveStay;
      break;
    }
    case common::kExitF4:
      // No break is needed, since this call never returns.
      PrintPlotExit();
    case common::kExitF5:
      AddDrawing();
      break;
    case common::kExitF6:
      if (slot > 0) state.PendingSlot = slot;
      // A zoomed graph is first put back to the drawing's own limits, so the label is placed on
      // the full graph.
      if (GraphZoomed()) ApplyAxesAndRedraw();
      PlaceDeviceLabel(slot);
      return After::kRebuild;
    case common::kExitF7:
      if (slot == 0) {
        PromptAndWait(common::kHighlightColour, "PLACE CURSOR ON DEVICE BEFORE ADJUSTING SETTINGS.  PRESS ANY KEY: ", false);
      } else if (Trimmed(SlotRecord(slot).DeviceId).empty()) {
        PromptAndWait(common::kHighlightColour, "ENTER A DEVICE BEFORE ADJUSTING SETTINGS.  PRESS ANY KEY: ", false);
      } else {
        state.PendingSlot = slot;
        AdjustDeviceSettings(slot);
        return After::kRebuild;
      }
      break;
    case common::kExitF8:
      if (slot > 0) state.PendingSlot = slot;
      ConfigureGraph();
      return After::kRebuild;
    case common::kExitF9:
      ZoomInWindow();
      break;
    case common::kExitShiftF9:
      ApplyAxesAndRedraw();
      break;
    case common::kExitRowPick: {
      const int target = FieldOfRowPick(chain.Toolkit.MouseRowPick);
      // A pick that is no slot gives 0 and leaves the cursor where it is.
      if (target > 0) chain.Toolkit.CurrentField = static_cast<int16_t>(target);
      break;
    }
    default:
      break;
  }
  return After::kContinue;
}

}  // namespace

int FieldOfRowPick(int pick) {
  // Only picks 120 to 129 count: 120 gives field 5, the model of slot 1, and 129 gives field 23;
  // 119 and 130 give 0.
  if (pick <= kPickBase || pick >= kPickBase + 11) return 0;
  return (pick - kPickBase) * 2 + 3;
}

void PromptAndWait(int colour, std::string_view text, bool centred) {
  if (centred) common::PrintCentred(colour, kMessageRow, text);
  else common::PrintAtColour(colour, kMessageRow, 3, text);
  common::GetKey();
  common::ClearScreenLine(kMessageRow);
}

void DrawGraph() {
  const EditorState& state = State();
  plot::PlotDrawingCurves(state.colours, state.patterns, 1);
}

// The first match in index order wins, by an exact compare that heeds upper and lower case. When
// nothing matches, `record` is left as the caller passed it.
int FindDeviceByModel(const curvedb::CurveDatabase& database, std::string_view model, curvedb::DeviceRecord& record) {
  const std::string wanted = common::TrimmedText(model);
  // The division drops an incomplete record at the end of the file, so it is never read.
  const int64_t records = machine::FileLength(database.file) / curvedb::kCurveRecordLength;
  for (int position = 1; position <= database.index.count; ++position) {
    const int number = database.index.entry[static_cast<size_t>(position)];
    // Index entries that point before the first device record or past the end of the file are
    // skipped, as are records that fail to read, so one bad entry does not end the search.
    if (number < curvedb::kFirstDeviceRecord || number > records) continue;
    std::array<uint8_t, curvedb::kCurveRecordLength> bytes{};
    if (machine::TryReadRecord(database.file, number, bytes) != 0) continue;
    const curvedb::DeviceRecord candidate = curvedb::DecodeDeviceRecord(bytes);
    if (Trimmed(candidate.Model) == wanted) {
      record = candidate;
      return number;
    }
  }
  return 0;
}

// The model id, curve file name, colour and hatch are kept. TakeDeviceIntoSlot relies on this, as
// the id just typed must survive the clearing; a caller that wants the id blank sets it itself.
void ClearSlotDevice(project::DeviceSlot& slot) {
  slot.CurveRecordNumber = 0;
  slot.VoltageScaling = 2;
  slot.Reserved300 = 0;
  slot.DeviceType = 0;
  slot.FuseRating = 0;
  slot.MeltI2t = 0;
  slot.ClearI2t = 0;
  std::fill(std::begin(slot.OptionValues), std::end(slot.OptionValues), int16_t{0});
  std::fill(std::begin(slot.SettingValues), std::end(slot.SettingValues), 0.0f);
  machine::SetFixedText(slot.LabelText, "");
  slot.LabelCurrent = 0;
  slot.LabelTime = 0;
}

void TakeDeviceIntoSlot(project::DeviceSlot& slot, int number, const curvedb::DeviceRecord& record) {
  // Clearing first keeps settings, options and the label of the previous device from mixing with
  // the new one.
  ClearSlotDevice(slot);
  slot.CurveRecordNumber = static_cast<int16_t>(number);
  slot.DeviceType = record.DeviceType;
  slot.MeltI2t = record.MeltI2t;
  slot.ClearI2t = record.ClearI2t;
  slot.FuseRating = record.CurveCurrent[0][2];
  // This comes last because it works on a slot whose type and ratings are already filled in.
  plot::ApplyDeviceTypeDefaults(slot, record);
}

void RunEditor() {
  menu::ChainBlock& chain = menu::Chain();
  common::ToolkitState& t = chain.Toolkit;
  EditorState& state = State();
  menu::SetKeyCodes();
  common::InstallFileChooser(common::ChooseFileForField);

  const std::string project_path = common::LocateMissingFile(chain.ProjectPath.str() + ".KPJ", 0);
  // The editor writes the drawing it shows back whenever it leaves it.
  const project::ProjectOpening opening = project::OpenProjectForWork(project_path, state.project, true);
  if (opening != project::ProjectOpening::kOpened) RefuseProject(opening);
  std::array<uint8_t, project::kProjectRecordLength> bytes{};
  machine::ReadRecord(state.project, 1, bytes);
  state.general = project::DecodeGeneralProjectRecord(bytes);
  state.DrawingCount = project::DrawingCount(machine::FileLength(state.project));

  common::ReadOptionsRecord(state.options);
  plot::SelectVgaGraphicsMode();
  // With a RunStatus of -1 the drawing numbers in the chain block are kept; otherwise the editor
  // starts on drawing 1.
  if (chain.RunStatus != -1) chain.Plot.CurrentDrawing = chain.Plot.PreviousDrawing = 1;
  chain.Plot.HostNumber = 2;
  chain.Plot.Window = plot::PlotWindow{365, 10, 806, 557};
  plot::EnterGraphicsMode();
  BuildCurveColours();
  // This needs the open project, the drawing number and the options, which supply the values for
  // zeros in the record, so it must follow all three.
  LoadDrawingRecord();
  plot::ClearPlot(0);

  bool rebuild = true;
  for (;;) {
    bool just_built = false;
    if (rebuild) {
      BuildScreen();
      rebuild = false;
      just_built = true;
      if (state.PendingSlot > 0) {
        // Slot 3, for example, gives field 9, its model field. The pending slot is then cleared so
        // that it steers one rebuild only.
        t.CurrentField = static_cast<int16_t>(2 * state.PendingSlot + 3);
        state.PendingSlot = 0;
      }
    }
    if (t.CurrentField <= 0) t.CurrentField = kLastFormField;
    const int field = t.CurrentField;
    if (field < 4) {
      EditDrawingField(field);
    } else {
      // This sets the flag afresh; the dispatch below can raise it but never lowers it, so a
      // rebuild asked for by a device pick is not lost.
      rebuild = EditSlotFields(field, !just_built);
    }
    const int code = chain.ScreenAction;
    // ESC leaves at once, even if a rebuild is due, because EscapeExit does not return.
    if (code == common::kExitEsc) EscapeExit();
    // Pop-ups over the graphics screen put back what they covered (the
    // toolkit saves the screen under them), so nothing is redrawn after one.
    if (Dispatch(code, t.CurrentField) == After::kRebuild) rebuild = true;
    // The move comes after the dispatch, which may itself have set the field or the move
    // direction.
    common::WrapFieldNumber();
  }
}

}  // namespace editor
