// Fixtures of the editor's tests: a fresh machine with drive C: mapped to a
// temporary directory (removed afterwards), and builders of the project file
// and the curve database the editor works on.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "curvedb/curve_file.h"
#include "machine/byte_codec.h"
#include "machine/machine.h"
#include "menu/chain_block.h"
#include "project/project_file.h"
#include "tests/support/test_directory.h"
#include "tests/support/fresh_machine.h"

namespace editor_test {

// Writes a project file of `drawings` drawings ("DRAWING #n" each) whose
// default curve database is `database`.
inline void WriteProject(const std::string& dos_path, int drawings, const std::string& database) {
  machine::RecordFile file = machine::OpenRecordFile(dos_path, project::kProjectRecordLength);
  std::array<uint8_t, project::kProjectRecordLength> bytes{};
  project::GeneralProjectRecord general = project::NewGeneralProjectRecord("01-01-2027", "C:\\");
  machine::SetFixedText(general.DefaultCurveDatabase, database);
  project::EncodeGeneralProjectRecord(general, bytes);
  machine::WriteRecord(file, 1, bytes);
  for (int n = 2; n <= 4; ++n) {
    project::EncodeCoverPageRecord(project::NewCoverPageRecord(), bytes);
    machine::WriteRecord(file, n, bytes);
  }
  for (int n = 1; n <= drawings; ++n) {
    project::EncodeDrawingRecord(project::NewDrawingRecord(n), bytes);
    machine::WriteRecord(file, n + 4, bytes);
  }
  machine::CloseRecordFile(file);
}

inline curvedb::DeviceRecord Fuse(const std::string& model, int rating, float melt, float clear) {
  curvedb::DeviceRecord record{};
  curvedb::InitDeviceRecord(record);
  machine::SetFixedText(record.Model, model);
  record.DeviceType = curvedb::kFuse;
  record.Rating = static_cast<int16_t>(rating);
  record.MeltI2t = melt;
  record.ClearI2t = clear;
  for (int p = 0; p < 4; ++p) {
    const float current = static_cast<float>(rating) * (2.0f + 3.0f * static_cast<float>(p));
    const float time = 100.0f / static_cast<float>((p + 1) * (p + 1) * (p + 1));
    record.CurveCurrent[p][0] = current * 0.9f;
    record.CurveTime[p][0] = time;
    record.CurveCurrent[p][1] = current * 1.1f;
    record.CurveTime[p][1] = time;
    record.CurveCurrent[p][2] = current;
    record.CurveTime[p][2] = time;
  }
  // Band 3 point 1 doubles as the device's second rating value.
  record.CurveCurrent[0][2] = static_cast<float>(rating);
  record.CurveTime[0][2] = 1000.0f;
  return record;
}

// A database holding the given devices in list order.
inline void WriteDatabase(const std::string& dos_path, const std::vector<curvedb::DeviceRecord>& devices) {
  curvedb::CreateCurveDatabase(dos_path);
  curvedb::CurveDatabase database = curvedb::OpenCurveDatabase(dos_path);
  for (size_t i = 0; i < devices.size(); ++i) {
    const int number = i == 0 ? database.index.entry[1] : curvedb::AddDevice(database, static_cast<int>(i) + 1);
    curvedb::WriteDevice(database, number, devices[i]);
  }
  curvedb::LeaveCurveDatabase(database);
}

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kestra_test::ResetFreshMachine({{'C', root_.path}}, 'C');
  }
  void TearDown() override { machine::LocalClearConsole(); }
  kestra_test::TestDirectory root_{"kestra-editor"};
};

}  // namespace editor_test
