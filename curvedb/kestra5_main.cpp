// KESTRA5: the curve database manager.
#include "common/runtime_error.h"
#include "curvedb/manager.h"

int main() {
  return common::RunMenuProgram([] { curvedb::StartCurveDatabaseProgram(); });
}
