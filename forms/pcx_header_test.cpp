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

// What each header is refused for, or "" for a form picture.
TEST(FormPictureRefusal, NamesWhatIsWrong) {
  struct Case {
    const char* name;
    PcxHeader header;
    const char* expected;
  };
  const std::string depths = "; form pictures have 16 colours (1 bit, 4 planes) or 2";
  auto header = [](uint8_t bits, uint8_t planes, uint16_t xmax, uint16_t ymax, uint16_t bytesPerLine) {
    PcxHeader h;
    h.bitsPerPixel = bits;
    h.planes = planes;
    h.xmax = xmax;
    h.ymax = ymax;
    h.bytesPerLine = bytesPerLine;
    return h;
  };
  PcxHeader packed = header(1, 4, 15, 7, 2);
  packed.encoding = 0;
  PcxHeader origin = header(1, 4, 15, 17, 2);
  origin.ymin = 10;
  const Case cases[] = {
      {"16 colours", header(1, 4, 639, 479, 80), ""},
      {"2 colours", header(1, 1, 15, 7, 2), ""},
      {"origin", origin, ""},
      {"256 colours", header(8, 1, 15, 7, 16), "is a 256-colour picture (8 bits, 1 plane)"},
      {"24-bit", header(8, 3, 15, 7, 16), "has 3 planes of 8 bits (24-bit colour)"},
      {"2 bits", header(2, 1, 15, 7, 4), "has 1 planes of 2 bits"},
      {"too large", header(8, 3, 1999, 1999, 2000),
       "is 2000 x 2000 pixels; a form picture is at most 640 x 480"},
      {"a line too tall", header(1, 4, 639, 480, 80),
       "is 640 x 481 pixels; a form picture is at most 640 x 480"},
      {"upside down", header(1, 4, 15, 7, 2), ""},
      {"packed", packed, "is not run-length encoded (its encoding is 0, not 1)"},
      {"short lines", header(1, 4, 15, 7, 1), "has 1 bytes a line, too few for its 16 pixels"},
  };
  for (const Case& c : cases) {
    std::string expected = c.expected;
    if (expected.find("planes of") != std::string::npos || expected.find("256") != std::string::npos)
      expected += depths;
    EXPECT_EQ(FormPictureRefusal(c.header), expected) << c.name;
  }
  PcxHeader upsideDown = header(1, 4, 15, 7, 2);
  upsideDown.ymin = 8;
  EXPECT_EQ(FormPictureRefusal(upsideDown), "is 16 x 0 pixels: its corners are the wrong way round");
  EXPECT_EQ(FormPictureNote(origin), "has its origin at 0,10, not 0,0; it is drawn from the top-left corner");
  EXPECT_EQ(FormPictureNote(header(1, 4, 15, 7, 2)), "");
}

// A whole file: cut short, only its header, or shorter than that.
TEST(FormPictureFileRefusal, ThePictureMustBeWhole) {
  std::vector<uint8_t> indices(16 * 8, 3);
  std::vector<uint8_t> pcx = EncodePcx(16, 8, indices, StandardPalette());
  EXPECT_EQ(FormPictureFileRefusal(pcx), "");
  EXPECT_EQ(FormPictureFileRefusal(std::span(pcx).first(kPcxHeaderSize)), kPcxCutShort);
  EXPECT_EQ(FormPictureFileRefusal(std::span(pcx).first(14)),
            "is no PCX picture: it has 14 bytes, fewer than a header's 128");
  pcx[3] = 8;  // bits per pixel
  EXPECT_EQ(FormPictureFileRefusal(pcx).rfind("has 4 planes of 8 bits", 0), 0u);
}

// Two colours that are both black cannot be meant: black and white instead.
TEST(FormPicturePalette, BlackAndWhiteForTwoBlackColours) {
  PcxHeader h;
  h.planes = 1;
  EXPECT_EQ(FormPicturePalette(h)[1], (std::array<uint8_t, 3>{255, 255, 255}));
  EXPECT_EQ(FormPicturePalette(h)[0], (std::array<uint8_t, 3>{0, 0, 0}));
  h.palette[1] = {0, 0, 170};
  EXPECT_EQ(FormPicturePalette(h)[1], (std::array<uint8_t, 3>{0, 0, 170}));
  h.palette[1] = {0, 0, 0};
  h.planes = 4;  // a 16-colour picture may well use black twice
  EXPECT_EQ(FormPicturePalette(h)[1], (std::array<uint8_t, 3>{0, 0, 0}));
}

}  // namespace dvx
