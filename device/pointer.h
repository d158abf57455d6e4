#pragma once
// The mouse pointer as the driver draws it over the screen: a classic arrow,
// white with a black edge, its hot spot at the tip (the top left).
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace dvx {

// The arrow row by row from its tip: 'B' its black edge, 'W' its white
// fill, a blank what it leaves showing. A remote page draws it from this.
std::span<const std::string_view> PointerArrow();

// How many rows the arrow covers from its tip down.
inline constexpr int kPointerRows = 19;

// Draws the arrow with its tip at (x, y) into a width x height frame of
// 0xFFRRGGBB pixels; the parts off the frame are dropped.
void DrawPointer(std::vector<uint32_t>& argb, int width, int height, int x, int y);

}  // namespace dvx
