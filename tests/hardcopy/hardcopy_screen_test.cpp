// Screen test: KESTRA4 under the headless console host on a fixture project
// with an options file that sends drawing 1 to an EPS file; the file must be
// a PostScript program that Ghostscript runs without error (when installed).
#include <gtest/gtest.h>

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

TEST(HardcopyScreens, EpsRunThenMissingMenuProgram) {
  const kestra_test::TestDirectory temp("kestra-hardcopy");
  const std::filesystem::path& dir = temp.path;
  std::filesystem::create_directories(dir / "data");
  std::filesystem::create_directories(dir / "empty");
  uint8_t record[project::kProjectRecordLength];
  const std::filesystem::path kpj = dir / "data" / "PLANT.KPJ";
  project::EncodeGeneralProjectRecord(project::NewGeneralProjectRecord("01-02-2024", "D:\\"), record);
  WriteBytes(kpj, record, sizeof record, false);
  project::EncodeCoverPageRecord(project::NewCoverPageRecord(), record);
  for (int r = 2; r <= 4; ++r) WriteBytes(kpj, record, sizeof record, true);
  project::EncodeDrawingRecord(project::NewDrawingRecord(1), record);
  WriteBytes(kpj, record, sizeof record, true);
  common::OptionsRecord options = common::DefaultOptionsRecord();
  options.OutputDestination = 3;
  options.PlotFormat = 9;
  options.DrawingSelection[0] = 1;
  uint8_t option_bytes[common::kOptionsRecordLength];
  common::EncodeOptionsRecord(options, option_bytes);
  WriteBytes(dir / "KESTRA.OPT", option_bytes, sizeof option_bytes, false);

  const kestra_test::HostRun run = kestra_test::RunKestra(
      dir, kestra_test::HeadlessScript(std::filesystem::path(KESTRA_SCRIPT_DIR) / "eps_run.keys", dir,
                                       {"--drive", "D=" + (dir / "data").string(), "--drive",
                                        "K=" + (dir / "empty").string(), "--project", "D:\\PLANT", "--", "kestra4"}));
  EXPECT_EQ(run.status, 0) << run.Log();
  const std::filesystem::path eps = dir / "data" / "PLANT1.EPS";
  ASSERT_TRUE(std::filesystem::exists(eps)) << run.Log();
  EXPECT_EQ(ReadText(eps).rfind("%!PS-Adobe-3.0 EPSF-3.0", 0), 0u);
  if (std::system("command -v gs > /dev/null 2>&1") == 0) {
    const std::string gs = "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=nullpage '" + eps.string() + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(gs.c_str()), 0);
  }
}

}  // namespace
