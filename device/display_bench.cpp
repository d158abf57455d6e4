// The display services' costs against a plain copy of a decoded 640 x 480
// picture (153,600 bytes), the yardstick the figures are reported in.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "device/draw.h"
#include "device/frame.h"
#include "device/video_mode.h"

namespace dvx {
namespace {

// Four planes make 4 bits a pixel, so two pixels share a byte.
constexpr size_t kDecodedBytes = 640 * 480 / 2;

void BM_MemcpyDecodedPicture(benchmark::State& state) {
  std::vector<uint8_t> from(kDecodedBytes, 0x5A), to(kDecodedBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kDecodedBytes);
    // This and the clobber below keep the compiler from dropping a copy whose result is never
    // read.
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyDecodedPicture);

struct VgaScreen : DeviceContext {
  // The mode is set during construction, which keeps its cost out of the timed loops.
  VgaScreen() { SetVideoMode(*this, video_mode::Vga); }
};

void BM_DrawTextFullScreen(benchmark::State& state) {
  // DeviceContext cannot be copied; this compiles because the temporary is constructed directly in
  // ctx.
  auto ctx = VgaScreen();
  std::string row(80, 'x');
  // Fills the row with 80 different characters, codes 32 to 111, so that the run does not draw one
  // glyph over and over.
  for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<char>(32 + i);
  for (auto _ : state) {
    for (int16_t r = 1; r <= 30; ++r) DrawText(ctx, r, 1, row, 0x010F);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawTextFullScreen);

void BM_FillBoxWholeScreen(benchmark::State& state) {
  auto ctx = VgaScreen();
  // The raster operation is added to the colour number, so the two registered arguments time the
  // same box replaced and exclusive-ored.
  const auto op = static_cast<int16_t>(state.range(0));
  for (auto _ : state) {
    FillBox(ctx, 0, 0, 639, 479, static_cast<int16_t>(9 + op));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillBoxWholeScreen)->Arg(rop::Replace)->Arg(rop::Xor);

void BM_FrameToArgb(benchmark::State& state) {
  auto ctx = VgaScreen();
  // Sixteen stripes of 40 pixels fill the 640 columns, so every colour index occurs in the frame.
  for (int16_t c = 0; c < 16; ++c)
    FillBox(ctx, static_cast<int16_t>(40 * c), 0, static_cast<int16_t>(40 * c + 39), 479, c);
  // Both buffers live outside the loop, so later passes can reuse their storage.
  IndexedFrame frame;
  std::vector<uint32_t> argb;
  for (auto _ : state) {
    CaptureFrame(ctx, frame);
    FrameToArgb(frame, argb);
    benchmark::DoNotOptimize(argb.data());
  }
}
BENCHMARK(BM_FrameToArgb);

// Times the capture step without the conversion, on the screen as the mode set leaves it.
void BM_CaptureFrame(benchmark::State& state) {
  auto ctx = VgaScreen();
  IndexedFrame frame;
  for (auto _ : state) {
    CaptureFrame(ctx, frame);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
BENCHMARK(BM_CaptureFrame);

}  // namespace
}  // namespace dvx
