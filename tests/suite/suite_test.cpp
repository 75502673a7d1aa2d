// The whole-suite scenario: `kestra` starts at project selection with a key
// script and a configuration file that maps drive D: to a temporary
// directory; the script creates a project, its curve database and a drawing,
// runs the reports and a hardcopy to files and exits.  The test then reads the
// files the programs left with the real record codecs, and checks the exported
// picture with the tools people use (Ghostscript for EPS, Pillow for PCX) when
// they are installed.  The screen snapshots are kept under the build tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "curvedb/curve_file.h"
#include "machine/byte_codec.h"
#include "project/project_file.h"
#include "tests/support/host_run.h"
#include "tests/support/test_directory.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using kestra_test::ReadText;

void ReplaceLine(std::string& text, const std::string& line, const std::string& replacement) {
  const size_t at = text.find("\n" + line + "\n");
  ASSERT_NE(at, std::string::npos) << line;
  text.replace(at + 1, line.size(), replacement);
}

template <size_t Length>
std::span<const uint8_t, Length> RecordOf(const std::vector<uint8_t>& image, int number) {
  return std::span<const uint8_t, Length>(image.data() + static_cast<size_t>(number - 1) * Length, Length);
}

// One hardcopy format of the scenario: its line of the form, how many fields
// down from the drawing list it stands, and the file drawing 1 goes to.
struct Hardcopy {
  const char* name;
  const char* label;
  int fields_after_drawing;
  const char* file;
};

void PrintTo(const Hardcopy& format, std::ostream* out) { *out << format.name; }

class WholeSuite : public ::testing::TestWithParam<Hardcopy> {
 protected:
  void SetUp() override {
    fs::create_directories(dir_.path / "c");
    fs::create_directories(dir_.path / "d" / "JOBS");
    snapshots_ = fs::path(KESTRA_ARTEFACT_DIR) / GetParam().name;
    fs::remove_all(snapshots_);
    fs::create_directories(snapshots_);
    std::ofstream(dir_.path / "kestra.ini") << "[drives]\nC=c\nD=d\n[display]\nmode=headless\n";
  }

  // The scenario's script with this run's hardcopy format in place of EPS.
  fs::path Script() {
    std::string script = ReadText(fs::path(KESTRA_SCRIPT_DIR) / "whole_suite.keys");
    const Hardcopy& format = GetParam();
    ReplaceLine(script, "key Enter*39 Space", "key Enter*" + std::to_string(format.fields_after_drawing) + " Space");
    ReplaceLine(script, "expect (√) POSTSCRIPT EPS", std::string("expect (√) ") + format.label);
    ReplaceLine(script, "expect (√) POSTSCRIPT EPS", std::string("expect (√) ") + format.label);
    const fs::path path = dir_.path / "scenario.keys";
    std::ofstream(path, std::ios::binary) << script;
    return path;
  }

  // Runs `kestra` from project selection; returns its exit status.
  int RunSuite() {
    const kestra_test::HostRun run =
        kestra_test::RunKestra(dir_.path, kestra_test::HeadlessScript(Script(), snapshots_, {"--config", "kestra.ini"}));
    log_ = run.Log();
    return run.status;
  }

  kestra_test::TestDirectory dir_{"kestra-suite"};
  fs::path snapshots_;
  std::string log_;
};

