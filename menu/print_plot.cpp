// The print and plot selection (see print_plot.h).
#include "menu/print_plot.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/chooser.h"
#include "common/disk_services.h"
#include "common/field_editor.h"
#include "common/forms.h"
#include "common/options_file.h"
#include "common/prompts.h"
#include "machine/byte_codec.h"
#include "machine/machine.h"
#include "menu/chain_block.h"
#include "menu/menu_dialogs.h"
#include "menu/output_options.h"
#include "project/project_file.h"
#include "project/project_selection.h"

namespace menu {
namespace {

// Exit codes of the form's action keys.
constexpr int kActionPrintFile = common::kExitF2;
constexpr int kActionDate = common::kExitF3;
constexpr int kActionStart = common::kExitF8;
constexpr int kActionOutput = common::kExitF9;

constexpr int kDateRow = 10;
constexpr int kDateColumn = 63;
constexpr int kTitleOffset = 6;  // a drawing's title stands right of its check item

// The hot letters of the form's sections, where the form's labels begin.
struct HotLetter {
  char letter;
  int row, column;
};
constexpr HotLetter kHotLetters[] = {{'R', 4, 3}, {'S', 4, 30}, {'O', 4, 57}, {'T', 9, 30},
                                     {'D', 12, 3}, {'P', 20, 3}, {'F', 21, 3}};

// One run of the selection.
struct Selection {
  // Opened by PrintPlotMenu and kept open while the form is used; LeaveSelection and StartReports
  // close it.
  machine::RecordFile project;
  int drawing_count = 0;
  DrawingTitleList titles;
  // The working copy that the fields edit in place. It goes back to the options file on Esc or
  // when the reports start.
  common::OptionsRecord options{};
  std::string date;
};

// The report switches in the order of the form's check items.
std::array<int16_t*, 6> ReportFlags(common::OptionsRecord& o) {
  // The pointers lead into `o`, which must outlive the array. Their order ties entry 0 to field 1
  // and entry 5 to field 6; exchanging two of them would attach a check item to the wrong report.
  return {&o.CoverPageFlag, &o.GeneralDataReportFlag, &o.DrawingDataReportFlag,
          &o.DeviceSettingsReportFlag, &o.LibraryReportFlag, &o.PlotAfterReportsFlag};
}

template <size_t Width>
void ShowTextField(int field, const char (&text)[Width]) {
  // The width comes from the array type, so the whole fixed-width text is passed on and no
  // terminating zero byte is needed.
  common::ShowFieldValue(field, std::string_view(text, Width));
}

// A text field that holds only blanks or zero bytes (a new options file keeps
// zero bytes in the fields that have no default).
template <size_t Width>
bool BlankField(const char (&text)[Width]) {
  return std::all_of(text, text + Width, [](char c) { return c == ' ' || c == '\0'; });
}

// Expects the bare name, since ".CRV" is added here. Directory and name are joined without a
// separator, so a directory entry has to bring its own. The first hit ends the search.
bool CurveDatabaseExists(const std::string& name) {
  for (const std::string& directory : common::ChooserDirectories())
    if (common::FileExists(directory + name + ".CRV")) return true;
  return false;
}

// Puts the record, the drawing titles and the date on the loaded form. It reads the field
// positions from the toolkit state, so LoadForm has to come first.
void ShowValues(Selection& s) {
  common::OptionsRecord& o = s.options;
  const common::ToolkitState& t = Chain().Toolkit;
  int16_t flags[6];
  const auto report_flags = ReportFlags(o);
  // The switches are separate members of the record, while the check list works on one array,
  // hence the copy.
  for (int i = 0; i < 6; ++i) flags[i] = *report_flags[i];
  ShowCheckMarks(kFieldCoverPage, kFieldLastReport, flags);
  ShowTextField(kFieldLibraryDatabase, o.LibraryReportDatabase);
  ShowTextField(kFieldLowModel, o.LibraryLowModel);
  ShowTextField(kFieldHighModel, o.LibraryHighModel);
  ShowRadioMarks(kFieldSummary, kFieldDetailed, o.LibraryReportKind);
  ShowNumberField(kFieldFirstPage, o.FirstPageNumber);
  ShowNumberField(kFieldLeftMargin, o.LeftMargin);
  ShowRadioMarks(kFieldScreen, kFieldFile, o.OutputDestination);
  ShowTextField(kFieldOutputFileName, o.OutputFileName);
  ShowCheckMarks(kFieldFirstDrawing, kFieldLastDrawing, o.DrawingSelection);
  for (int n = 0; n < project::kMaxDrawings; ++n) {
    const int field = kFieldFirstDrawing + n;
    // Guards the position tables: a form with fewer fields than drawing items ends the titles
    // early.
    if (field > t.FieldCount) break;
    // The last decimal digit of the row code is not part of the row: a code of 123 gives row 12.
    // The title goes kTitleOffset columns to the right, which leaves the check mark itself
    // uncovered.
    common::PrintAtColour(common::kNormalColour, t.FieldRowCode[field] / 10, t.FieldColumn[field] + kTitleOffset, s.titles[n]);
  }
  ShowPortAndFormat(o, kFieldFirstPort, kFieldFirstFormat);
  common::PrintAtColour(common::kNormalColour, kDateRow, kDateColumn, s.date);
}

// Loads and draws the form with the title, the hot letters and the values;
// the current field is kept.
void ShowSelectionForm(Selection& s) {
  ChainBlock& chain = Chain();
  // Taken before LoadForm and put back at the end, so a redraw after F2, F3 or F9 returns the user
  // to the same field. A number outside the loaded form is not put back.
  const int16_t field = chain.Toolkit.CurrentField;
  // Clears the exit code of the action that led here, so that it is not taken for a new one.
  chain.ScreenAction = 0;
  common::LoadForm(kPrintPlotForm);
  common::ShowTitleBanner();
  for (const HotLetter& hot : kHotLetters) common::PrintAtColour(common::kHighlightColour, hot.row, hot.column, std::string(1, hot.letter));
  ShowValues(s);
  if (field >= 1 && field <= chain.Toolkit.FieldCount) chain.Toolkit.CurrentField = field;
}

// The library database field: the chooser on F1, then the check that the
// database exists; N to the question stays on the field.
void EditLibraryDatabase(common::OptionsRecord& o) {
  ChainBlock& chain = Chain();
  // The chooser is armed for this one edit and disarmed right after it, so that F1 on other fields
  // does not offer curve databases.
  common::ArmFileChooser("CRV");
  EditFixedTextField(kFieldLibraryDatabase, o.LibraryReportDatabase, sizeof o.LibraryReportDatabase);
  common::DisarmFileChooser();
  const std::string name = machine::FixedTextTrimmed(o.LibraryReportDatabase);
  // The disk is searched only for a changed, non-blank name; moving through the field with an old
  // name asks nothing.
  if (chain.Toolkit.FieldChanged != 1 || name.empty() || CurveDatabaseExists(name)) return;
  if (AskRowQuestion("DATABASE '" + name + "' DOES NOT EXIST.  IS THIS OK? (Y/N) ")) return;
  // Replaces the exit code of the edit. If the user left the field with Esc or F8 and then answers
  // N, PrintPlotMenu sees a plain move and neither leaves nor starts the reports.
  chain.ScreenAction = common::kExitMove;
  chain.Toolkit.FieldMoveDirection = common::kMoveStay;
  chain.Toolkit.CurrentField = kFieldLibraryDatabase;
}

// Edits the current field (or the list it belongs to).
void EditSelectionField(Selection& s, int field) {
  // The tests go upward through the field numbers, and each range test relies on the earlier ones
  // having taken the lower fields. Any item of a list edits the whole list: field 20 opens
  // drawings 18-41, field 45 the ports 42-48. A new field has to be put in at its place in this
  // order.
  common::OptionsRecord& o = s.options;
  if (field <= kFieldLastReport) {
    int16_t flags[6];
    const auto report_flags = ReportFlags(o);
    for (int i = 0; i < 6; ++i) flags[i] = *report_flags[i];
    common::EditCheckList(kFieldCoverPage, kFieldLastReport, flags);
    // The check list changed only the local copy; without this step the choices would be lost.
    for (int i = 0; i < 6; ++i) *report_flags[i] = flags[i];
  } else if (field == kFieldLibraryDatabase) {
    EditLibraryDatabase(o);
  } else if (field == kFieldLowModel) {
    EditFixedTextField(field, o.LibraryLowModel, sizeof o.LibraryLowModel);
  } else if (field == kFieldHighModel) {
    EditFixedTextField(field, o.LibraryHighModel, sizeof o.LibraryHighModel);
  } else if (field <= kFieldDetailed) {
    // Just fields 10 and 11 arrive here, since 7 to 9 were handled above.
    EditRadioWord(kFieldSummary, kFieldDetailed, o.LibraryReportKind);
  } else if (field == kFieldFirstPage) {
    o.FirstPageNumber = static_cast<int16_t>(common::EditIntegerField(field, o.FirstPageNumber));
  } else if (field == kFieldLeftMargin) {
    o.LeftMargin = static_cast<int16_t>(common::EditIntegerField(field, o.LeftMargin));
  } else if (field <= kFieldFile) {
    EditRadioWord(kFieldScreen, kFieldFile, o.OutputDestination);
  } else if (field == kFieldOutputFileName) {
    EditFixedTextField(field, o.OutputFileName, sizeof o.OutputFileName);
  } else if (field <= kFieldLastDrawing) {
    common::EditCheckList(kFieldFirstDrawing, kFieldLastDrawing, o.DrawingSelection);
  } else if (field <= kFieldLastPort) {
    EditPortList(o, kFieldFirstPort, kFieldFirstFormat);
  } else {
    EditFormatList(o, kFieldFirstPort, kFieldFirstFormat);
  }
}

// Leaving: the options are kept and the project file closed; opened from
// the editor, the selection hands control back to it.
void LeaveSelection(Selection& s) {
  // Saving and closing come first because the last call may hand control to another program.
  common::WriteOptionsRecord(s.options);
  machine::CloseRecordFile(s.project);
  ReturnToEditorWhenAsked();
}

// F8: the selection check, then the hand-over to the report program.
void StartReports(Selection& s) {
  // A refused selection shows its message and returns to the form with the project file still
  // open, so the user can correct the choice and press F8 again.
  switch (CheckSelection(s.options, s.drawing_count)) {
    case SelectionResult::kNoDrawings: ShowRowMessage(kNoDrawingsText); return;
    case SelectionResult::kNoReports: ShowRowMessage(kNoReportsText); return;
    case SelectionResult::kPictureToPort: ShowRowMessage(kPictureToPortText); return;
    case SelectionResult::kPasses: break;
  }
  common::WriteOptionsRecord(s.options);
  machine::CloseRecordFile(s.project);
  ChainBlock& chain = Chain();
  // A 2 is kept because it records that the selection was opened from the editor; other values
  // become 3.
  if (chain.NextAction != 2) chain.NextAction = 3;
  HandOverWithLoading("KESTRA3.EXE");
}

}  // namespace

// Fills all 24 places, so ShowValues can index the list without knowing the drawing count. Titles
// keep their full stored width, trailing blanks included, which lets a new title cover an old one
// on the screen.
DrawingTitleList ReadDrawingTitles(const machine::RecordFile& project, int drawing_count) {
  DrawingTitleList titles;
  std::vector<uint8_t> bytes(project::kProjectRecordLength);
  for (int n = 1; n <= project::kMaxDrawings; ++n) {
    if (n > drawing_count) {
      titles[n - 1] = std::string(kNoTitle);
      continue;
    }
    // Drawing records start at record 5: drawing 1 is read from record 5 and drawing 3 from record
    // 7, and they land in titles[0] and titles[2].
    machine::ReadRecord(project, n + 4, bytes);
    const project::DrawingRecord drawing = project::DecodeDrawingRecord(
        std::span<const uint8_t, project::kProjectRecordLength>(bytes.data(), bytes.size()));
    titles[n - 1] = std::string(drawing.DrawingTitle, sizeof drawing.DrawingTitle);
  }
  return titles;
}

namespace {

// The first four reports do not depend on a drawing, so one of them is enough to pass. Device
// settings and plots need at least one marked drawing that the project really has.
SelectionResult CheckReportChoice(const common::OptionsRecord& o, int drawing_count) {
  if (o.CoverPageFlag == 1 || o.GeneralDataReportFlag == 1 || o.DrawingDataReportFlag == 1 ||
      o.LibraryReportFlag == 1)
    return SelectionResult::kPasses;
  if (o.DeviceSettingsReportFlag == 1 || o.PlotAfterReportsFlag == 1) {
    // Marks past the drawing count are ignored: with 3 drawings and only the fifth one marked, the
    // loop looks at entries 0 to 2 and the result is kNoDrawings. The clamp also keeps the index
    // inside DrawingSelection.
    const int count = std::clamp(drawing_count, 0, common::kOptionsDrawings);
    for (int n = 0; n < count; ++n)
      if (o.DrawingSelection[n] == 1) return SelectionResult::kPasses;
    return SelectionResult::kNoDrawings;
  }
  return SelectionResult::kNoReports;
}

}  // namespace

SelectionResult CheckSelection(const common::OptionsRecord& o, int drawing_count) {
  // The general check goes first, so a missing report or drawing is reported before the PCX
  // pairing. The pairing matters only when plots are requested: format 8 with destination 2 is
  // refused, but passes when the plot flag is off.
  const SelectionResult result = CheckReportChoice(o, drawing_count);
  constexpr int kPortDestination = 2;
  constexpr int kPcxFormat = 8;
  if (result == SelectionResult::kPasses && o.PlotAfterReportsFlag == 1 &&
      o.OutputDestination == kPortDestination && o.PlotFormat == kPcxFormat) {
    return SelectionResult::kPictureToPort;
  }
  return result;
}

void PairFormatAndPort(common::OptionsRecord& o) {
  // Format 3 with port 5 ends on port 1; format 3 with port 2 and format 5 with port 5 stay as
  // they are. The port gives way, not the format.
  if (o.PlotFormat >= 1 && o.PlotFormat <= 4 && o.OutputPort >= 4) o.OutputPort = 1;
}

// The last field of each list follows from its length: on form 13 the ports run from 42 to 42 + 7
// - 1 = 48.
void ShowPortAndFormat(const common::OptionsRecord& o, int first_port, int first_format) {
  ShowRadioMarks(first_port, first_port + kPortCount - 1, o.OutputPort);
  ShowRadioMarks(first_format, first_format + kFormatCount - 1, o.PlotFormat);
}

// Choosing a serial port while a printer format is set is taken back to port 1 by the pairing.
// Both lists are therefore drawn again afterwards, or the mark would stay on the port just chosen.
void EditPortList(common::OptionsRecord& o, int first_port, int first_format) {
  EditRadioWord(first_port, first_port + kPortCount - 1, o.OutputPort);
  PairFormatAndPort(o);
  ShowPortAndFormat(o, first_port, first_format);
}

// Here the choice of a format can move the port mark, for example from port 6 to 1 when format 2
// is picked.
void EditFormatList(common::OptionsRecord& o, int first_port, int first_format) {
  EditRadioWord(first_format, first_format + kFormatCount - 1, o.PlotFormat);
  PairFormatAndPort(o);
  ShowPortAndFormat(o, first_port, first_format);
}

std::string ReportFileName(const common::OptionsRecord& o) {
  std::string name = machine::FixedTextTrimmed(o.OutputFileName);
  // A blank output name falls back to the project's file name, so a project PLANT gives PLANT.RPT.
  if (name.empty()) name = Chain().ProjectFileName.str();
  return name + ".RPT";
}

void PrintTextFile(std::string_view file_name) {
  constexpr int kChunk = 512;
  machine::RecordFile file;
  const std::string path = common::LocateMissingFile(file_name, 2);
  // The empty path is tested first, so no open is tried without a located file.
  if (path.empty() || machine::TryOpenExistingRecordFile(path, kChunk, file) != 0) {
    ShowRowMessage("REPORT FILE '" + std::string(file_name) + "' DOES NOT EXIST" + std::string(kPressAnyKey));
    return;
  }
  machine::Channel printer;
  // The readiness test runs before the channel is opened, and the report file, open by now, has to
  // be closed on this way out.
  if (common::PrinterNotReady(1) != 0 ||
      machine::TryOpenChannel("LPT1:BIN", machine::ChannelMode::kCreate, printer) != 0) {
    machine::CloseRecordFile(file);
    ShowRowMessage(std::string("YOUR PRINTER IS NOT READY") + std::string(kPressAnyKey));
    return;
  }
  const int64_t length = machine::FileLength(file);
  std::vector<uint8_t> chunk(kChunk);
  // `sent` counts bytes and `record` counts chunks from 1. A file of 1000 bytes takes two passes;
  // one of exactly 512 takes one, and an empty one none.
  for (int64_t sent = 0, record = 1; sent < length; sent += kChunk, ++record) {
    machine::ReadRecord(file, static_cast<int32_t>(record), chunk);
    // Cuts the last chunk to what the file holds, 1000 - 512 = 488 bytes, so the rest of the
    // buffer does not reach the printer.
    const size_t count = static_cast<size_t>(std::min<int64_t>(kChunk, length - sent));
    machine::WriteChannel(printer, std::span<const uint8_t>(chunk.data(), count));
  }
  machine::CloseChannel(printer);
  machine::CloseRecordFile(file);
}

void ReturnToEditorWhenAsked() {
  ChainBlock& chain = Chain();
  if (chain.NextAction != 2) return;
  // Cleared before the hand-over, so the request counts once.
  chain.NextAction = 0;
  HandOverWithLoading("KESTRA2.EXE");
}

// Reads the project and the options, shows the form, then alternates between editing a field and
// acting on the exit code that the edit left in ScreenAction. If the project file cannot be
// opened, no form appears and control goes straight back to where it came from.
void PrintPlotMenu() {
  Selection s;
  if (!OpenProjectFile(s.project)) {
    ReturnToEditorWhenAsked();
    return;
  }
  s.drawing_count = project::DrawingCount(machine::FileLength(s.project));
  std::vector<uint8_t> bytes(project::kProjectRecordLength);
  machine::ReadRecord(s.project, 1, bytes);
  const project::GeneralProjectRecord general = project::DecodeGeneralProjectRecord(
      std::span<const uint8_t, project::kProjectRecordLength>(bytes.data(), bytes.size()));
  s.titles = ReadDrawingTitles(s.project, s.drawing_count);
  // The options have to be in place before the default database is filled in, or the read would
  // overwrite it. The filled-in name belongs to the record from then on and is saved with it.
  common::ReadOptionsRecord(s.options);
  // A library report without a database of its own lists the project's default one.
  if (BlankField(s.options.LibraryReportDatabase))
    std::memcpy(s.options.LibraryReportDatabase, general.DefaultCurveDatabase, sizeof general.DefaultCurveDatabase);
  s.date = machine::DateText(machine::Today());
  // Set before the form is shown, because ShowSelectionForm keeps the current field.
  Chain().Toolkit.CurrentField = 1;
  ShowSelectionForm(s);

  ChainBlock& chain = Chain();
  for (;;) {
    EditSelectionField(s, chain.Toolkit.CurrentField);
    switch (chain.ScreenAction) {
      case common::kExitEsc:
        LeaveSelection(s);
        return;
      case kActionPrintFile:
        // The file name is built from the options as they stand now, including edits not yet
        // saved. The form is redrawn afterwards to clear away any message.
        PrintTextFile(ReportFileName(s.options));
        ShowSelectionForm(s);
        break;
      case kActionDate:
        s.date = machine::DateText(machine::Today());
        ShowSelectionForm(s);
        break;
      case kActionStart:
        StartReports(s);
        break;
      case kActionOutput:
        // Works on the same record, so the redraw that follows brings changed ports, formats and
        // file name onto this form.
        SelectOutputOptions(s.options);
        ShowSelectionForm(s);
        break;
      case common::kExitRowPick:
        // Only rows 1 to 3 stand for a destination; another pick leaves the record alone.
        if (chain.Toolkit.MouseRowPick >= 1 && chain.Toolkit.MouseRowPick <= 3) {
          s.options.OutputDestination = chain.Toolkit.MouseRowPick;
          ShowRadioMarks(kFieldScreen, kFieldFile, s.options.OutputDestination);
        }
        break;
      default:
        break;
    }
    // Runs after each action that stays on the form, so that the next pass edits a field number
    // the form has.
    common::WrapFieldNumber();
  }
}

}  // namespace menu
