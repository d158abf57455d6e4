/*
 * Turns the colours of a PNG into one palette index for each pixel and the palette that goes with
 * them. The ways of doing so are tried in a fixed order and the first that serves ends the search,
 * while a palette given in the rules shuts out all the others. Colours match only when red, green
 * and blue are all equal; there is no nearest match. A refused picture leaves the caller's indices
 * and palette as they were, because each helper that can fail writes them only after its last
 * check.
 */
#include "forms/picture_colours.h"

#include <algorithm>
#include <array>

namespace dvx {
namespace {

constexpr size_t kColours = 16;

std::array<uint8_t, 3> EntryOf(const Rgb& c) { return {c.red, c.green, c.blue}; }

// Each pixel's index in `palette`, the first entry of its colour; false
// when a colour is not there.
bool LookUp(const PngImage& png, const PcxPalette& palette, std::vector<uint8_t>& indices) {
  // Filled aside and moved out at the end, so a colour missing halfway through cannot leave the
  // caller with half a picture.
  std::vector<uint8_t> found(png.rgb.size());
  for (size_t i = 0; i < png.rgb.size(); ++i) {
    auto at = std::find(palette.begin(), palette.end(), EntryOf(png.rgb[i]));
    if (at == palette.end()) return false;
    found[i] = static_cast<uint8_t>(at - palette.begin());
  }
  indices = std::move(found);
  return true;
}

// The palette is tested first because all_of is true for an empty index list. Only indices in use
// count: a palette of 20 entries passes while no pixel uses 16 or above.
bool OwnIndicesFit(const PngImage& png) {
  return !png.palette.empty() &&
         std::all_of(png.indices.begin(), png.indices.end(), [](uint8_t i) { return i < kColours; });
}

// Call only after OwnIndicesFit, since the indices are not checked again here. A short palette
// leaves the remaining entries as in `unused`; entries of a long one past the sixteenth are
// dropped.
void TakeOwnIndices(const PngImage& png, const PcxPalette& unused, std::vector<uint8_t>& indices,
                    PcxPalette& palette) {
  palette = unused;
  for (size_t i = 0; i < std::min(kColours, png.palette.size()); ++i) palette[i] = EntryOf(png.palette[i]);
  indices = png.indices;
}

// The standard indices for the standard colours, free ones for the others
// when `freeIndices` allows; false when some colour gets none.
bool TakeStandardIndices(const PngImage& png, bool freeIndices, const PcxPalette& unused,
                         std::vector<uint8_t>& indices, PcxPalette& palette) {
  std::vector<Rgb> colours;  // in the order they first appear
  for (const Rgb& c : png.rgb) {
    if (std::find(colours.begin(), colours.end(), c) != colours.end()) continue;
    // The list is full and this colour is not in it, so it would be the seventeenth.
    if (colours.size() == kColours) return false;
    colours.push_back(c);
  }
  const PcxPalette& standard = StandardPalette();
  std::array<size_t, kColours> indexOf{};  // by position in `colours`
  std::array<bool, kColours> taken{};
  std::array<bool, kColours> isStandard{};
  // Standard colours claim their indices in a pass of their own; otherwise an earlier colour could
  // take index 1 as free before {0, 0, 170} turns up later in the picture.
  for (size_t i = 0; i < colours.size(); ++i) {
    auto at = std::find(standard.begin(), standard.end(), EntryOf(colours[i]));
    if (at == standard.end()) continue;
    isStandard[i] = true;
    indexOf[i] = static_cast<size_t>(at - standard.begin());
    taken[indexOf[i]] = true;
  }
  for (size_t i = 0; i < colours.size(); ++i) {
    if (isStandard[i]) continue;
    if (!freeIndices) return false;
    // Counts from 1 to 16, where 16 wraps to index 0. The loop ends because at most 16 colours
    // hold one index each, so one is still free for this colour.
    size_t free = 1;
    while (taken[free % kColours]) ++free;
    indexOf[i] = free % kColours;
    taken[indexOf[i]] = true;
  }
  palette = unused;
  for (size_t i = 0; i < colours.size(); ++i) palette[indexOf[i]] = EntryOf(colours[i]);
  // Two steps for each pixel: its position in `colours`, then that position's index. Orange,
  // white, orange gives positions 0, 1, 0 and, with orange on the free 1, indices 1, 15, 1.
  indices.clear();
  for (const Rgb& c : png.rgb)
    indices.push_back(static_cast<uint8_t>(
        indexOf[static_cast<size_t>(std::find(colours.begin(), colours.end(), c) - colours.begin())]));
  return true;
}

}  // namespace

const PcxPalette& StandardPalette() {
  // Bits 0, 1 and 2 of an index add 170 of blue, green and red, and bit 3 adds 85 to all three.
  // Entry 6 is the exception, with green 85 instead of 170.
  static const PcxPalette palette = {{{0, 0, 0},
                                      {0, 0, 170},
                                      {0, 170, 0},
                                      {0, 170, 170},
                                      {170, 0, 0},
                                      {170, 0, 170},
                                      {170, 85, 0},
                                      {170, 170, 170},
                                      {85, 85, 85},
                                      {85, 85, 255},
                                      {85, 255, 85},
                                      {85, 255, 255},
                                      {255, 85, 85},
                                      {255, 85, 255},
                                      {255, 255, 85},
                                      {255, 255, 255}}};
  return palette;
}

ColourFit IndexPictureColours(const PngImage& png, const ColourRules& rules, std::vector<uint8_t>& indices,
                              PcxPalette& palette) {
  if (rules.palette) {
    // A missing colour is final: the other ways are not tried, even if they could serve.
    if (!LookUp(png, *rules.palette, indices)) return ColourFit::NotInPalette;
    palette = *rules.palette;
    return ColourFit::Fits;
  }
  if (rules.ownIndicesFirst && OwnIndicesFit(png)) {
    TakeOwnIndices(png, rules.unused, indices, palette);
    return ColourFit::Fits;
  }
  if (TakeStandardIndices(png, rules.freeIndices, rules.unused, indices, palette)) return ColourFit::Fits;
  // The last resort for a palette image, such as one with colours of its own when free indices are
  // not allowed. After ownIndicesFirst this repeats a test that has already failed.
  if (OwnIndicesFit(png)) {
    TakeOwnIndices(png, rules.unused, indices, palette);
    return ColourFit::Fits;
  }
  return ColourFit::TooManyColours;
}

}  // namespace dvx
