#pragma once
// What the scroll-bar control keeps itself, apart from the owner's record:
// the colours every bar shares, and per orientation the state that lasts
// while a button is held, plus the focus blink.
#include <array>
#include <cstdint>
#include <vector>

namespace dvx {

struct ScrollColourSet {
  int16_t face = 7;
  int16_t light = 15;
  int16_t dark = 8;
  int16_t track = 7;
  int16_t trackHighlight = 8;  // the track while it is being paged
};

struct ScrollMotion {
  bool captured = false;     // a press inside the bar is being followed
  bool dragging = false;     // the thumb is held
  int16_t dragOffset = 0;    // pointer minus Thumb at the grab
  int16_t pressedArrow = 0;  // 0 none, 1 the start arrow, 2 the end arrow
  bool pagingBack = false;
  bool pagingForward = false;
  bool pageClicked = false;  // a page step happened in this pass
  int16_t oldThumb = 0;
  uint32_t lastBlinkTick = 0;
  bool blinkOn = false;
};

struct ScrollBarState {
  ScrollColourSet colours;
  std::array<ScrollMotion, 2> motion{};  // horizontal, vertical
  // A pressed arrow button's glyph, put back when the button is released.
  std::vector<uint8_t> glyph;
};

}  // namespace dvx
