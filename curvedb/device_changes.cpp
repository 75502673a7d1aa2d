// Adding, copying and deleting devices: each changes the device index and
// writes it and the affected device records at once, and marks the database
// help file for rewriting.  A read-only database refuses them with a message;
// a write that fails is reported and leaves the file as it was.  Rests on
// the file layer's index maintenance and the manager's message row.
#include <vector>

#include "common/field_editor.h"
#include "common/forms.h"
#include "common/prompts.h"
#include "curvedb/manager.h"
#include "menu/chain_block.h"

namespace curvedb {
namespace {

constexpr int kCopyForm = 7;

// The copy's two questions for a device about to be overwritten: whether to
// overwrite it, then (whatever the answer) whether to ask again.
int AskAboutOverwrite(const std::string& model) {
  const bool overwrite =
      AskOnMessageRow(common::kNoticeColour, "WARNING: DEVICE " + model + " IS ABOUT TO BE OVERWRITTEN. PROCEED? (Y/N) ");
  const bool ask_again = AskOnMessageRow(common::kNoticeColour, "DO YOU WISH TO BE PROMPTED ABOUT FURTHER OVERWRITES? (Y/N) ");
  return (overwrite ? kOverwrite : 0) | (ask_again ? 0 : kStopAsking);
}

// The three fields of the copy form; true when F3 started the copy.
bool EditCopyFields(int& first, int& last, int& destination) {
  menu::ChainBlock& chain = menu::Chain();
  common::ToolkitState& t = chain.Toolkit;
  int* values[3] = {&first, &last, &destination};
  for (int field = 1; field <= 3; ++field) common::ShowFieldValue(field, common::FieldNumberText(field, *values[field - 1]));
  t.CurrentField = 1;
  for (;;) {
    const int field = std::clamp<int>(t.CurrentField, 1, 3);
    *values[field - 1] = common::EditIntegerField(field, *values[field - 1]);
    if (chain.ScreenAction == common::kExitF3) return true;
    if (chain.ScreenAction != common::kExitMove) return false;
    common::WrapFieldNumber();
  }
}

// The message for an add that did not happen (TryAddDevice's result); true
// when there was none.
bool ReportAddResult(int result) {
  if (result == kIndexFull) {
    ShowMessageAndWait(common::kNoticeColour, "EXCEEDED MAXIMUM POSSIBLE NUMBER OF DEVICES!  PRESS ANY KEY: ");
  } else if (result == kNoFreeRecord) {
    ShowMessageAndWait(common::kTitleColour, "EVERY FREE RECORD STILL HOLDS A DEVICE: NONE WAS ADDED.  PRESS ANY KEY: ");
  } else {
    return !ReportFailedChange(result);
  }
  return false;
}

}  // namespace

bool AddCurveDevice() {
  ManagerState& m = Manager();
  if (EntryCount() >= kMaxDevices) return ReportAddResult(kIndexFull);
  if (RefuseChangeIfReadOnly()) return false;
  common::PrintCentred(common::kNoticeColour, kMessageRow, "* ONE MOMENT PLEASE, ADDING DEVICE *");
  int record = 0;
  const int result = TryAddDevice(m.database, HighlightedPosition(), record);
  common::ClearScreenLine(kMessageRow);
  if (!ReportAddResult(result)) return false;
  m.HelpFileStale = true;
  return true;
}

void DeleteCurveDevice() {
  ManagerState& m = Manager();
  if (EntryCount() <= 1) {
    ShowMessageAndWait(common::kNoticeColour, "CANNOT DELETE LAST MODEL.  PRESS ANY KEY: ");
    return;
  }
  if (RefuseChangeIfReadOnly()) return;
  if (!AskOnMessageRow(common::kNoticeColour, "ARE YOU SURE YOU WANT TO DELETE THIS DEVICE? (Y/N) ")) return;
  common::PrintCentred(common::kNoticeColour, kMessageRow, "* ONE MOMENT PLEASE, REMOVING DEVICE *");
  int record = 0;
  const int error = TryDeleteDevice(m.database, HighlightedPosition(), record);
  if (record != 0) m.HelpFileStale = true;
  if (ReportFailedChange(error) && record == 0) return;
  const int count = EntryCount();
  if (m.TopEntry + kListRows > count) {
    if (m.TopEntry > 1) m.TopEntry -= 1;
    else if (m.CursorRow > 1) m.CursorRow -= 1;
  }
  // The highlight never rests below the last device.
  if (HighlightedPosition() > count) m.CursorRow = count - m.TopEntry + 1;
  common::ClearScreenLine(kMessageRow);
}

// The source records are read before any destination is written, so that a
// destination range overlapping the source copies the devices as they were.
int CopyDeviceRange(CurveDatabase& database, int source, int count, int destination,
                    OverwriteQuestion confirm) {
  std::vector<DeviceRecord> copies;
  for (int i = 0; i < count; ++i) copies.push_back(ReadDevice(database, database.index.entry[source + i]));
  bool prompt = true;
  for (int i = 0; i < count; ++i) {
    const int position = destination + i;
    if (position > database.index.count) {
      int record = 0;
      if (int result = TryAddDevice(database, database.index.count + 1, record)) return result;
    } else {
      const DeviceRecord old = ReadDevice(database, database.index.entry[position]);
      const std::string model(old.Model, sizeof old.Model);
      if (prompt && model.find("NOT DEFINED") == std::string::npos) {
        const int answer = confirm(common::TrimmedText(model));
        if (answer & kStopAsking) prompt = false;
        if (!(answer & kOverwrite)) continue;
      }
    }
    if (int error = TryWriteDevice(database, database.index.entry[position], copies[static_cast<size_t>(i)])) return error;
  }
  return 0;
}

void CopyCurveDevices() {
  ManagerState& m = Manager();
  if (RefuseChangeIfReadOnly()) return;
  common::LoadForm(kCopyForm);
  common::ShowTitleBanner();
  int first = HighlightedPosition(), last = HighlightedPosition(), destination = EntryCount() + 1;
  if (!EditCopyFields(first, last, destination)) return;
  const int count = EntryCount();
  if (first < 1 || last < first || last > count || destination < 1 || destination > count + 1) {
    ShowMessageAndWait(common::kTitleColour, "DEVICES ARE 1 TO " + std::to_string(count) + ", THE DESTINATION 1 TO " +
                              std::to_string(count + 1) + ". PRESS ANY KEY: ");
    return;
  }
  const int devices = last - first + 1;
  if (destination + devices - 1 > kMaxDevices) {
    ShowMessageAndWait(common::kNoticeColour, "EXCEEDED MAXIMUM POSSIBLE DEVICES. PRESS ANY KEY: ");
    return;
  }
  if (destination <= count) {
    if (!AskOnMessageRows(common::kTitleColour, "TRYING TO COPY OVER EXISTING DEVICES", common::kNoticeColour,
                          "ARE YOU SURE YOU WANT TO PROCEED WITH COPY? (Y/N) ")) {
      return;
    }
  }
  common::PrintCentred(common::kNoticeColour, kMessageRow, "* CURVES ARE BEING COPIED.  ONE MOMENT PLEASE *");
  m.HelpFileStale = true;
  const int result = CopyDeviceRange(m.database, first, devices, destination, AskAboutOverwrite);
  if (ReportAddResult(result)) ShowMessageAndWait(common::kNoticeColour, "COPY OPERATION COMPLETED. PRESS ANY KEY: ");
}

}  // namespace curvedb
