#pragma once
// The rows a window has to show anew: the visible page compared, a row of
// words at a time, with the copy kept of what was shown last.
#include <array>
#include <cstdint>
#include <vector>

#include "device_context.h"
#include "frame.h"

namespace dvx {

// Screen rows first..last; none when first > last.
struct RowRange {
  int first = 0;
  int last = -1;
  bool Empty() const { return first > last; }
  bool operator==(const RowRange&) const = default;
  // The smallest range holding both.
  RowRange Joined(RowRange other) const;
};

class ShownScreen {
 public:
  // The rows of the screen that differ from what was shown last: all of
  // them (0 to kLargestScreenHeightPx - 1, for callers to clip to their
  // frame) after Forget, or when the mode, the colours or the text screen
  // changed. The screen is then taken as shown.
  RowRange Changes(const DeviceContext& ctx);
  // Nothing is known to be shown (a window exposed or resized).
  void Forget() { known_ = false; }

 private:
  bool known_ = false;
  int16_t mode_ = 0, charHeight_ = 0;
  std::array<Rgb, 16> colours_{};
  std::array<TextCell, kTextColumns * kTextScreenRows> text_{};
  std::vector<uint32_t> words_;  // the visible page of a graphics mode
};

}  // namespace dvx
