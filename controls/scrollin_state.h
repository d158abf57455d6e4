#pragma once
// What the scrolling one-line input keeps while its field is active: one
// input is active at a time, so the context holds one set.
#include <cstdint>
#include <string>

#include "controls_edit_cursor.h"

namespace dvx {

struct ScrollInputState {
  int16_t row = 1;  // the box's text row and columns
  int16_t start = 1;
  int16_t end = 1;
  std::string entryText;  // the text on entry, for Escape and Alt+R
  int16_t colour = 0;     // the text colour word in use
  EditCursor cursor;
  bool buttonHeld = false;
  uint32_t pressTick = 0;
  bool edgeScrolling = false;
  int16_t scrollStep = 1;  // characters the window moves when the cursor leaves the box
  bool outsidePress = false;
};

}  // namespace dvx
