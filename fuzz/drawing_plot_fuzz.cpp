// Fuzz target: damaged drawings drawn with damaged devices.  A sound drawing
// with one device of each type in its slots, and the curve database holding
// those devices, are damaged by the input: each three bytes are a patch (a
// 16-bit offset into the drawing record followed by the nine device records,
// then the byte to store there).  The database is written, the drawing
// decoded into the drawing buffer and the whole graph drawn with tags and
// legend as the editor draws it.  Drawing must stay inside the screen and
// every table, and no value may reach an undefined conversion (the
// sanitizers watch).
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "curvedb/curve_file.h"
#include "machine/machine.h"
#include "menu/chain_block.h"
#include "plot/plot.h"
#include "project/project_file.h"
#include "tests/plot/plot_fixtures.h"

namespace {

constexpr int kDevices = 9;
constexpr size_t kDrawingBytes = project::kProjectRecordLength;
constexpr size_t kTotalBytes = kDrawingBytes + kDevices * curvedb::kCurveRecordLength;
using Bytes = std::array<uint8_t, kTotalBytes>;

// The sound drawing and its devices (type t at record 3 + t), encoded once.
const Bytes& SoundBytes() {
  static const Bytes bytes = [] {
    Bytes b{};
    machine::ResetMemoryForTesting();
    plot_fixture::EmptyDrawing();
    for (int type = 1; type <= kDevices; ++type) plot_fixture::FillSlot(type - 1, type, type, "FUZZ");
    project::DrawingRecord& drawing = menu::Chain().DrawingBuffer;
    plot_fixture::SetText(drawing.Slot[2].LabelText, sizeof drawing.Slot[2].LabelText, "TAGGED");
    drawing.Slot[2].LabelCurrent = 300;
    drawing.Slot[2].LabelTime = 10;
    project::EncodeDrawingRecord(drawing, std::span<uint8_t, kDrawingBytes>(b.data(), kDrawingBytes));
    for (int type = 1; type <= kDevices; ++type) {
      uint8_t* record = b.data() + kDrawingBytes + (type - 1) * curvedb::kCurveRecordLength;
      curvedb::EncodeDeviceRecord(plot_fixture::RecordFor(type),
                                  std::span<uint8_t, curvedb::kCurveRecordLength>(record, curvedb::kCurveRecordLength));
    }
    return b;
  }();
  return bytes;
}

// A drive C of its own holding the curve database "FUZZ.CRV".
void PrepareDrive() {
  static const std::string directory = [] {
    char pattern[] = "/tmp/kestra-drawing-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    return std::string(pattern);
  }();
  machine::MapDrive('C', directory);
  machine::SetCurrentDrive(2);
  static const bool created = [] {
    curvedb::CreateCurveDatabase("C:\\FUZZ.CRV");
    return true;
  }();
  (void)created;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes bytes = SoundBytes();
  for (size_t i = 0; i + 3 <= size; i += 3) {
    const size_t offset = (data[i] | (data[i + 1] << 8)) % kTotalBytes;
    bytes[offset] = data[i + 2];
  }

  machine::ResetMemoryForTesting();
  PrepareDrive();
  machine::SetVideoMode(machine::kModeGraphics);
  menu::ChainBlock& chain = menu::Chain();
  chain.Toolkit.ScreenMode = plot::kGraphicsScreenMode;
  chain.Plot.HostNumber = 2;
  chain.Plot.Window = {365, 10, 806, 557};

  machine::RecordFile file = machine::OpenRecordFile("C:\\FUZZ.CRV", curvedb::kCurveRecordLength);
  for (int type = 1; type <= kDevices; ++type) {
    const size_t offset = kDrawingBytes + (type - 1) * curvedb::kCurveRecordLength;
    machine::WriteRecord(file, 3 + type, std::span<const uint8_t>(bytes.data() + offset, curvedb::kCurveRecordLength));
  }
  machine::CloseRecordFile(file);

  chain.DrawingBuffer = project::DecodeDrawingRecord(std::span<const uint8_t, kDrawingBytes>(bytes.data(), kDrawingBytes));
  plot::TakeDrawingAxes(chain.DrawingBuffer);
  plot::PlotDrawingCurves(plot_fixture::kColours, plot_fixture::kPatterns, 1);
  return 0;
}
