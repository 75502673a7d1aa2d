// Screen test: KESTRA4 under the headless console host on a fixture project
// with an options file that sends drawing 1 to an EPS file; the file must be
// a PostScript program that Ghostscript runs without error (when installed).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/options_record.h"
#include "project/project_file.h"
#include "tests/support/host_run.h"
#include "tests/support/test_directory.h"
#include "tests/support/test_files.h"

namespace {

using kestra_test::ReadText;

void WriteBytes(const std::filesystem::path& path, const uint8_t* bytes, size_t size, bool append) {
  std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

// A project PLANT on drive D: holding one drawing, and the options file
// sending drawing 1 to `destination` (3 a file of format 9, EPS).
void WriteHardcopyFixture(const std::filesystem::path& dir, const project::DrawingRecord& drawing, int destination) {
  std::filesystem::create_directories(dir / "data");
  std::filesystem::create_directories(dir / "empty");
  uint8_t record[project::kProjectRecordLength];
  const std::filesystem::path kpj = dir / "data" / "PLANT.KPJ";
  project::EncodeGeneralProjectRecord(project::NewGeneralProjectRecord("01-02-2024", "D:\\"), record);
  WriteBytes(kpj, record, sizeof record, false);
  project::EncodeCoverPageRecord(project::NewCoverPageRecord(), record);
  for (int r = 2; r <= 4; ++r) WriteBytes(kpj, record, sizeof record, true);
  project::EncodeDrawingRecord(drawing, record);
  WriteBytes(kpj, record, sizeof record, true);
  common::OptionsRecord options = common::DefaultOptionsRecord();
  options.OutputDestination = static_cast<int16_t>(destination);
  options.PlotFormat = 9;
  options.DrawingSelection[0] = 1;
  uint8_t option_bytes[common::kOptionsRecordLength];
  common::EncodeOptionsRecord(options, option_bytes);
  WriteBytes(dir / "KESTRA.OPT", option_bytes, sizeof option_bytes, false);
}

kestra_test::HostRun RunHardcopy(const std::filesystem::path& dir, const std::filesystem::path& script) {
  return kestra_test::RunKestra(
      dir, kestra_test::HeadlessScript(script, dir,
                                       {"--drive", "D=" + (dir / "data").string(), "--drive",
                                        "K=" + (dir / "empty").string(), "--project", "D:\\PLANT", "--", "kestra4"}));
}

TEST(HardcopyScreens, EpsRunThenMissingMenuProgram) {
  const kestra_test::TestDirectory temp("kestra-hardcopy");
  const std::filesystem::path& dir = temp.path;
  WriteHardcopyFixture(dir, project::NewDrawingRecord(1), 3);
  const kestra_test::HostRun run = RunHardcopy(dir, std::filesystem::path(KESTRA_SCRIPT_DIR) / "eps_run.keys");
  EXPECT_EQ(run.status, 0) << run.Log();
  const std::filesystem::path eps = dir / "data" / "PLANT1.EPS";
  ASSERT_TRUE(std::filesystem::exists(eps)) << run.Log();
  EXPECT_EQ(ReadText(eps).rfind("%!PS-Adobe-3.0 EPSF-3.0", 0), 0u);
  if (std::system("command -v gs > /dev/null 2>&1") == 0) {
    const std::string gs = "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=nullpage '" + eps.string() + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(gs.c_str()), 0);
  }
}

// A damaged drawing whose voltage is infinite: the screen preview and the
// EPS file give its voltage as 0, never as "inf".
TEST(HardcopyScreens, ADamagedVoltageIsShownAsZero) {
  const kestra_test::TestDirectory temp("kestra-hardcopy");
  const std::filesystem::path& dir = temp.path;
  project::DrawingRecord drawing = project::NewDrawingRecord(1);
  drawing.DrawingVoltage = INFINITY;
  WriteHardcopyFixture(dir, drawing, 1);
  std::ofstream(dir / "preview.keys") << "expect VOLTAGE: 0\nexpect-not inf\nkey Esc\n"
                                      << "expect IS MISSING!\nkey Esc\nend 1\n";
  kestra_test::HostRun run = RunHardcopy(dir, dir / "preview.keys");
  EXPECT_EQ(run.status, 0) << run.Log();
  WriteHardcopyFixture(dir, drawing, 3);
  run = RunHardcopy(dir, std::filesystem::path(KESTRA_SCRIPT_DIR) / "eps_run.keys");
  EXPECT_EQ(run.status, 0) << run.Log();
  const std::string eps = ReadText(dir / "data" / "PLANT1.EPS");
  EXPECT_NE(eps.find("VOLTAGE: 0"), std::string::npos);
  EXPECT_EQ(eps.find("VOLTAGE: inf"), std::string::npos);
}

}  // namespace