TEST_P(WholeSuite, FromANewProjectToTheHardcopyAndTheExit) {
  ASSERT_EQ(RunSuite(), 0) << log_;

  // The project file: general record, three cover records, drawing 1 with
  // both fuses picked from the new database.
  const std::vector<uint8_t> project = ReadBytes(dir_.path / "d" / "JOBS" / "PLANT.KPJ");
  ASSERT_EQ(project.size(), 5u * project::kProjectRecordLength);
  const project::GeneralProjectRecord general =
      project::DecodeGeneralProjectRecord(RecordOf<project::kProjectRecordLength>(project, 1));
  EXPECT_EQ(machine::FixedTextTrimmed(general.ProjectName), "PLANT SUBSTATION");
  EXPECT_EQ(machine::FixedTextTrimmed(general.DefaultCurveDatabase), "PLANTDB");
  EXPECT_EQ(machine::FixedTextTrimmed(general.ProjectDirectory), "D:\\JOBS\\");
  const project::DrawingRecord drawing =
      project::DecodeDrawingRecord(RecordOf<project::kProjectRecordLength>(project, 5));

  // The database, where the manager created it (the current directory, C:).
  const std::vector<uint8_t> database = ReadBytes(dir_.path / "c" / "PLANTDB.CRV");
  ASSERT_EQ(database.size(), 5u * curvedb::kCurveRecordLength);
  curvedb::DeviceIndex index{};
  curvedb::LoadIndex(std::span<const uint8_t>(database.data(), 3 * curvedb::kCurveRecordLength), index);
  ASSERT_EQ(index.count, 2);
  const struct {
    const char* model;
    int position, rating;
    float clear_i2t, first_current;
  } fuses[] = {{"FUSE200", 1, 200, 12000, 400}, {"FUSE100", 2, 100, 1500, 200}};
  for (const auto& fuse : fuses) {
    SCOPED_TRACE(fuse.model);
    const int number = index.entry[fuse.position];
    const curvedb::DeviceRecord record =
        curvedb::DecodeDeviceRecord(RecordOf<curvedb::kCurveRecordLength>(database, number));
    EXPECT_EQ(machine::FixedTextTrimmed(record.Model), fuse.model);
    EXPECT_EQ(record.DeviceType, curvedb::kFuse);
    EXPECT_EQ(record.Rating, fuse.rating);
    EXPECT_FLOAT_EQ(record.ClearI2t, fuse.clear_i2t);
    // Band 3 as entered, bands 1 and 2 generated from it.
    EXPECT_FLOAT_EQ(record.CurveCurrent[0][2], fuse.first_current);
    EXPECT_FLOAT_EQ(record.CurveCurrent[0][0], 0.9f * fuse.first_current);
    EXPECT_FLOAT_EQ(record.CurveCurrent[0][1], 1.1f * fuse.first_current);
    EXPECT_FLOAT_EQ(record.CurveTime[2][0], record.CurveTime[2][2]);
    // The drawing's slot names this record.
    const project::DeviceSlot& slot = drawing.Slot[fuse.position == 2 ? 0 : 1];
    EXPECT_EQ(machine::FixedTextTrimmed(slot.DeviceId), fuse.model);
    EXPECT_EQ(machine::FixedTextTrimmed(slot.CurveFileName), "PLANTDB");
    EXPECT_EQ(slot.CurveRecordNumber, number);
    EXPECT_EQ(slot.SettingValues[12], fuse.rating);
  }
  const std::string help = ReadText(dir_.path / "c" / "PLANTDB.HLP");
  EXPECT_NE(help.find("\xB0" "FUSE200       \xF0"), std::string::npos);
  EXPECT_NE(help.find("\xB0" "FUSE100       \xF0"), std::string::npos);

  // The report file: CR LF lines, a form feed between pages and one at the end.
  const std::string report = ReadText(dir_.path / "d" / "PLANT.RPT");
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report.back(), '\f');
  for (const char* text : {"GENERAL PROJECT DATA REPORT", "PROJECT NAME:           PLANT SUBSTATION",
                           "DRAWING SUMMARY REPORT", "1  FUSE100        PLANTDB    FUSE",
                           "2  FUSE200        PLANTDB    FUSE", "DEVICE 1: FUSE100 (PLANTDB.CRV)  FUSE",
                           "MELT I2T: 4000          CLEAR I2T: 12000",
                           "DEVICE LIBRARY DATA SUMMARY REPORT: (PLANTDB.CRV)"}) {
    EXPECT_NE(report.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(report.find("MISSING"), std::string::npos);
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), std::count(report.begin(), report.end(), '\r'));

  // The hardcopy of drawing 1, read by the tools people use.
  const fs::path picture = dir_.path / "d" / GetParam().file;
  ASSERT_TRUE(fs::exists(picture));
  const std::string bytes = ReadText(picture);
  if (std::string(GetParam().name) == "eps") {
    EXPECT_EQ(bytes.rfind("%!PS-Adobe-3.0 EPSF-3.0", 0), 0u);
    EXPECT_NE(bytes.find("(DRAWING: DRAWING #1"), std::string::npos);
    if (std::system("command -v gs > /dev/null 2>&1") == 0) {
      const std::string gs = "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=nullpage '" + picture.string() + "' > /dev/null 2>&1";
      EXPECT_EQ(std::system(gs.c_str()), 0);
    }
  } else {
    ASSERT_GT(bytes.size(), 128u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0x0A);
    if (std::system("/usr/bin/python3 -c 'import PIL' > /dev/null 2>&1") == 0) {
      const std::string pillow = "/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                                 "im.load(); sys.exit(0 if im.size == (640, 480) else 1)\" '" +
                                 picture.string() + "'";
      EXPECT_EQ(std::system(pillow.c_str()), 0);
    }
  }

  // The graph snapshot of the editor is kept as a picture.
  const std::vector<uint8_t> png = ReadBytes(snapshots_ / "drawing.png");
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  EXPECT_EQ(png[2], 'N');
  EXPECT_EQ(png[3], 'G');
}

INSTANTIATE_TEST_SUITE_P(Hardcopies, WholeSuite,
                         ::testing::Values(Hardcopy{"eps", "POSTSCRIPT EPS", 39, "PLANT1.EPS"},
                                           Hardcopy{"pcx", "PCX PICTURE", 38, "PLANT1.PCX"}),
                         [](const ::testing::TestParamInfo<Hardcopy>& info) { return std::string(info.param.name); });

}  // namespace
