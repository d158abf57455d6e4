#pragma once
// Drawing a three-dimensional push button pushed in and out again. The
// rectangle given is the button's inside, within its outline; the face
// moves two pixels right and down while pressed, the edges change sides.
#include <cstdint>

#include "../forms/forms_context.h"
#include "button_state.h"

namespace dvx {

// Draws the button pressed and keeps its face image and colours in `face`.
// When the face image would not fit in half the free memory (or needs 64000
// bytes or more) `face` is emptied and nothing is drawn.
void PressButton(FormsContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, ButtonFace& face);

// Draws the button released from what PressButton kept and returns the face
// table's upper bound in 16-bit words; 0, drawing nothing, when it is empty.
int16_t ReleaseButton(FormsContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                      const ButtonFace& face);

}  // namespace dvx
