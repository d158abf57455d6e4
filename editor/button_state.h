#pragma once
// What the engine keeps between calls for check boxes, toggle areas and push
// buttons: the press in progress, the focus marks drawn on the picture and
// the screen under them, and the pushed-in face of a pressed button.
#include <array>
#include <cstdint>
#include <vector>

#include "../device/saved_area.h"

namespace dvx {

// The face image PressButton lifts from the button and the three colours it
// read there, which ReleaseButton needs to draw the button out again. An
// empty image means nothing was drawn pressed.
struct ButtonFace {
  std::vector<uint8_t> image;
  int16_t face = 0;
  int16_t shadow = 0;
  int16_t highlight = 0;
};

struct ButtonState {
  bool drawnPressed = false;
  bool keyPress = false;           // the press came from a key: KeyIsDown finds its end
  bool mouseReleaseEnter = false;  // a key-code-13 button was just released by the mouse
  // A button's own key put Enter into the keyboard buffer and that Enter has
  // not pressed it yet: a key let go at once must not end a press not begun.
  bool pressPending = false;
  int pressedButton = 0;

  int checkBoxField = 0;  // the check box that has the focus rectangle, 0 for none

  // The push button's focus frame: the four strips of the screen under it
  // (top, bottom, left, right).
  std::array<SavedArea, 4> strips;

  ButtonFace face;
};

}  // namespace dvx
