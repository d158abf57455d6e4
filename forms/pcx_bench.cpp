// DecodeImage of a full 640 x 480 picture against a memcpy of the 153,600
// bytes it decodes to, both measured in this run: memcpy_us is the copy's
// median time, memcpy_ratio the median decode time over it, best_ratio the
// same for the fastest of each. The form-like picture is the one the target
// is about; the noise picture is the worst case, nearly every byte a literal.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "device/draw.h"
#include "device/frame.h"
#include "device/memcpy_yardstick_bench_support.h"
#include "device/video_mode.h"
#include "forms/forms_context.h"
#include "forms/pcx.h"
#include "forms/pcx_writer.h"

namespace dvx {
namespace {

using test::Time;
using test::Timings;

constexpr size_t kDecodedBytes = 4 * 80 * 480;

// A form-like screen: a grey ground, framed panels, rows of text.
std::vector<uint8_t> FormPicture() {
  DeviceContext ctx;
  SelectAdapter(ctx, Adapter::VgaColour);
  SetVideoMode(ctx, video_mode::Vga);
  FillBox(ctx, 0, 0, 639, 479, 7);
  for (int16_t panel = 0; panel < 6; ++panel) {
    int16_t y = static_cast<int16_t>(16 + panel * 76);
    FillBox(ctx, 12, y, 627, static_cast<int16_t>(y + 64), 15);
    DrawBox(ctx, 12, y, 627, static_cast<int16_t>(y + 64), 8);
    for (int16_t row = 0; row < 3; ++row)
      DrawText(ctx, static_cast<int16_t>(2 + panel * 5 + row * 1), 3,
               "Customer name ......  Invoice no. ....  Amount due ........  Date ..", 0x0F01);
  }
  IndexedFrame frame;
  CaptureFrame(ctx, frame);
  PcxPalette palette{};
  for (size_t i = 0; i < 16; ++i)
    palette[i] = {frame.colours[i].red, frame.colours[i].green, frame.colours[i].blue};
  return EncodePcx(frame.width, frame.height, frame.pixels, palette);
}

// The worst case: every pixel random, so nearly every byte is a literal.
std::vector<uint8_t> NoisePicture() {
  std::mt19937 random(7);
  std::vector<uint8_t> pixels(640 * 480);
  for (auto& p : pixels) p = static_cast<uint8_t>(random() % 16);
  return EncodePcx(640, 480, pixels, PcxPalette{});
}

// The machine may be shared: the copies are timed in turns with the decodes,
// so that both see the same load, and the ratios are taken of the medians and
// of the best times.
void Decode(benchmark::State& state, std::vector<uint8_t> (*picture)()) {
  // In the temporary folder, not wherever the benchmarks are run from.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("dvx_pcx_bench_" + std::to_string(::getpid()) + ".pcx"))
          .string();
  std::vector<uint8_t> file = picture();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  FormsContext ctx;
  SelectAdapter(ctx, Adapter::VgaColour);
  SetVideoMode(ctx, video_mode::Vga);
  std::string header(kImageHeaderTextSize, ' ');
  std::vector<uint8_t> from(kDecodedBytes, 0x5A), to(kDecodedBytes);
  Timings copies, decodes;
  constexpr int64_t kTurn = 64;  // decodes, then as many copies
  for (auto _ : state) {
    state.PauseTiming();
    if (state.iterations() % kTurn == 0) {
      for (int64_t i = 0; i < kTurn; ++i) {
        from[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        Time(copies, [&] { std::memcpy(to.data(), from.data(), kDecodedBytes); });
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
      }
    }
    SetImageMember(ctx, 0, 0);
    if (OpenImage(ctx, path, header) != -1) {
      state.SkipWithError("the picture does not open");
      break;
    }
    state.ResumeTiming();
    Time(decodes, [&] { DecodeImage(ctx, 0); });
    benchmark::DoNotOptimize(ctx.display.memory);
  }
  std::filesystem::remove(path);
  if (decodes.seconds.empty()) return;
  state.counters["file_bytes"] = static_cast<double>(file.size());
  const double copySeconds = copies.Median();
  state.counters["memcpy_us"] = copySeconds * 1e6;
  state.counters["memcpy_ratio"] = decodes.Median() / copySeconds;
  state.counters["best_ratio"] = decodes.Best() / copies.Best();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDecodedBytes));
}

void BM_DecodeFormPicture(benchmark::State& state) { Decode(state, FormPicture); }
void BM_DecodeNoisePicture(benchmark::State& state) { Decode(state, NoisePicture); }

BENCHMARK(BM_DecodeFormPicture);
BENCHMARK(BM_DecodeNoisePicture);

}  // namespace
}  // namespace dvx
