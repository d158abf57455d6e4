/*
 * Paints an arrow held as text, one character to a pixel, into a caller's pixel buffer, and lends
 * the same text to code that draws it elsewhere.
 */
#include "device/pointer.h"

#include <array>
#include <string_view>

namespace dvx {
namespace {

// B black edge, W white fill, blank transparent.
constexpr std::array<std::string_view, kPointerRows> kArrow = {
    "B",         "BB",        "BWB",        "BWWB",        "BWWWB",     "BWWWWB",   "BWWWWWB",
    "BWWWWWWB",  "BWWWWWWWB", "BWWWWWWWWB", "BWWWWWBBBBB", "BWWBWWB",   "BWB BWWB", "BB  BWWB",
    "B    BWWB", "     BWWB", "      BWWB", "      BWWB",  "       BB",
};

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

}  // namespace

std::span<const std::string_view> PointerArrow() { return kArrow; }

void DrawPointer(std::vector<uint32_t>& argb, int width, int height, int x, int y) {
  for (int row = 0; row < static_cast<int>(kArrow.size()); ++row) {
    int py = y + row;
    if (py < 0 || py >= height) continue;
    std::string_view line = kArrow[static_cast<size_t>(row)];
    // Rows differ in length, from one character to eleven, so each is walked by its own size.
    for (int col = 0; col < static_cast<int>(line.size()); ++col) {
      int px = x + col;
      char c = line[static_cast<size_t>(col)];
      if (px < 0 || px >= width || c == ' ') continue;
      // argb must hold width x height pixels: in an 8 x 8 frame, (5, 5) lands at 5 * 8 + 5 = 45.
      argb[static_cast<size_t>(py * width + px)] = c == 'B' ? kBlack : kWhite;
    }
  }
}

}  // namespace dvx
