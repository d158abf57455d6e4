#pragma once
// What the compiler draws into a form's picture for its control fields:
// the sunken well behind text-placed fields, a push button's raised face and
// caption, a check box's square and a scroll bar's track and arrow buttons.
// Each is the look the engine expects to find when it reads colours back
// from the picture (buttons, scroll bars) and draws over it.
#include "../controls/controls_context.h"
#include "../device/device_context.h"
#include "compiled_form.h"

namespace dvx {

// Draws the looks of every field of every page whose look is wanted.
void DrawControlLooks(ControlsContext& ctx, const CompiledForm& form);

// A bevelled panel: filled with face, an optional outline, then `bevel`
// rings of light above and left and dark below and right (sunken swaps them).
void DrawPanel(DeviceContext& ctx, std::array<int16_t, 4> rect, int16_t face, int16_t light, int16_t dark,
               int16_t bevel, bool raised, std::optional<int16_t> outline);

// Text over the picture at a pixel position: only the glyphs' pixels are
// drawn, so whatever lies behind shows between them.
void DrawTextOver(DeviceContext& ctx, int16_t x, int16_t y, std::string_view text, int16_t colour);

}  // namespace dvx
