/*
 * Checks which way of indexing wins under different rules, using pictures one pixel high and
 * comparing indices and palettes exactly. Two helpers build the pictures, one with plain colours
 * and one with a palette and indices as well. A separate test ties the fixed standard palette to
 * the colours the screen reports after a mode is set. Several calls in a test share their output
 * variables, which keep the last fitting result when a later call is refused.
 */
#include "forms/picture_colours.h"

#include <gtest/gtest.h>

#include "device/frame.h"
#include "device/video_mode.h"
#include "forms/forms_context.h"

namespace dvx {
namespace {

constexpr Rgb kBlack{0, 0, 0}, kRed{170, 0, 0}, kGrey{170, 170, 170}, kWhite{255, 255, 255};
constexpr Rgb kNavy{12, 34, 56}, kOrange{200, 100, 0};

// The width is taken before the pixels are moved away. The palette is left alone, so such an image
// has no indices of its own to keep.
PngImage RgbImage(std::vector<Rgb> pixels) {
  PngImage png;
  png.width = static_cast<int>(pixels.size());
  png.height = 1;
  png.rgb = std::move(pixels);
  return png;
}

// The pixel colours are looked up while `palette` and `indices` are still whole, before both are
// moved. The width is set again because RgbImage was given no pixels. Each index must lie inside
// the palette, as nothing checks it.
PngImage PaletteImage(std::vector<Rgb> palette, std::vector<uint8_t> indices) {
  PngImage png = RgbImage({});
  png.width = static_cast<int>(indices.size());
  for (uint8_t i : indices) png.rgb.push_back(palette[i]);
  png.palette = std::move(palette);
  png.indices = std::move(indices);
  return png;
}

PcxPalette::value_type Entry(Rgb c) { return {c.red, c.green, c.blue}; }

TEST(StandardPalette, IsTheScreensOwnBeforeAPictureSetsItsOwn) {
  for (int16_t mode : {video_mode::Vga, video_mode::Ega}) {
    // A new context for each mode, so that nothing set for the first can carry over into the
    // second.
    FormsContext ctx;
    SelectAdapter(ctx, Adapter::VgaColour);
    SetVideoMode(ctx, mode);
    const std::array<Rgb, 16> screen = CurrentColours(ctx);
    for (size_t i = 0; i < 16; ++i)
      EXPECT_EQ(Entry(screen[i]), StandardPalette()[i]) << "mode " << mode << " " << i;
  }
}

// Both switches on, so own indices come first and other colours may take free ones. Tests that
// pass {} instead run with both off.
const ColourRules kToolRules{.palette = std::nullopt, .ownIndicesFirst = true, .freeIndices = true};

TEST(IndexPictureColours, StandardColoursKeepTheirIndicesAndOthersTakeFreeOnes) {
  // White 15 and grey 7; navy and orange the free 1 and 2 in the order they
  // first appear; the entries no colour takes keep their standard colours.
  const PngImage png = RgbImage({kOrange, kWhite, kGrey, kNavy, kOrange, kBlack});
  std::vector<uint8_t> indices;
  PcxPalette palette;
  // The image has no palette, so ownIndicesFirst finds nothing to keep and the standard indices
  // are tried next.
  ASSERT_EQ(IndexPictureColours(png, kToolRules, indices, palette), ColourFit::Fits);
  EXPECT_EQ(indices, (std::vector<uint8_t>{1, 15, 7, 2, 1, 0}));
  PcxPalette expected = StandardPalette();
  expected[1] = Entry(kOrange);
  expected[2] = Entry(kNavy);
  expected[7] = Entry(kGrey);
  expected[15] = Entry(kWhite);
  EXPECT_EQ(palette, expected);

  // Without free indices, a picture of standard colours alone.
  EXPECT_EQ(IndexPictureColours(png, {}, indices, palette), ColourFit::TooManyColours);
  // Both colours are standard, so no free index is needed, and writing them back to entries 15 and
  // 4 leaves the palette unchanged.
  ASSERT_EQ(IndexPictureColours(RgbImage({kWhite, kRed}), {}, indices, palette), ColourFit::Fits);
  EXPECT_EQ(indices, (std::vector<uint8_t>{15, 4}));
  EXPECT_EQ(palette, StandardPalette());
}

TEST(IndexPictureColours, FreeIndicesGoFromOneUpAndThenZero) {
  std::vector<Rgb> sixteen;
  // None of these dark reds is a standard colour, so all indices start out free. The sixteenth
  // finds 1 to 15 taken and gets 0.
  for (uint8_t i = 1; i <= 16; ++i) sixteen.push_back({i, 0, 0});
  std::vector<uint8_t> indices;
  PcxPalette palette;
  ASSERT_EQ(IndexPictureColours(RgbImage(sixteen), kToolRules, indices, palette), ColourFit::Fits);
  EXPECT_EQ(indices, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0}));
  EXPECT_EQ(palette[0], (PcxPalette::value_type{16, 0, 0}));

