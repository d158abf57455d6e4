#pragma once
// scrollb: scroll bars, a value control with an arrow button at each end, a
// track and a square thumb whose position shows an integer value between a
// minimum and a maximum. The caller owns the ScrollBar record and calls
// HScrollBar or VScrollBar once per pass of its loop with the pointer, the
// buttons and the key; the pass updates the value, redraws what changed and
// returns at once. Drawing: controls/scrollb_draw.h; the arithmetic:
// controls/scrollb_geometry.h.
#include <cstdint>
#include <string_view>

#include "controls_context.h"
#include "scrollb_draw.h"
#include "scrollb_geometry.h"
#include "scrollb_record.h"

namespace dvx {

// The button word a pass gives back when a left press landed outside the bar.
inline constexpr int16_t kPressOutside = 1000;

// Reads the shared colours back from the bar on the screen (orientation 0
// horizontal, anything else vertical), and the track highlight from
// DisplaySettings entry 100: 1..15 that colour, above 15 the track colour
// (no visible highlight), 0 or less the dark colour.
void ScrollColours(ControlsContext& ctx, const ScrollBar& bar, int16_t orientation);

// One pass of a horizontal or vertical bar. buttons: the buttons down (1 the
// left alone, 0 none, others neither a press nor a release); kPressOutside
// comes back when the left button went down outside the bar. (x, y): the
// pointer in screen pixels. key: this pass's key string. reset not 0: the
// bar loses the focus (thumb from the value, highlight and focus pattern
// cleared) and nothing else happens.
void HScrollBar(ControlsContext& ctx, int16_t& buttons, int16_t x, int16_t y, std::string_view key,
                ScrollBar& bar, int16_t reset);
void VScrollBar(ControlsContext& ctx, int16_t& buttons, int16_t x, int16_t y, std::string_view key,
                ScrollBar& bar, int16_t reset);

}  // namespace dvx
