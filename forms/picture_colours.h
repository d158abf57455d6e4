#pragma once
// A PNG's colours as the 16 colour indices and the palette of a form
// picture. dvk picture and the base pictures of form sources both come
// this way, each with its own rules.
#include <cstdint>
#include <optional>
#include <vector>

#include "../device/png.h"
#include "pcx_header.h"

namespace dvx {

// The 16 colours of the screen before a picture sets its own (either mode).
const PcxPalette& StandardPalette();

struct ColourRules {
  // A palette the picture must take: every colour must be one of its
  // entries (the first of a colour gives the index). The rules below then
  // do not apply.
  std::optional<PcxPalette> palette;
  // A palette image whose pixels use only its first 16 entries keeps its
  // own indices even when its colours are standard ones. Without this it
  // keeps them only when the standard indices cannot serve.
  bool ownIndicesFirst = false;
  // Colours outside the standard 16 take the free indices in the order they
  // first appear, 1 to 15 and then 0 (0 last: it is the screen around a
  // small picture). Without this the standard indices serve only a picture
  // of standard colours alone.
  bool freeIndices = false;
  // What the palette entries no colour takes hold.
  PcxPalette unused = StandardPalette();
};

enum class ColourFit {
  Fits,
  NotInPalette,    // a colour the rules' palette lacks
  TooManyColours,  // more than 16, or colours neither index can serve
};

// The rules' palette when they give one; else the first of these that
// serves: the image's own indices (with ownIndicesFirst), the standard
// indices (a standard colour keeps its index, so fields drawn in standard
// colours match the picture; with freeIndices the others take free ones),
// the image's own indices. `indices` (one a pixel) and `palette` are set
// only when the picture fits.
ColourFit IndexPictureColours(const PngImage& png, const ColourRules& rules, std::vector<uint8_t>& indices,
                              PcxPalette& palette);

}  // namespace dvx
