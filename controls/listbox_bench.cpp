// The list box's opening and closing with its saved background, against a
// plain copy of the screen's 153,600 bytes of video memory; and a scroll
// bar's pass with no input, which every pass of a form with a bar pays.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "controls/controls_test_support.h"
#include "controls/listbox.h"
#include "controls/scrollb.h"
#include "device/memcpy_yardstick_bench_support.h"
#include "device/text_screen.h"

namespace dvx {
namespace {

constexpr size_t kScreenBytes = 4 * 80 * 480;

// 30 items in 15 rows, with its bar, saved in memory (-1) or off screen (-2);
// ratio is the time over a memcpy of the screen in the same run.
void BM_ListOpenAndClose15Rows(benchmark::State& state) {
  test::ControlsScreen ctx;
  ctx.settings[setting::ListColours] = 15 * 256;
  ctx.settings[setting::ListHighlight] = 256 + 14;
  std::vector<std::string> items;
  for (int i = 1; i <= 30; ++i) items.push_back("Choice number " + std::to_string(i));
  const auto how = static_cast<int16_t>(state.range(0));
  std::string key;
  test::AgainstYardstick(state, kScreenBytes, [&] {
    int16_t selection = 1, rows = 15, action = how;
    LocateCursor(ctx, 3, 20);
    ListBox(ctx, items, selection, 20, rows, key, {}, action);
    action = list_action::Close;
    ListBox(ctx, items, selection, 20, rows, key, {}, action);
  });
}
BENCHMARK(BM_ListOpenAndClose15Rows)
    ->Arg(list_action::OpenMemory)
    ->Arg(list_action::OpenOffscreen)
    ->Arg(list_action::DrawOnly)
    ->Arg(list_action::Open);

void BM_ScrollBarPassWithoutInput(benchmark::State& state) {
  test::ControlsScreen ctx;
  ScrollBar bar{100, 200, 299, 216, 116, 10, 1, 40, 1.0f, 0, 150, 1, -1};
  DrawScrollBar(ctx, bar.X1, bar.Y1, bar.X2, bar.Y2, bar_orientation::Horizontal, 15, 7, 8, 3);
  ScrollColours(ctx, bar, bar_orientation::Horizontal);
  int16_t buttons = 0;
  HScrollBar(ctx, buttons, 0, 0, "", bar, 0);  // the first pass draws the focus pattern
  for (auto _ : state) {
    buttons = 0;
    HScrollBar(ctx, buttons, 0, 0, "", bar, 0);
    benchmark::DoNotOptimize(bar.Value);
  }
}
BENCHMARK(BM_ScrollBarPassWithoutInput);

}  // namespace
}  // namespace dvx
