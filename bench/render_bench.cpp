// Rendering a full 640 x 480 graphics frame, beside a plain copy of the same
// number of output bytes as the reference for what memory bandwidth allows.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "machine/memory.h"
#include "machine/render.h"
#include "machine/video.h"

namespace {

void BM_RenderGraphicsFrame(benchmark::State& state) {
  machine::ResetMemoryForTesting();
  machine::SetVideoMode(machine::kModeGraphics);
  machine::VideoState& video = machine::Memory().video;
  for (int i = 0; i < machine::kGraphicsWidth * machine::kGraphicsHeight; ++i) {
    video.pixels[i] = static_cast<uint8_t>((i * 7 + i / 640) & 15);
  }
  machine::Frame frame;
  machine::RenderFrame(video, frame);
  for (auto _ : state) {
    machine::RenderFrame(video, frame);
    benchmark::DoNotOptimize(frame.pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RenderGraphicsFrame)->Unit(benchmark::kMicrosecond);

void BM_CopyFrameBytes(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(machine::kGraphicsWidth) * machine::kGraphicsHeight * 4;
  std::vector<uint8_t> source(bytes, 1);
  std::vector<uint8_t> target(bytes);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), bytes);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyFrameBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
