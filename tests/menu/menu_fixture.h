// The fixture of the master menu's screen tests: a temporary directory with
// a drive D holding the project D:\JOBS\PLANT (three drawings), a program
// drive K whose programs are the real master menu and the chain probe under
// the names of the programs it hands control to, a configuration file that
// maps both, and a runner of the headless host with a key script.
#pragma once

#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "project/project_file.h"
#include "tests/support/host_run.h"
#include "tests/support/test_directory.h"

namespace menu_test {

namespace fs = std::filesystem;

using RunResult = kestra_test::HostRun;

class MenuFixture {
 public:
  MenuFixture() {
    fs::create_directories(root_.path / "d" / "JOBS");
    fs::create_directories(root_.path / "prog");
    fs::create_directories(root_.path / "work");
    const fs::path bin = KESTRA_PROGRAM_DIR;
    for (const char* file : {"kestra1", "KESTRA.FRM", "KESTRA.HLP", "KEYHELP.HLP"}) Place(bin / file, file);
    for (const char* program : {"kestra2", "kestra3", "kestra5", "kestraf", "kestrap"}) Place(CHAIN_PROBE, program);
    WriteText("kestra.ini",
              "[drives]\nD = " + (root_.path / "d").string() + "\nK = " + (root_.path / "prog").string() + "\n");
    WriteProject(3);
  }

  fs::path Path(const std::string& name) const { return root_.path / name; }
  fs::path ProjectPath() const { return root_.path / "d" / "JOBS" / "PLANT.KPJ"; }

  void WriteText(const std::string& name, const std::string& text) const { root_.Write(name, text); }
  std::string ReadText(const fs::path& path) const { return kestra_test::ReadText(path); }

  // The project file with a general record, the cover page and `drawings`
  // drawings titled "FEEDER 1", "FEEDER 2", ...
  void WriteProject(int drawings) const {
    std::array<uint8_t, project::kProjectRecordLength> bytes{};
    std::string file;
    auto add = [&] { file.append(reinterpret_cast<const char*>(bytes.data()), bytes.size()); };
    project::GeneralProjectRecord general = project::NewGeneralProjectRecord("01-02-2024", "D:\\JOBS\\");
    std::memcpy(general.ProjectName, "PLANT EXTENSION", 15);
    project::EncodeGeneralProjectRecord(general, bytes);
    add();
    for (int r = 0; r < 3; ++r) {
      project::EncodeCoverPageRecord(project::NewCoverPageRecord(), bytes);
      add();
    }
    for (int n = 1; n <= drawings; ++n) {
      project::DrawingRecord drawing = project::NewDrawingRecord(n);
      const std::string title = "FEEDER " + std::to_string(n);
      std::memset(drawing.DrawingTitle, ' ', sizeof drawing.DrawingTitle);
      std::memcpy(drawing.DrawingTitle, title.data(), title.size());
      project::EncodeDrawingRecord(drawing, bytes);
      add();
    }
    std::ofstream(ProjectPath(), std::ios::binary) << file;
  }

  // Runs the master menu (or `program`: the program and its arguments) on
  // the project under the headless host with `script`.
  RunResult Run(const std::string& script, const std::vector<std::string>& program = {"kestra1"}) const {
    WriteText("script.keys", script);
    std::vector<std::string> more = {"--config", "../kestra.ini", "--project", "D:\\JOBS\\PLANT", "--"};
    more.insert(more.end(), program.begin(), program.end());
    return kestra_test::RunKestra(Path("work"), kestra_test::HeadlessScript("../script.keys", ".", more));
  }

 private:
  // A file of the program drive: a hard link where the file system allows
  // one, else a copy (the DOS layer refuses links that leave a drive).
  void Place(const fs::path& from, const std::string& name) const {
    std::error_code error;
    fs::create_hard_link(from, root_.path / "prog" / name, error);
    if (error) fs::copy_file(from, root_.path / "prog" / name);
  }

  kestra_test::TestDirectory root_{"kestra-menu"};
};

}  // namespace menu_test
