// Running the suite under the headless console host for the project
// programs' screen tests: a temporary working directory (drive C:) with a
// data drive D:, the real `kestra` executable with a key script, and
// fixture project files written with the real record codecs.  Drive C: also
// holds the arrival probe as "kestra1": a hand-over to the master menu lands
// there and shows the project members that arrived ("ARRIVED D:\JOBS\PLANT
// D:PLANT \JOBS\ FLAG 1 PRODUCT KESTRA").
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "machine/byte_codec.h"
#include "project/old_project.h"
#include "project/project_file.h"
#include "tests/support/host_run.h"
#include "tests/support/test_directory.h"

namespace screen_support {

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadText(const std::filesystem::path& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// A current-layout project of `drawings` default drawings with a name, a
// client and a date in its general record.
inline std::vector<uint8_t> ProjectBytes(std::string_view name, std::string_view client, int drawings = 1,
                                         std::string_view date = "02-03-2026") {
  using namespace project;
  std::vector<uint8_t> bytes((4 + drawings) * kProjectRecordLength, 0);
  auto record = [&bytes](int number) {
    return std::span<uint8_t, kProjectRecordLength>(bytes.data() + (number - 1) * kProjectRecordLength,
                                                    kProjectRecordLength);
  };
  GeneralProjectRecord general = NewGeneralProjectRecord(date, "D:\\JOBS\\");
  machine::SetFixedText(general.ProjectName, name);
  machine::SetFixedText(general.ClientName, client);
  EncodeGeneralProjectRecord(general, record(1));
  CoverPageRecord cover = NewCoverPageRecord();
  machine::SetFixedText(cover.CoverLines[0], std::string(name) + " COVER");
  for (int number = 2; number <= 4; ++number) EncodeCoverPageRecord(cover, record(number));
  for (int n = 1; n <= drawings; ++n) EncodeDrawingRecord(NewDrawingRecord(n), record(4 + n));
  return bytes;
}

// An old project without drawings whose name is OLD MILL and date
// 12-31-1990.
inline std::vector<uint8_t> OldProjectBytes() {
  using namespace project;
  std::vector<uint8_t> bytes(kOldProjectLength, ' ');
  OldGeneralRecord general{};
  for (char* field : {general.ProjectDate, general.ProjectLocation, general.ProjectName, general.ProjectDesigner,
                      general.ClientName, general.ClientAddress, general.ClientCity})
    std::fill(field, field + 20, ' ');
  std::fill(general.ClientPhone, general.ClientPhone + 18, ' ');
  machine::SetFixedText(general.ProjectDate, "12-31-1990");
  machine::SetFixedText(general.ProjectName, "OLD MILL");
  EncodeOldGeneralRecord(general, std::span<uint8_t, kOldRecordLength>(bytes.data(), kOldRecordLength));
  return bytes;
}

class SuiteRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_.path / "d" / "JOBS");
    // The master menu's stand-in on drive C:, where the hand-over finds it.
    std::filesystem::copy_file(KESTRA_PROBE, dir_.path / "kestra1");
  }
  std::filesystem::path D(std::string_view relative) const { return dir_.path / "d" / std::string(relative); }

  // Runs `kestra` with the script and options; returns its exit status and
  // keeps its output for failure messages.
  int RunSuite(const std::string& script, const std::vector<std::string>& options = {}) {
    std::vector<std::string> more = {"--drive", "D=" + (dir_.path / "d").string()};
    more.insert(more.end(), options.begin(), options.end());
    const kestra_test::HostRun run = kestra_test::RunKestra(
        dir_.path, kestra_test::HeadlessScript(std::filesystem::path(KESTRA_SCRIPT_DIR) / script, dir_.path, more));
    log_ = run.Log();
    return run.status;
  }

  kestra_test::TestDirectory dir_{"kestra-projscreen"};
  std::string log_;
};

}  // namespace screen_support
