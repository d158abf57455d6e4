// The drawing services against a plain copy of the video memory they touch
// (four planes of every byte column they write), both timed in one run; and
// the window's conversion of the screen to ARGB against filling its 1.2 MB.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "device/draw.h"
#include "device/frame.h"
#include "device/memcpy_yardstick_bench_support.h"
#include "device/screen_copy.h"
#include "device/video_mode.h"

namespace dvx {
namespace {

using test::AgainstYardstick;

constexpr size_t kScreenBytes = 4 * 80 * 480;

struct VgaScreen : DeviceContext {
  // The mode is set during construction, which keeps its cost out of the timed loops.
  VgaScreen() { SetVideoMode(*this, video_mode::Vga); }
};

void BM_FillBoxWholeScreen(benchmark::State& state) {
  auto ctx = VgaScreen();
  const auto colourOp = static_cast<int16_t>(9 + state.range(0));
  AgainstYardstick(state, kScreenBytes, [&] { FillBox(ctx, 0, 0, 639, 479, colourOp); });
}
BENCHMARK(BM_FillBoxWholeScreen)->Arg(rop::Replace)->Arg(rop::Xor);

// 20 x 20 pixels from x 100: byte columns 12 to 14.
void BM_FillBox20x20(benchmark::State& state) {
  auto ctx = VgaScreen();
  const auto colourOp = static_cast<int16_t>(9 + state.range(0));
  AgainstYardstick(state, 4 * 3 * 20, [&] { FillBox(ctx, 100, 100, 119, 119, colourOp); });
}
BENCHMARK(BM_FillBox20x20)->Arg(rop::Replace)->Arg(rop::Xor);

// 30 rows of 80 cells of 16 lines: the whole screen.
void BM_DrawTextFullScreen(benchmark::State& state) {
  auto ctx = VgaScreen();
  std::string row(80, 'x');
  for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<char>(32 + i);
  AgainstYardstick(state, kScreenBytes, [&] {
    for (int16_t r = 1; r <= 30; ++r) DrawText(ctx, r, 1, row, 0x010F);
  });
}
BENCHMARK(BM_DrawTextFullScreen);

// The screen's width: 80 byte columns of one row.
void BM_HorizontalLine640(benchmark::State& state) {
  auto ctx = VgaScreen();
  AgainstYardstick(state, 4 * 80, [&] { DrawLine(ctx, 0, 200, 639, 200, 14); });
}
BENCHMARK(BM_HorizontalLine640);

// The screen's height, 480 pixels (no screen is 640 high): a byte a row.
void BM_VerticalLine480(benchmark::State& state) {
  auto ctx = VgaScreen();
  AgainstYardstick(state, 4 * 480, [&] { DrawLine(ctx, 300, 0, 300, 479, 14); });
}
BENCHMARK(BM_VerticalLine480);

// A save (0) or a restore (1) of the whole screen.
void BM_CopyScreenAreaWholeScreen(benchmark::State& state) {
  auto ctx = VgaScreen();
  FillBox(ctx, 0, 0, 319, 479, 5);
  std::vector<uint8_t> buffer;
  CopyScreenArea(ctx, 1, 0, 80, 480, buffer, 0);
  const auto direction = static_cast<int16_t>(state.range(0));
  AgainstYardstick(state, kScreenBytes, [&] {
    CopyScreenArea(ctx, 1, 0, 80, 480, buffer, direction);
    benchmark::DoNotOptimize(buffer.data());
  });
}
BENCHMARK(BM_CopyScreenAreaWholeScreen)->Arg(0)->Arg(1);

// What the window does for a frame: the visible page as ARGB pixels,
// against filling as many bytes (640 x 480 x 4).
void BM_ScreenToArgb(benchmark::State& state) {
  auto ctx = VgaScreen();
  for (int16_t c = 0; c < 16; ++c)
    FillBox(ctx, static_cast<int16_t>(40 * c), 0, static_cast<int16_t>(40 * c + 39), 479, c);
  ArgbFrame argb;
  AgainstYardstick(
      state, 4 * 640 * 480,
      [&] {
        ScreenToArgb(ctx, 0, 479, argb);
        benchmark::DoNotOptimize(argb.pixels.data());
      },
      test::Yardstick::Memset);
}
BENCHMARK(BM_ScreenToArgb);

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