  // White has a standard index, but that does not help: the colours are counted before any index
  // is given out.
  sixteen.push_back(kWhite);
  EXPECT_EQ(IndexPictureColours(RgbImage(sixteen), kToolRules, indices, palette), ColourFit::TooManyColours);
}

TEST(IndexPictureColours, APaletteImageKeepsItsOwnIndicesFirstOrLast) {
  // White at 0 and red at 1, both standard colours.
  const PngImage standard = PaletteImage({kWhite, kRed}, {0, 1, 1});
  std::vector<uint8_t> indices;
  PcxPalette palette;
  // Own indices are tried first here, so white stays at 0 although the standard palette has it at
  // 15.
  ASSERT_EQ(IndexPictureColours(standard, kToolRules, indices, palette), ColourFit::Fits);
  EXPECT_EQ(indices, (std::vector<uint8_t>{0, 1, 1}));
  PcxPalette expected = StandardPalette();
  expected[0] = Entry(kWhite);
  expected[1] = Entry(kRed);
  EXPECT_EQ(palette, expected);
  // With the default rules the standard indices are tried first and serve, so the same picture now
  // gets 15 and 4.
  ASSERT_EQ(IndexPictureColours(standard, {}, indices, palette), ColourFit::Fits);
  EXPECT_EQ(indices, (std::vector<uint8_t>{15, 4, 4}));

  // Colours the standard indices cannot serve: its own indices, over the
  // standard colours; a palette longer than 16 does when the pixels use
  // only its first 16.
  std::vector<Rgb> long20(20, kNavy);
  // Entry 0 is still navy, so both pixels have colours outside the standard 16 and only the
  // image's own indices are left.
  long20[3] = kOrange;
  ASSERT_EQ(IndexPictureColours(PaletteImage(long20, {3, 0}), {}, indices, palette), ColourFit::Fits);
  EXPECT_EQ(indices, (std::vector<uint8_t>{3, 0}));
  EXPECT_EQ(palette[3], Entry(kOrange));
  // No pixel uses entry 15, yet it is navy, because the first 16 entries are copied whether used
  // or not.
  EXPECT_EQ(palette[15], Entry(kNavy));
  // Index 16 is refused even though its colour also stands at 0: own indices are kept as they are
  // or not at all.
  EXPECT_EQ(IndexPictureColours(PaletteImage(long20, {3, 16}), {}, indices, palette),
            ColourFit::TooManyColours);
}

TEST(IndexPictureColours, AGivenPaletteMustHoldEveryColour) {
  PcxPalette given{};  // black everywhere but these
  // Navy stands at 5 and 9, so the expected 5 shows that the first match is taken.
  given[5] = Entry(kNavy);
  given[9] = Entry(kNavy);
  given[12] = Entry(kWhite);
  // A leftover value, which a picture that fits must replace and not add to.
  std::vector<uint8_t> indices{99};
  PcxPalette palette{};
  // Even a palette image takes the given palette's indices, the first entry of a colour.
  ASSERT_EQ(IndexPictureColours(PaletteImage({kWhite, kNavy, kBlack}, {0, 1, 2}), {.palette = given}, indices,
                                palette),
            ColourFit::Fits);
  EXPECT_EQ(indices, (std::vector<uint8_t>{12, 5, 0}));
  EXPECT_EQ(palette, given);

  // Cleared so that a write by the refused call would show. White is found before red fails, so
  // the refusal comes after one pixel has already been looked up.
  palette = {};
  EXPECT_EQ(IndexPictureColours(RgbImage({kWhite, kRed}), {.palette = given}, indices, palette),
            ColourFit::NotInPalette);
  EXPECT_EQ(indices, (std::vector<uint8_t>{12, 5, 0}));  // untouched
  EXPECT_EQ(palette, PcxPalette{});
}

}  // namespace
}  // namespace dvx
