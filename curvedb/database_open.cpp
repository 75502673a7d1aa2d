// Opening, creating and leaving the manager's database, and what the manager
// says when a database cannot be changed: a damaged database is reported on
// a screen of its own and opened read-only (or, holding nothing, not at
// all); a change to a read-only database is refused with a message; a write
// that fails (disk full, I/O error) is reported and the manager carries on
// with the file as it was.  Rests on the file layer (curve_file.h), the help
// file module and the toolkit's prompts.
#include "common/prompts.h"
#include "common/keys.h"
#include "curvedb/manager.h"
#include "machine/errors.h"
#include "machine/text.h"

namespace curvedb {
namespace {

// The screen that names a database file that cannot be used as it is:
// `problem` says what is wrong, `outcome` (one or two lines) what the manager
// does about it.
void ShowDatabaseProblem(std::string_view path, std::string_view problem,
                         std::initializer_list<std::string_view> outcome) {
  common::ResetScreenColours();
  common::PrintCentred(common::kInfoColour, 9, "THE CURVE DATABASE FILE");
  common::PrintCentred(common::kTitleColour, 11, machine::UpperText(path));
  common::PrintCentred(common::kInfoColour, 13, std::string(problem) + ".");
  int row = 15;
  for (std::string_view line : outcome) common::PrintCentred(common::kInfoColour, row++, line);
  common::PrintCentred(common::kHighlightColour, 18, "PRESS ANY KEY TO CONTINUE: ");
  common::GetKey();
}

}  // namespace

std::string FailureText(int error) { return machine::UpperText(machine::RunTimeErrorText(error)); }

bool CreateDatabaseFile(const std::string& name, const std::string& path) {
  common::PrintCentred(common::kNoticeColour, kMessageRow, "* CREATING NEW DATABASE FILE. ONE MOMENT PLEASE *");
  const int error = TryCreateCurveDatabase(path);
  common::ClearScreenLine(kMessageRow);
  if (error == 0) return true;
  ShowMessageAndWait(common::kTitleColour, "DATABASE '" + name + "' COULD NOT BE CREATED: " + FailureText(error) + ".  PRESS ANY KEY: ");
  return false;
}

bool OpenCurrentDatabase() {
  ManagerState& m = Manager();
  CurveDatabase database;
  const int error = TryOpenCurveDatabase(m.database_path, database);
  if (error != 0) {
    ShowDatabaseProblem(m.database_path, "CANNOT BE READ: " + FailureText(error), {"KESTRA CANNOT OPEN IT."});
    return false;
  }
  if (database.damage == IndexDamage::kEmpty) {
    LeaveCurveDatabase(database);
    ShowDatabaseProblem(m.database_path, IndexDamageText(database.damage), {"KESTRA CANNOT OPEN IT."});
    return false;
  }
  if (database.damage != IndexDamage::kNone) {
    ShowDatabaseProblem(m.database_path, IndexDamageText(database.damage),
                        {"IT IS OPENED READ-ONLY: ITS DEVICES CAN BE BROWSED AND DISPLAYED,",
                         "BUT NOTHING IS WRITTEN TO THE FILE."});
  }
  m.database = std::move(database);
  m.database_open = true;
  // A read-only database is browsed without its help file if need be.
  m.HelpFileStale = !DatabaseReadOnly(m.database) && DatabaseHelpFileNeeded(m.database_path);
  WriteDatabaseHelpFile();
  return true;
}

void LeaveOpenDatabase() {
  ManagerState& m = Manager();
  if (!m.database_open) return;
  WriteDatabaseHelpFile();
  LeaveCurveDatabase(m.database);
  m.database_open = false;
}

bool RefuseChangeIfReadOnly() {
  ManagerState& m = Manager();
  if (!DatabaseReadOnly(m.database)) return false;
  ShowMessageAndWait(common::kTitleColour, "DATABASE '" + m.CurrentDatabaseName + "' IS READ-ONLY: IT CANNOT BE CHANGED.  PRESS ANY KEY: ");
  return true;
}

bool ReportFailedChange(int error) {
  if (error == 0) return false;
  ShowMessageAndWait(common::kTitleColour, "THE CHANGE COULD NOT BE WRITTEN: " + FailureText(error) + ".  PRESS ANY KEY: ");
  return true;
}

bool SaveDeviceRecord(int record_number, const DeviceRecord& record) {
  ManagerState& m = Manager();
  if (RefuseChangeIfReadOnly()) return false;
  if (ReportFailedChange(TryWriteDevice(m.database, record_number, record))) return false;
  m.HelpFileStale = true;
  return true;
}

}  // namespace curvedb
