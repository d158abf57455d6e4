#include "demo/comb_wipe.h"

#include "device/backend.h"
#include "device/mouse.h"
#include "device/screen_copy.h"

namespace dvx {
namespace {

constexpr int16_t kHalfRows = 175;  // every other row of the 350
constexpr int16_t kSkip = 1;

}  // namespace

void CombWipe(DeviceContext& ctx) {
  MouseHide(ctx);
  for (int16_t k = kCombWipeSteps; k >= 1; --k) {
    const auto w = static_cast<int16_t>(kCombWipeSteps + 1 - k);
    // The left part of each even row goes to the right end of the screen,
    // the right part of each odd row to its left end.
    CopyPageRows(ctx, 1, 0, w, kHalfRows, k, 0, kSkip);
    CopyPageRows(ctx, k, 1, w, kHalfRows, 1, 1, kSkip);
    PresentFrame(ctx, kCombWipeSteps);
  }
  MouseShow(ctx);
}

}  // namespace dvx
