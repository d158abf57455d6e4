#include "forms/pcx_header.h"

#include <gtest/gtest.h>

#include <string>

#include "forms/pcx_writer.h"
#include "forms/picture_colours.h"

namespace dvx {
namespace {

TEST(DecodePcxHeaderStart, ReadsTheFieldsThatAreThereAndZeroForTheRest) {
  // xmin 0, ymin 0, xmax 0x0102, ymax 0x0304; palette entry 1 at bytes 19 to
  // 21; 4 planes at 65, 80 bytes a line at 66.
  std::string start(68, '\0');
  start[2] = 1;
  start[3] = 1;
  start[8] = 0x02;
  start[9] = 0x01;
  start[10] = 0x04;
  start[11] = 0x03;
  start[19] = 10;
  start[20] = 20;
  start[21] = 30;
  start[65] = 4;
  start[66] = 80;
  const PcxHeader h = DecodePcxHeaderStart(start);
  EXPECT_EQ(h.encoding, 1);
  EXPECT_EQ(h.bitsPerPixel, 1);
  EXPECT_EQ(h.xmax, 0x0102);
  EXPECT_EQ(h.ymax, 0x0304);
  EXPECT_EQ(h.palette[1], (std::array<uint8_t, 3>{10, 20, 30}));
  EXPECT_EQ(h.planes, 4);
  EXPECT_EQ(h.bytesPerLine, 80);

  // Cut after ymax: the palette, planes and line length read as zero.
  const PcxHeader cut = DecodePcxHeaderStart(std::string_view(start).substr(0, 12));
  EXPECT_EQ(cut.xmax, 0x0102);
  EXPECT_EQ(cut.ymax, 0x0304);
  EXPECT_EQ(cut.palette[1], (std::array<uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(cut.planes, 0);
  EXPECT_EQ(cut.bytesPerLine, 0);

  // More than a header: the rest is not looked at.
  EXPECT_EQ(DecodePcxHeaderStart(start + std::string(900, '\xff')).bytesPerLine, 80);
}

}  // namespace
// Whole, the picture holds every line; any shorter it does not.
TEST(PcxDataComplete, FindsAPictureCutShort) {
  std::vector<uint8_t> indices(40 * 6);
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>((i / 7) % 16);
  const std::vector<uint8_t> pcx = EncodePcx(40, 6, indices, StandardPalette());
  EXPECT_TRUE(PcxDataComplete(pcx));
  for (size_t size = 0; size < pcx.size(); ++size)
    EXPECT_FALSE(PcxDataComplete(std::span(pcx).first(size))) << size;
}

}  // namespace dvx
