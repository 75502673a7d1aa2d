// Device search: F3 asks for the criteria on form 4 (kept in the options
// record, so they last between sessions) and finds the first match from the
// top of the list; F4 finds the next match after the last one.  Rests on the
// manager state, the options file and the field editor.
#include "common/field_editor.h"
#include "common/forms.h"
#include "common/options_file.h"
#include "common/prompts.h"
#include "curvedb/manager.h"
#include "menu/chain_block.h"
#include "machine/byte_codec.h"

namespace curvedb {
namespace {

// Finds devices in the open curve database by type, voltage range and model text, and moves the
// list highlight to the match. The criteria travel through the options file: the form writes them
// and RunDeviceSearch reads them back, so a search can be repeated without the form.
// LastFoundPosition in the manager state is the shared start point. The scan includes that
// position, so SearchAgain steps past the old match first.
constexpr int kSearchForm = 4;
constexpr int kHalfList = kListRows / 2;  // 6

SearchCriteria CriteriaOf(const common::OptionsRecord& options) {
  SearchCriteria criteria;
  criteria.type = options.SearchType;
  criteria.model = machine::FixedTextTrimmed(options.SearchModel);
  criteria.low_voltage = options.SearchLowVoltage;
  criteria.high_voltage = options.SearchHighVoltage;
  return criteria;
}

// The copy runs for the length of the padded string, not for width, so PadToWidth must not return
// more than width characters.
void StoreText(char* field, size_t width, std::string_view text) {
  const std::string padded = common::PadToWidth(text, static_cast<int>(width));
  std::copy(padded.begin(), padded.end(), field);
}

// The six fields of the search form; true when F3 accepted them.
bool EditSearchCriteria(common::OptionsRecord& options) {
  menu::ChainBlock& chain = menu::Chain();
  common::ToolkitState& t = chain.Toolkit;
  common::ShowFieldValue(1, common::FieldNumberText(1, options.SearchType));
  common::ShowFieldValue(2, std::string(options.SearchModel, sizeof options.SearchModel));
  common::ShowFieldValue(3, common::FieldNumberText(3, options.SearchLowVoltage));
  common::ShowFieldValue(4, common::FieldNumberText(4, options.SearchHighVoltage));
  common::ShowFieldValue(5, common::FieldNumberText(5, options.SearchLowCapacity));
  common::ShowFieldValue(6, common::FieldNumberText(6, options.SearchHighCapacity));
  t.CurrentField = 1;
  for (;;) {
    const int field = t.CurrentField;
    switch (field) {
      case 1: options.SearchType = static_cast<int16_t>(common::EditIntegerField(1, options.SearchType)); break;
      case 2: StoreText(options.SearchModel, sizeof options.SearchModel,
                        common::EditTextField(2, std::string(options.SearchModel, sizeof options.SearchModel)));
        break;
      case 3: options.SearchLowVoltage = common::EditSingleField(3, options.SearchLowVoltage); break;
      case 4: options.SearchHighVoltage = common::EditSingleField(4, options.SearchHighVoltage); break;
      case 5: options.SearchLowCapacity = common::EditSingleField(5, options.SearchLowCapacity); break;
      default: options.SearchHighCapacity = common::EditSingleField(6, options.SearchHighCapacity); break;
    }
    const int action = chain.ScreenAction;
    // A range is checked only when its high field is left, so the low value may pass the old high
    // one while the user is changing both. With low 480, a high of 240 keeps the cursor on field
    // 4; 480 to 480 is accepted.
    if ((field == 4 || field == 6) && (action == common::kExitMove || action == common::kExitF3)) {
      const bool voltage = field == 4;
      const float low = voltage ? options.SearchLowVoltage : options.SearchLowCapacity;
      const float high = voltage ? options.SearchHighVoltage : options.SearchHighCapacity;
      if (high < low) {
        ShowMessageAndWait(common::kTitleColour, voltage ? "HI VOLTAGE VALUE MUST BE GREATER THAN LO VOLTAGE VALUE.  PRESS ANY KEY: "
                                      : "HI CAPACITY VALUE MUST BE GREATER THAN LO CAPACITY VALUE.  PRESS ANY KEY: ");
        t.CurrentField = static_cast<int16_t>(field);
        continue;
      }
    }
    if (action == common::kExitF3) {
      // F3 accepts only when both ranges hold, whichever field it came from.
      if (options.SearchHighVoltage < options.SearchLowVoltage) { t.CurrentField = 4; continue; }
      // F3 pressed on field 5, with a low capacity just raised above the high one, is caught here,
      // since the check above looks only at fields 4 and 6.
      if (options.SearchHighCapacity < options.SearchLowCapacity) { t.CurrentField = 6; continue; }
      return true;
    }
    // The record may hold half-made edits at this point, so the caller must not write it after
    // false.
    if (action != common::kExitMove) return false;
    common::WrapFieldNumber();
  }
}

}  // namespace

bool DeviceMatches(const DeviceRecord& record, const SearchCriteria& criteria) {
  // Type 0 in the criteria accepts every device type.
  if (criteria.type != 0 && criteria.type != record.DeviceType) return false;
  if (!(criteria.low_voltage <= record.Voltage && record.Voltage <= criteria.high_voltage)) return false;
  // An empty pattern would be found at offset 0 of every model; this line makes a blank model
  // match nothing instead.
  if (criteria.model.empty()) return false;
  return std::string_view(record.Model, sizeof record.Model).find(criteria.model) != std::string_view::npos;
}

void PlaceFoundPosition(int position, int count, int& top_entry, int& cursor_row) {
  // Short lists and positions 1 to 5 show from the top, where the row equals the position.
  if (count <= kListRows || position < kHalfList) {
    top_entry = 1;
    cursor_row = position;
  } else if (position <= count - (kHalfList - 1)) {
    // With 40 devices and a match at 20, the cursor stands on row 6 and the list starts at 15.
    cursor_row = kHalfList;
    top_entry = position - (kHalfList - 1);
  } else {
    // Near the end the last full page is shown: with 40 devices, a match at 38 gives top 28 and
    // row 11.
    top_entry = count - (kListRows - 1);
    cursor_row = position - top_entry + 1;
  }
}

void RunDeviceSearch() {
  ManagerState& m = Manager();
  common::OptionsRecord options{};
  common::ReadOptionsRecord(options);
  common::WriteOptionsRecord(options);
  const SearchCriteria criteria = CriteriaOf(options);
  const int count = EntryCount();
  // SearchAgain can step past the end, which restarts the scan at the top: with 20 devices and the
  // last match at 20, the start becomes 21 and then 1.
  if (m.LastFoundPosition > count) m.LastFoundPosition = 1;
  for (int p = m.LastFoundPosition; p <= count; ++p) {
    const DeviceRecord record = ReadDevice(m.database, m.database.index.entry[p]);
    if (DeviceMatches(record, criteria)) {
      m.LastFoundPosition = p;
      PlaceFoundPosition(p, count, m.TopEntry, m.CursorRow);
      return;
    }
  }
  ShowMessageAndWait(common::kTitleColour, "NO MATCHING DEVICE WAS FOUND.  PRESS ANY KEY: ");
}

void NewDeviceSearch() {
  Manager().LastFoundPosition = 1;
  common::LoadForm(kSearchForm);
  common::ShowTitleBanner();
  common::OptionsRecord options{};
  common::ReadOptionsRecord(options);
  if (!EditSearchCriteria(options)) return;
  // Must come before RunDeviceSearch, which takes its criteria from the file and not from this
  // record.
  common::WriteOptionsRecord(options);
  RunDeviceSearch();
}

void SearchAgain() {
  Manager().LastFoundPosition += 1;
  RunDeviceSearch();
}

}  // namespace curvedb
