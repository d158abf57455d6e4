/*
 * Finds which rows of the screen differ from a copy kept since the last call, and brings that copy
 * up to date in the same pass. The answer is one range from the first changed row to the last, so
 * unchanged rows between them are included.
 */
#include "device/screen_changes.h"

#include <algorithm>
#include <cstring>

namespace dvx {

RowRange RowRange::Joined(RowRange other) const {
  if (Empty()) return other;
  if (other.Empty()) return *this;
  return {std::min(first, other.first), std::max(last, other.last)};
}

RowRange ShownScreen::Changes(const DeviceContext& ctx) {
  const Display& d = ctx.display;
  const int height = ScreenHeightPx(d);
  const std::array<Rgb, 16> colours = CurrentColours(ctx);
  // Worked out before the fields below are overwritten; a new mode, character height or colour
  // makes the whole screen count as changed.
  const bool same = known_ && d.mode == mode_ && d.charHeight == charHeight_ && colours == colours_;
  known_ = true;
  mode_ = d.mode;
  charHeight_ = d.charHeight;
  colours_ = colours;
  if (height == 0) {
    // The text screen is small and seldom shown: shown whole when it changed.
    const bool textSame = same && d.text == text_;
    text_ = d.text;
    words_.clear();
    return textSame ? RowRange{} : RowRange{0, kLargestScreenHeightPx - 1};
  }
  const auto count = static_cast<size_t>(height * kRowBytes);
  const uint32_t* screen = d.memory.Words(0);
  RowRange changed{0, height - 1};
  if (same && words_.size() == count) {
    auto rowSame = [&](int y) {
      const size_t at = static_cast<size_t>(y * kRowBytes);
      return std::memcmp(screen + at, words_.data() + at, kRowBytes * sizeof(uint32_t)) == 0;
    };
    while (changed.first < height && rowSame(changed.first)) ++changed.first;
    // With no difference, first has run up to height, one past last.
    if (changed.Empty()) return changed;
    while (changed.last > changed.first && rowSame(changed.last)) --changed.last;
    const auto from = static_cast<size_t>(changed.first * kRowBytes);
    const auto to = static_cast<size_t>((changed.last + 1) * kRowBytes);
    // Rows outside the range already match, so copying the range alone makes the copy whole again.
    std::copy(screen + from, screen + to, words_.begin() + static_cast<std::ptrdiff_t>(from));
    return changed;
  }
  words_.assign(screen, screen + count);
  return changed;
}

}  // namespace dvx
