#pragma once
// Drawing a scroll bar: the whole bar, its thumb, its arrow buttons plain,
// pressed and released, and the arrow glyphs. Every step hides the mouse
// pointer while it draws. The bar's colours are the ones the control shares
// between all bars (ScrollBarState::colours): DrawScrollBar records them,
// ScrollColours (controls/scrollb.h) reads them back from the screen.
#include <cstdint>

#include "controls_context.h"

namespace dvx {

// DrawScrollBar's orientation word: 0 horizontal, 1 (any other value below
// 10) vertical; 10 added draws the bar without its thumb, as a form's
// picture carries it.
namespace bar_orientation {
inline constexpr int16_t Horizontal = 0;
inline constexpr int16_t Vertical = 1;
inline constexpr int16_t WithoutThumb = 10;
}  // namespace bar_orientation

// DrawArrow's directions.
namespace arrow {
inline constexpr int16_t Left = 1;
inline constexpr int16_t Up = 2;
inline constexpr int16_t Right = 3;
inline constexpr int16_t Down = 4;
}  // namespace arrow

// DrawArrowButtonH/V's modes.
namespace arrow_button {
inline constexpr int16_t Plain = 0;
inline constexpr int16_t Pressed = 1;   // the glyph moves two pixels right and down
inline constexpr int16_t Released = 2;  // the glyph back in place, the edges raised
}  // namespace arrow_button

// A complete bar in the track colour with a colour-0 outline, its two arrow
// buttons and (unless WithoutThumb) the thumb at the start. Records light,
// face and dark as the shared colours.
void DrawScrollBar(ControlsContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t orientation,
                   int16_t light, int16_t face, int16_t dark, int16_t track);

// Moves a horizontal bar's thumb from oldPos to newPos (its left x): the
// uncovered track is repainted in the track colour and the thumb drawn
// between the bar's top y1 and bottom y2. MoveThumbV is the same along y,
// between the bar's left x1 and right x2.
void MoveThumbH(ControlsContext& ctx, int16_t newPos, int16_t y1, int16_t oldPos, int16_t y2);
void MoveThumbV(ControlsContext& ctx, int16_t newPos, int16_t x1, int16_t oldPos, int16_t x2);

// A raised 3-D rectangle: face inside, a colour-0 outline, `bevel` rings of
// light at the top and left, dark at the bottom and right (two of dark for
// a bevel of 1, so a thin thumb still shows its shadow).
void DrawRaised(DeviceContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t bevel,
                int16_t face, int16_t dark, int16_t light);

// The arrow button of a horizontal (H) or vertical (V) bar in a mode of
// arrow_button, in the shared colours. Pressed keeps the glyph it moves
// until the next Released.
void DrawArrowButtonH(ControlsContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t mode);
void DrawArrowButtonV(ControlsContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t mode);

// The arrow glyph in colour 0 pointing at (x, y) in a direction of arrow::,
// widening away from the point into a shaft; sizes below 7 count as 7, and
// every 7 of size widens it by a pixel on each side.
void DrawArrow(DeviceContext& ctx, int16_t x, int16_t y, int16_t size, int16_t direction);

}  // namespace dvx
