// Fixture of the drawing screen tests: a temporary directory (drive C:)
// holding a project, the curve database "FIXTURE.CRV" with one device of each
// type, a program drive K: with the editor, its form and help files and a
// stand-in master menu, and a configuration file mapping both; a runner that
// shows each drawing of the project under the headless host and snaps it; and
// the snapshots read back (PNG pixels as 0xRRGGBB, the text rows as code
// points).  Device records and slot settings come from the plot engine's test
// fixtures.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/plot/plot_fixtures.h"
#include "curvedb/curve_file.h"
#include "machine/byte_codec.h"
#include "machine/machine.h"
#include "menu/chain_block.h"
#include "project/project_file.h"
#include "tests/support/host_run.h"
#include "tests/support/png_snapshot.h"
#include "tests/support/program_drive.h"
#include "tests/support/text_snapshot.h"
#include "tests/support/test_directory.h"

namespace plot_screen {

namespace fs = std::filesystem;
using kestra_test::ReadText;
using kestra_test::ReadTextRows;
using Image = kestra_test::SnapshotImage;

// One snapped drawing: its pixels and its 30 text rows.
struct Shot {
  Image image;
  std::vector<std::u32string> rows;
};

inline Image ReadPng(const fs::path& path) { return kestra_test::ReadPngSnapshot(path); }

// A device to place in a slot: fixture type, colour and hatch index.
struct Device {
  int slot;  // 0..9
  int type;  // 1..9
  int colour_index;
  int hatch_index;
};

class ScreenFixture {
 public:
  ScreenFixture() {
    machine::ResetMemoryForTesting();
    machine::MapDrive('C', root_.path.string());
    machine::SetCurrentDrive(2);
    const fs::path prog = root_.path / "prog";
    kestra_test::MakeProgramDrive(prog, KESTRA_PROGRAM_DIR, "kestra2");
    fs::create_directories(root_.path / "snaps");
    std::ofstream(root_.path / "kestra.ini")
        << "[drives]\nC = " << root_.path.string() << "\nK = " << prog.string() << "\n";
    WriteDatabase();
  }

  // A new drawing with the given devices in their slots (settings of the
  // engine's fixtures); every other slot empty.
  static project::DrawingRecord DrawingWith(const std::vector<Device>& devices,
                                            const project::DrawingRecord& base = project::NewDrawingRecord(1)) {
    project::DrawingRecord& buffer = menu::Chain().DrawingBuffer;
    buffer = base;
    for (const Device& d : devices) {
      plot_fixture::FillSlot(d.slot, d.type, d.colour_index);
      buffer.Slot[d.slot].HatchIndex = static_cast<int16_t>(d.hatch_index);
    }
    return buffer;
  }

  // Writes the project PLANT with these drawings, runs the editor on it,
  // snaps each drawing in turn (PgDn between them) and leaves with Esc.  The
  // snapshots are copied to the artefact directory as STEM-N.png.  Returns
  // the shots; an empty vector when the run failed (log_ tells why).
  std::vector<Shot> Show(const std::vector<project::DrawingRecord>& drawings, const std::string& stem) {
    std::string script;
    for (size_t n = 1; n <= drawings.size(); ++n) {
      if (n > 1) script += "key PgDn\n";
      script += "snap drawing" + std::to_string(n) + "\n";
    }
    script += "key Esc\nend 0\n";
    if (Run(drawings, script) != 0) return {};
    std::vector<Shot> shots;
    for (size_t n = 1; n <= drawings.size(); ++n) {
      shots.push_back(Snap("drawing" + std::to_string(n), stem + "-" + std::to_string(n)));
    }
    return shots;
  }

  // Writes the project PLANT with these drawings and runs the editor on it
  // with a key script (the text of a .keys file).  Returns the host's exit
  // status: 0 when the script ran and every check held (log_ tells why not).
  int Run(const std::vector<project::DrawingRecord>& drawings, const std::string& script) {
    WriteProject(drawings);
    std::ofstream(root_.path / "script.keys") << script;
    const kestra_test::HostRun run = kestra_test::RunKestra(
        root_.path, kestra_test::HeadlessScript("script.keys", "snaps",
                                                {"--config", "kestra.ini", "--project", "C:\\PLANT", "--",
                                                 (root_.path / "prog" / "kestra2").string()}));
    log_ = run.Log();
    return run.status;
  }

  // The snapshot NAME of the last run, its PNG kept as artefact STEM.png.
  Shot Snap(const std::string& name, const std::string& stem) const {
    const fs::path base = root_.path / "snaps" / name;
    const fs::path artefacts = PLOT_SCREEN_ARTEFACT_DIR;
    std::error_code ignored;
    fs::create_directories(artefacts, ignored);
    fs::copy_file(base.string() + ".png", artefacts / (stem + ".png"), fs::copy_options::overwrite_existing, ignored);
    return {ReadPng(base.string() + ".png"), ReadTextRows(base.string() + ".txt")};
  }

  // Puts a device record into FIXTURE.CRV at `number`.
  static void WriteDevice(int number, const curvedb::DeviceRecord& record) {
    machine::RecordFile file = machine::OpenRecordFile("C:\\FIXTURE.CRV", curvedb::kCurveRecordLength);
    std::array<uint8_t, curvedb::kCurveRecordLength> bytes{};
    curvedb::EncodeDeviceRecord(record, bytes);
    machine::WriteRecord(file, number, bytes);
    machine::CloseRecordFile(file);
  }

  // Drawing n of the project as the last run left it.
  static project::DrawingRecord SavedDrawing(int n) {
    machine::RecordFile file = machine::OpenRecordFile("C:\\PLANT.KPJ", project::kProjectRecordLength);
    std::array<uint8_t, project::kProjectRecordLength> bytes{};
    machine::ReadRecord(file, n + 4, bytes);
    machine::CloseRecordFile(file);
    return project::DecodeDrawingRecord(bytes);
  }

  const std::string& log() const { return log_; }

 private:
  // FIXTURE.CRV: the engine fixture's device of type t at record 3 + t.
  static void WriteDatabase() {
    curvedb::CreateCurveDatabase("C:\\FIXTURE.CRV");
    for (int type = 1; type <= 9; ++type) WriteDevice(3 + type, plot_fixture::RecordFor(type));
  }

  static void WriteProject(const std::vector<project::DrawingRecord>& drawings) {
    machine::DeleteFile("C:\\PLANT.KPJ");
    machine::RecordFile file = machine::OpenRecordFile("C:\\PLANT.KPJ", project::kProjectRecordLength);
    std::array<uint8_t, project::kProjectRecordLength> bytes{};
    project::GeneralProjectRecord general = project::NewGeneralProjectRecord("01-01-2027", "C:\\");
    machine::SetFixedText(general.DefaultCurveDatabase, "FIXTURE");
    project::EncodeGeneralProjectRecord(general, bytes);
    machine::WriteRecord(file, 1, bytes);
    for (int n = 2; n <= 4; ++n) {
      project::EncodeCoverPageRecord(project::NewCoverPageRecord(), bytes);
      machine::WriteRecord(file, n, bytes);
    }
    for (size_t n = 0; n < drawings.size(); ++n) {
      project::EncodeDrawingRecord(drawings[n], bytes);
      machine::WriteRecord(file, static_cast<int>(n) + 5, bytes);
    }
    machine::CloseRecordFile(file);
  }

  kestra_test::TestDirectory root_{"kestra-plotscreen"};
  std::string log_;
};

}  // namespace plot_screen
