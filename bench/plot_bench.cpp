// Speed of the drawing driver: a drawing of ten devices (fuses, breakers,
// transformer, cable, motor and relay) with tags and the legend, drawn into
// the framebuffer from a curve database on a mapped drive.
#include <benchmark/benchmark.h>

#include "tests/plot/plot_fixtures.h"

namespace {

void SetUpDrawing() {
  machine::ResetMemoryForTesting();
  machine::SetVideoMode(machine::kModeGraphics);
  menu::ChainBlock& chain = menu::Chain();
  chain.Toolkit.ScreenMode = plot::kGraphicsScreenMode;
  chain.Plot.HostNumber = 2;
  chain.Plot.Window = {365, 10, 806, 557};
  chain.Plot.GridDensity = 2;
  chain.Plot.GridLineStyle = 3;
  chain.Plot.CurrentMultiplier = 1;
  chain.Plot.Axis = {0.1f, 10000.0f, 0.01f, 1000.0f};
  plot::ComputeAxisScales();
  plot_fixture::EmptyDrawing();
  for (int type = 1; type <= 9; ++type) plot_fixture::FillSlot(type - 1, type, type);
  plot_fixture::FillSlot(9, 1, 10);
  project::DrawingRecord& drawing = chain.DrawingBuffer;
  drawing.Slot[9].SettingValues[13] = 400;
  const int16_t sequence[10] = {6, 1, 3, 4, 7, 5, 8, 2, 9, 1};
  std::copy(sequence, sequence + 10, drawing.OneLineSequence);
  for (int s = 0; s < 10; ++s) {
    plot_fixture::SetText(drawing.Slot[s].LabelText, 13, "DEVICE " + std::to_string(s + 1));
    drawing.Slot[s].LabelCurrent = 20.0f * static_cast<float>(s + 1) * static_cast<float>(s + 1);
    drawing.Slot[s].LabelTime = 500.0f / static_cast<float>(s + 1);
  }
}

void BM_PlotDrawingCurvesTenDevices(benchmark::State& state) {
  plot_fixture::FixtureDatabase database;
  SetUpDrawing();
  for (auto _ : state) {
    plot::PlotDrawingCurves(plot_fixture::kColours, plot_fixture::kPatterns, 1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlotDrawingCurvesTenDevices)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
