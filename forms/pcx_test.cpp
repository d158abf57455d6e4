#include "forms/pcx.h"

#include <gtest/gtest.h>

#include <random>

#include "device/display.h"
#include "device/display_test_support.h"
#include "device/video_mode.h"
#include "forms/forms_context.h"
#include "forms/pcx_test_support.h"
#include "forms/pcx_writer.h"

namespace dvx {
namespace {

using test::HaveProgram;
using test::ReadBytes;
using test::ReadPpm;
using test::RgbImage;
using test::RunCommand;
using test::TestFile;
using test::TestPalette;
using test::WriteBytes;

// A header as a picture file starts, with the data after it.
std::vector<uint8_t> RawPcx(const PcxHeader& header, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> file(kPcxHeaderSize);
  EncodePcxHeader(header, std::span<uint8_t, kPcxHeaderSize>(file.data(), kPcxHeaderSize));
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

PcxHeader Geometry(int width, int height, int bytesPerLine, int planes = 4) {
  PcxHeader h;
  h.xmax = static_cast<uint16_t>(width - 1);
  h.ymax = static_cast<uint16_t>(height - 1);
  h.bytesPerLine = static_cast<uint16_t>(bytesPerLine);
  h.planes = static_cast<uint8_t>(planes);
  h.palette = TestPalette();
  return h;
}

class PcxReader : public ::testing::Test {
 public:
  void SetUp() override { Screen(video_mode::Vga); }

  void Screen(int16_t mode) {
    SelectAdapter(ctx, Adapter::VgaColour);
    ASSERT_TRUE(SetVideoMode(ctx, mode));
  }

  // Every byte of the four planes set to `colour`'s bits, so that what the
  // decoder leaves alone can be told from what it wrote.
  void Paint(uint8_t colour) {
    for (int p = 0; p < kPlaneCount; ++p)
      test::FillPlane(ctx, p, 0, kPlaneBytes, (colour >> p) & 1 ? 0xFF : 0x00);
  }

  int Pixel(int x, int y, int page = 0) const {
    size_t at = static_cast<size_t>(page) * kSecondPageOffset + static_cast<size_t>(y) * kRowBytes +
                static_cast<size_t>(x / 8);
    int colour = 0;
    for (int p = 0; p < kPlaneCount; ++p)
      if (ctx.display.memory.PlaneByte(static_cast<size_t>(p), at) & (0x80 >> (x % 8))) colour |= 1 << p;
    return colour;
  }

  // Writes `file` and opens the picture in it; -1 on success, as OpenImage.
  int16_t Open(const std::vector<uint8_t>& file, int32_t offset = 0, int32_t size = 0) {
    path = TestFile(".pcx").string();
    WriteBytes(path, file);
    SetImageMember(ctx, offset, size);
    header.assign(kImageHeaderTextSize, ' ');
    return OpenImage(ctx, path, header);
  }

  void Show(const std::vector<uint8_t>& file, int16_t page = 0) {
    ASSERT_EQ(Open(file), -1);
    DecodeImage(ctx, page);
  }

  // The pixels of a width x height rectangle from (x0, y0), row by row.
  std::vector<uint8_t> Pixels(int x0, int y0, int width, int height, int page = 0) const {
    std::vector<uint8_t> out;
    for (int y = y0; y < y0 + height; ++y)
      for (int x = x0; x < x0 + width; ++x) out.push_back(static_cast<uint8_t>(Pixel(x, y, page)));
    return out;
  }

  FormsContext ctx;
  std::string path;
  std::string header;
};

// Colour of picture pixel (x, y) in the test pictures: every colour in each
// row, shifted from row to row.
uint8_t Pattern(int x, int y) { return static_cast<uint8_t>((x + 3 * y) % 16); }

std::vector<uint8_t> PatternPixels(int width, int height) {
  std::vector<uint8_t> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(Pattern(x, y));
  return pixels;
}

std::vector<uint8_t> PatternPcx(int width, int height) {
  return EncodePcx(width, height, PatternPixels(width, height), TestPalette());
}

TEST_F(PcxReader, DecodesASixteenByEightPicture) {
  Paint(5);
  Show(PatternPcx(16, 8));
  EXPECT_EQ(Pixels(0, 0, 16, 8), PatternPixels(16, 8));
  EXPECT_EQ(Pixel(16, 0), 5);
  EXPECT_EQ(Pixel(0, 8), 5);
  EXPECT_EQ(Pixel(639, 479), 5);
  EXPECT_EQ(ctx.pcxReader.handle, -1) << "DecodeImage closes the file";
  EXPECT_EQ(ctx.display.registers.mapMask, 0x0F);
  EXPECT_EQ(ctx.display.registers.bitMask, 0xFF);
}

TEST_F(PcxReader, HandEncodedRunsAndLiterals) {
  // 16 x 1. Plane 0: a run of two FF. Planes 1 and 2: literal 00, a run of
  // one FF. Plane 3: 0xC0 and 0x00 as literals (0xC0 is no run count).
  std::vector<uint8_t> data = {0xC2, 0xFF, 0x00, 0xC1, 0xFF, 0x00, 0xC1, 0xFF, 0xC0, 0x00};
  Show(RawPcx(Geometry(16, 1, 2), data));
  std::vector<uint8_t> want = {9, 9, 1, 1, 1, 1, 1, 1, 7, 7, 7, 7, 7, 7, 7, 7};
  EXPECT_EQ(Pixels(0, 0, 16, 1), want);
}

// The decoded bytes of a 640-wide, four-plane picture in file order, and
// where each lands: byte i is line i / 320, plane (i / 80) % 4, column i % 80.
void ExpectStream(const FormsContext& ctx, const std::vector<uint8_t>& stream) {
  for (size_t i = 0; i < stream.size(); ++i) {
    size_t line = i / 320, plane = (i / 80) % 4, column = i % 80;
    ASSERT_EQ(ctx.display.memory.PlaneByte(plane, line * 80 + column), stream[i]) << "decoded byte " << i;
  }
}

class PcxReadBoundary : public PcxReader, public ::testing::WithParamInterface<size_t> {};

TEST_P(PcxReadBoundary, RunCountAndValueOnBothSides) {
  // Literals up to the data byte at `at`, where a run of seven 0x5A starts,
  // then literals to the end of four lines. The first read takes 513 bytes,
  // each later one 512 after the kept look-ahead.
  const size_t at = GetParam();
  constexpr size_t kBytes = 4 * 4 * 80;
  std::vector<uint8_t> data, stream;
  for (size_t i = 0; i < at; ++i) {
    data.push_back(static_cast<uint8_t>(i % 0xC1));
    stream.push_back(data.back());
  }
  data.insert(data.end(), {0xC7, 0x5A});
  stream.insert(stream.end(), 7, 0x5A);
  while (stream.size() < kBytes) {
    data.push_back(static_cast<uint8_t>(stream.size() % 0xC1));
    stream.push_back(data.back());
  }
  Show(RawPcx(Geometry(640, 4, 80), data));
  ExpectStream(ctx, stream);
}

INSTANTIATE_TEST_SUITE_P(Positions, PcxReadBoundary,
                         ::testing::Values(0, 510, 511, 512, 513, 1023, 1024, 1025),
                         [](const auto& info) { return "At" + std::to_string(info.param); });

TEST_F(PcxReader, RandomDataDecodesAsReadByteByByte) {
  // Data with many bytes above the run mark, so that rows of them of either
  // length (count, value, count, ...) cross the decoder's blocks and the
  // 512-byte reads; what it makes is compared with a byte-at-a-time reading.
  std::mt19937 random(11);
  for (int highPercent : {0, 35, 70, 100}) {
    std::vector<uint8_t> data, stream;
    for (int i = 0; i < 3000; ++i) {
      bool high = static_cast<int>(random() % 100) < highPercent;
      data.push_back(static_cast<uint8_t>(high ? 0xC1 + random() % 63 : random() % 0xC1));
    }
    for (size_t i = 0; i < data.size(); ++i) {
      if (data[i] <= 0xC0) {
        stream.push_back(data[i]);
      } else if (i + 1 < data.size()) {
        stream.insert(stream.end(), data[i] - 0xC0, data[i + 1]);
        ++i;
      }
    }
    stream.resize(std::min<size_t>(stream.size(), 4 * 80 * 480));
    Show(RawPcx(Geometry(640, 480, 80), data));
    SCOPED_TRACE(highPercent);
    ExpectStream(ctx, stream);
  }
}

// The data of a random picture and what it decodes to, read a byte at a
// time. `highPercent` of the bytes are above the run mark, `onePercent` of
// those the count of a one-byte run.
struct RandomData {
  std::vector<uint8_t> data, stream;
};
RandomData MakeRandomData(std::mt19937& random, size_t size, int highPercent, int onePercent) {
  RandomData r;
  for (size_t i = 0; i < size; ++i) {
    bool high = static_cast<int>(random() % 100) < highPercent;
    bool one = static_cast<int>(random() % 100) < onePercent;
    r.data.push_back(static_cast<uint8_t>(!high ? random() % 0xC1 : one ? 0xC1 : 0xC2 + random() % 62));
  }
  for (size_t i = 0; i < r.data.size(); ++i) {
    if (r.data[i] <= 0xC0) {
      r.stream.push_back(r.data[i]);
    } else if (i + 1 < r.data.size()) {
      r.stream.insert(r.stream.end(), r.data[i] - 0xC0, r.data[i + 1]);
      ++i;
    }
  }
  return r;
}

// Both ways of decoding: with the vector paths (where the processor has AVX2) and without.
class PcxDecoders : public PcxReader, public ::testing::WithParamInterface<bool> {};

TEST_P(PcxDecoders, RandomPicturesOfManyWidthsDecodeAsReadByteByByte) {
  // Rows of high bytes of either kind (count, value, count, ...) cross the
  // decoder's blocks and the 512-byte reads, one-byte runs mix with longer
  // ones and literals, plane lines end inside runs; widths from one byte to
  // wider than the screen, whole bytes or a partial right-edge byte.
  ctx.pcxReader.vectorPathsAllowed = GetParam();
  for (unsigned seed = 1; seed <= 4; ++seed) {
    std::mt19937 random(seed);
    for (int highPercent : {0, 20, 50, 80, 100}) {
      for (int onePercent : {0, 60, 100}) {
        RandomData r = MakeRandomData(random, 2500 + random() % 600, highPercent, onePercent);
        for (int bytesPerLine : {1, 2, 9, 33, 79, 80, 81, 120}) {
          for (int cut : {0, 3}) {
            Paint(0);
            Show(RawPcx(Geometry(8 * bytesPerLine - cut, 480, bytesPerLine), r.data));
            SCOPED_TRACE(::testing::Message()
                         << "seed " << seed << ", " << highPercent << "% high, " << onePercent
                         << "% of them one, " << bytesPerLine << " bytes a line, width cut " << cut);
            const size_t lineBytes = static_cast<size_t>(bytesPerLine);
            const size_t shown = std::min(r.stream.size(), 4 * lineBytes * 480);
            for (size_t i = 0; i < shown; ++i) {
              size_t line = i / (4 * lineBytes), plane = (i / lineBytes) % 4, column = i % lineBytes;
              if (column >= 80) continue;
              uint8_t want =
                  column + 1 == lineBytes ? r.stream[i] & static_cast<uint8_t>(0xFF << cut) : r.stream[i];
              ASSERT_EQ(ctx.display.memory.PlaneByte(plane, line * 80 + column), want)
                  << "decoded byte " << i;
            }
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, PcxDecoders, ::testing::Values(true, false), [](const auto& info) {
  return info.param ? "WithVectorPaths" : "WithoutVectorPaths";
});

TEST_F(PcxReader, RunGoesOnAcrossPlaneAndLineEnds) {
  // 16 x 3, two bytes a plane line: a run of 20 fills line 0, line 1 and
  // planes 0 and 1 of line 2; four literals finish line 2.
  Paint(0);
  std::vector<uint8_t> data = {0xD4, 0xF0, 0x11, 0x22, 0x33, 0x44};
  Show(RawPcx(Geometry(16, 3, 2), data));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(Pixel(x, y), x % 8 < 4 ? 15 : 0) << x << "," << y;
  // Line 2: planes 0 and 1 F0 F0, plane 2 11 22, plane 3 33 44.
  EXPECT_EQ(ctx.display.memory.PlaneByte(2, 160), 0x11);
  EXPECT_EQ(ctx.display.memory.PlaneByte(3, 161), 0x44);
  EXPECT_EQ(Pixel(0, 2), 3);
}

TEST_F(PcxReader, RunPastTheLastLineEndsThePicture) {
  Paint(0);
  Show(RawPcx(Geometry(16, 1, 2), {0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Pixels(0, 0, 16, 1), std::vector<uint8_t>(16, 15));
  EXPECT_EQ(Pixels(0, 1, 640, 1), std::vector<uint8_t>(640, 0));
  EXPECT_EQ(Pixels(16, 0, 624, 1), std::vector<uint8_t>(624, 0));
}

TEST_F(PcxReader, OddWidthLeavesTheScreenRightOfTheEdge) {
  // 13 pixels wide, all bits set in the file, padding included; four bytes a
  // plane line, so two whole padding bytes follow the edge byte.
  Paint(0);
  Show(RawPcx(Geometry(13, 2, 4), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  for (int y = 0; y < 2; ++y) {
    EXPECT_EQ(Pixels(0, y, 13, 1), std::vector<uint8_t>(13, 15)) << y;
    EXPECT_EQ(Pixels(13, y, 627, 1), std::vector<uint8_t>(627, 0)) << y;
  }
  Paint(9);
  Show(PatternPcx(13, 5));
  EXPECT_EQ(Pixels(0, 0, 13, 5), PatternPixels(13, 5));
  EXPECT_EQ(Pixels(13, 0, 3, 5), std::vector<uint8_t>(15, 9));
}

TEST_F(PcxReader, SmallPictureAtItsOrigin) {
  Paint(2);
  ASSERT_EQ(Open(PatternPcx(16, 8)), -1);
  SetImageOrigin(ctx, 20, 3);  // pixel row 20, text column 3 = x 16
  DecodeImage(ctx, 0);
  EXPECT_EQ(Pixels(16, 20, 16, 8), PatternPixels(16, 8));
  EXPECT_EQ(Pixels(0, 20, 16, 8), std::vector<uint8_t>(128, 2));
  EXPECT_EQ(Pixels(32, 20, 8, 8), std::vector<uint8_t>(64, 2));
  EXPECT_EQ(Pixels(16, 19, 16, 1), std::vector<uint8_t>(16, 2));
  EXPECT_EQ(Pixels(16, 28, 16, 1), std::vector<uint8_t>(16, 2));
}

TEST_F(PcxReader, OpenImageForgetsTheOrigin) {
  ASSERT_EQ(Open(PatternPcx(16, 8)), -1);
  SetImageOrigin(ctx, 20, 3);
  CloseImage(ctx);
  Paint(2);
  Show(PatternPcx(16, 8));
  EXPECT_EQ(Pixels(0, 0, 16, 8), PatternPixels(16, 8));
}

struct OriginCase {
  const char* name;
  int16_t row, column;
  int pictureX;  // the picture column that lands on screen x = screenX
  int screenX, screenY;
  int width;  // how many picture pixels are seen there
};

class PcxOriginClip : public PcxReader, public ::testing::WithParamInterface<OriginCase> {};

TEST_P(PcxOriginClip, OffTheScreenIsDroppedNotWrapped) {
  const OriginCase& c = GetParam();
  Paint(6);
  ASSERT_EQ(Open(PatternPcx(16, 8)), -1);
  SetImageOrigin(ctx, c.row, c.column);
  DecodeImage(ctx, 0);
  std::vector<uint8_t> want;
  int firstLine = std::max(0, -c.row), endLine = std::min(8, 480 - c.row);
  for (int y = firstLine; y < endLine; ++y)
    for (int x = c.pictureX; x < c.pictureX + c.width; ++x) want.push_back(Pattern(x, y));
  EXPECT_EQ(Pixels(c.screenX, c.screenY, c.width, endLine - firstLine), want);
  // Nothing of it anywhere else: count the changed pixels of the screen.
  int changed = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) changed += Pixel(x, y) != 6;
  int expected = 0;
  for (uint8_t p : want) expected += p != 6;
  EXPECT_EQ(changed, expected);
}

INSTANTIATE_TEST_SUITE_P(Origins, PcxOriginClip,
                         ::testing::Values(OriginCase{"ByteColumnMinusOne", 5, 0, 8, 0, 5, 8},
                                           OriginCase{"BeforeVideoMemory", 0, 0, 8, 0, 0, 8},
                                           OriginCase{"RightHalfPastTheEdge", 5, 80, 0, 632, 5, 8},
                                           OriginCase{"WhollyPastTheEdge", 5, 81, 0, 0, 5, 0},
                                           OriginCase{"TopLinesAboveTheScreen", -3, 1, 0, 0, 0, 16},
                                           OriginCase{"BottomLinesBelowTheScreen", 476, 1, 0, 0, 476, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PcxReader, FullWidthPictureMovedUpOrDownKeepsItsRows) {
  // Screen-wide pictures are placed a whole row at a time; moved, their
  // rows must still land where the origin says and stop at the screen.
  for (int16_t row : {-3, 5, 470}) {
    Paint(6);
    ASSERT_EQ(Open(PatternPcx(640, 40)), -1);
    SetImageOrigin(ctx, row, 1);
    DecodeImage(ctx, 0);
    for (int y = 0; y < 480; ++y) {
      int line = y - row;
      std::vector<uint8_t> want(640, 6);
      if (line >= 0 && line < 40)
        for (int x = 0; x < 640; ++x) want[static_cast<size_t>(x)] = Pattern(x, line);
      ASSERT_EQ(Pixels(0, y, 640, 1), want) << "origin row " << row << ", screen row " << y;
    }
  }
}

TEST_F(PcxReader, WideLinesLeftOfTheScreenDoNotWrap) {
  // 800 pixels from byte column -1: each line shows picture x 8..647, and
  // the byte left of the screen lands in no row above.
  Paint(6);
  ASSERT_EQ(Open(PatternPcx(800, 8)), -1);
  SetImageOrigin(ctx, 5, 0);
  DecodeImage(ctx, 0);
  std::vector<uint8_t> want;
  for (int y = 0; y < 8; ++y)
    for (int x = 8; x < 648; ++x) want.push_back(Pattern(x, y));
  EXPECT_EQ(Pixels(0, 5, 640, 8), want);
  EXPECT_EQ(Pixels(0, 4, 640, 1), std::vector<uint8_t>(640, 6));
  EXPECT_EQ(Pixels(0, 13, 640, 1), std::vector<uint8_t>(640, 6));
}

TEST_F(PcxReader, LargerThanTheScreenIsClipped) {
  // 800 x 600: each line shows its first 640 pixels, 480 lines are drawn and
  // the spare memory after the visible page stays as it was.
  Paint(0);
  test::FillPlanes(ctx, 38400, kPlaneBytes, 0xA5);
  Show(PatternPcx(800, 600));
  EXPECT_EQ(Pixels(0, 0, 640, 480), [] {
    std::vector<uint8_t> want;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) want.push_back(Pattern(x, y));
    return want;
  }());
  EXPECT_TRUE(test::PlanesHold(ctx, 38400, kPlaneBytes, 0xA5));
}

TEST_F(PcxReader, TheEgaScreenEndsAtLine350) {
  Screen(video_mode::Ega);
  Paint(0);
  test::FillPlanes(ctx, 28000, kPlaneBytes, 0x3C);
  Show(PatternPcx(640, 480));
  EXPECT_EQ(Pixel(639, 349), Pattern(639, 349));
  EXPECT_TRUE(test::PlanesHold(ctx, 28000, kPlaneBytes, 0x3C));
}

TEST_F(PcxReader, PagesStayInsideVideoMemory) {
  // The second page of the 480-line screen runs out of memory at row 409;
  // the pages past it do not exist. Nothing may land in the first page.
  for (int16_t page : {1, 2, -1}) {
    Paint(0);
    test::FillPlanes(ctx, 0, 0x8000, 0x77);
    Show(PatternPcx(640, 480), page);
    EXPECT_TRUE(test::PlanesHold(ctx, 0, 0x8000, 0x77)) << "page " << page;
    if (page == 1) {
      EXPECT_EQ(Pixel(639, 408, 1), Pattern(639, 408));
    }
  }
}

// A 16 x 8 picture all of colour 15: each plane line is the run C2 FF.
std::vector<uint8_t> WhitePcx() { return EncodePcx(16, 8, std::vector<uint8_t>(128, 15), TestPalette()); }

// Plane lines 0..n-1 of the white picture are on the screen (FF FF), the
// rest of the screen is 0.
void ExpectWhitePlaneLines(const FormsContext& ctx, int n) {
  for (int j = 0; j < 32; ++j) {
    size_t plane = static_cast<size_t>(j % 4), at = static_cast<size_t>(j / 4) * 80;
    uint8_t want = j < n ? 0xFF : 0x00;
    EXPECT_EQ(ctx.display.memory.PlaneByte(plane, at), want) << "plane line " << j;
    EXPECT_EQ(ctx.display.memory.PlaneByte(plane, at + 1), want) << "plane line " << j;
  }
}

TEST_F(PcxReader, TruncatedFileEndsThePictureEarly) {
  std::vector<uint8_t> full = WhitePcx();
  ASSERT_EQ(full.size(), kPcxHeaderSize + 64);
  // Cut after n data bytes: n / 2 whole runs; an odd n leaves a run count
  // without its value, which is dropped.
  for (size_t n : {0, 1, 2, 5, 22, 63}) {
    Paint(0);
    Show({full.begin(), full.begin() + static_cast<std::ptrdiff_t>(kPcxHeaderSize + n)});
    ExpectWhitePlaneLines(ctx, static_cast<int>(n / 2));
  }
}

TEST_F(PcxReader, MemberSizeBoundsTheData) {
  // Junk, then the picture, then more of the same picture's data: only the
  // member's bytes are decoded.
  std::vector<uint8_t> file(100, 0xEE), picture = WhitePcx();
  file.insert(file.end(), picture.begin(), picture.end());
  file.insert(file.end(), 40, 0xFF);
  Paint(0);
  ASSERT_EQ(Open(file, 100, static_cast<int32_t>(kPcxHeaderSize) + 20), -1);
  DecodeImage(ctx, 0);
  ExpectWhitePlaneLines(ctx, 10);

  // A member that says it is longer than the file ends where the file does.
  Paint(0);
  file.resize(100 + kPcxHeaderSize + 30);
  ASSERT_EQ(Open(file, 100, 5000), -1);
  DecodeImage(ctx, 0);
  ExpectWhitePlaneLines(ctx, 15);

  // Size 0: to the end of the file.
  Paint(0);
  ASSERT_EQ(Open(file, 100, 0), -1);
  DecodeImage(ctx, 0);
  ExpectWhitePlaneLines(ctx, 15);
}

TEST_F(PcxReader, HeaderIsCopiedForTheCaller) {
  std::vector<uint8_t> file = PatternPcx(16, 8);
  ASSERT_EQ(Open(file), -1);
  EXPECT_EQ(header.size(), kImageHeaderTextSize);
  EXPECT_TRUE(std::equal(file.begin(), file.begin() + 68, reinterpret_cast<const uint8_t*>(header.data())));
  EXPECT_EQ(header[68], ' ');
  CloseImage(ctx);
}

TEST_F(PcxReader, EightBitPictureBringsItsPalette) {
  // An 8 x 1 picture of 8 bits a pixel, inside a member followed by junk:
  // the palette is the member's last 768 bytes, not the file's.
  PcxHeader h = Geometry(8, 1, 8, 1);
  h.bitsPerPixel = 8;
  std::vector<uint8_t> member = RawPcx(h, {0xC8, 0x03, 0x0C}), palette;
  for (int i = 0; i < 768; ++i) palette.push_back(static_cast<uint8_t>(i * 7));
  member.insert(member.end(), palette.begin(), palette.end());
  std::vector<uint8_t> file(30, 0x01);
  file.insert(file.end(), member.begin(), member.end());
  file.insert(file.end(), 900, 0x99);
  ASSERT_EQ(Open(file, 30, static_cast<int32_t>(member.size())), -1);
  EXPECT_TRUE(
      std::equal(palette.begin(), palette.end(), reinterpret_cast<const uint8_t*>(header.data() + 68)));
  CloseImage(ctx);
  // Too short to hold a palette.
  EXPECT_EQ(Open(RawPcx(h, {0xC8, 0x03})), 0);
}

struct DamagedHeader {
  const char* what;
  void (*damage)(PcxHeader&);
};

class PcxDamagedHeader : public PcxReader, public ::testing::WithParamInterface<DamagedHeader> {};

TEST_P(PcxDamagedHeader, IsRefusedAndDrawsNothing) {
  PcxHeader h = Geometry(16, 8, 2);
  GetParam().damage(h);
  std::vector<uint8_t> data(64, 0xFF);
  Paint(0);
  EXPECT_EQ(Open(RawPcx(h, data)), 0);
  EXPECT_EQ(ctx.pcxReader.handle, -1);
  DecodeImage(ctx, 0);
  EXPECT_EQ(Pixels(0, 0, 640, 8), std::vector<uint8_t>(5120, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Headers, PcxDamagedHeader,
    ::testing::Values(DamagedHeader{"NotRunLength", [](PcxHeader& h) { h.encoding = 0; }},
                      DamagedHeader{"UnknownEncoding", [](PcxHeader& h) { h.encoding = 2; }},
                      DamagedHeader{"TwoBitsPerPixel", [](PcxHeader& h) { h.bitsPerPixel = 2; }},
                      DamagedHeader{"EightBitsInFourPlanes", [](PcxHeader& h) { h.bitsPerPixel = 8; }},
                      DamagedHeader{"NoPlanes", [](PcxHeader& h) { h.planes = 0; }},
                      DamagedHeader{"FivePlanes", [](PcxHeader& h) { h.planes = 5; }},
                      DamagedHeader{"ManyPlanes", [](PcxHeader& h) { h.planes = 255; }},
                      DamagedHeader{"RightEdgeBeforeLeft", [](PcxHeader& h) { h.xmin = 10, h.xmax = 5; }},
                      DamagedHeader{"NoBytesPerLine", [](PcxHeader& h) { h.bytesPerLine = 0; }},
                      DamagedHeader{"FewerBytesThanTheWidth", [](PcxHeader& h) { h.bytesPerLine = 1; }},
                      DamagedHeader{"WideLinesInFewBytes", [](PcxHeader& h) { h.xmax = 65535; }}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PcxReader, UnreadableFilesAreRefused) {
  std::vector<uint8_t> full = PatternPcx(16, 8);
  EXPECT_EQ(Open({full.begin(), full.begin() + 60}), 0) << "shorter than a header";
  EXPECT_EQ(Open(full, 0, 100), 0) << "member shorter than a header";
  EXPECT_EQ(Open(full, 5000, 0), 0) << "member past the end of the file";
  EXPECT_EQ(Open(full, -1, 0), 0) << "negative offset";
  EXPECT_EQ(Open(full, 0, -5), 0) << "negative size";
  EXPECT_EQ(ctx.pcxReader.handle, -1);
  SetImageMember(ctx, 0, 0);
  header.assign(kImageHeaderTextSize, ' ');
  EXPECT_EQ(OpenImage(ctx, TestFile("_missing.pcx").string(), header), 0);
  std::string shortHeader(kImageHeaderTextSize - 1, ' ');
  WriteBytes(path, full);
  EXPECT_EQ(OpenImage(ctx, path, shortHeader), 0) << "header text too short";
  EXPECT_EQ(ctx.pcxReader.handle, -1);
}

// A 16-colour PPM, width x height, of the pattern through the test palette.
std::vector<uint8_t> PatternPpm(int width, int height, int colours) {
  std::string head = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  std::vector<uint8_t> ppm(head.begin(), head.end());
  PcxPalette palette = TestPalette();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto& c = palette[Pattern(x, y) % colours];
      ppm.insert(ppm.end(), c.begin(), c.end());
    }
  return ppm;
}

// What our decoder makes of the picture, through the picture's own palette.
RgbImage DecodedColours(const PcxReader& t, const std::string& header, int width, int height) {
  PcxPalette palette{};
  for (size_t i = 0; i < 48; ++i) palette[i / 3][i % 3] = static_cast<uint8_t>(header[16 + i]);
  return test::Colour(width, height, t.Pixels(0, 0, width, height), palette);
}

struct NetpbmCase {
  const char* name;
  const char* options;
  int colours;
};

class PcxFromNetpbm : public PcxReader, public ::testing::WithParamInterface<NetpbmCase> {};

TEST_P(PcxFromNetpbm, DecodesToThePixelsOtherReadersSee) {
  for (const char* program : {"ppmtopcx", "pcxtoppm", "convert"})
    if (!HaveProgram(program)) GTEST_SKIP() << program << " is not installed";
  const NetpbmCase& c = GetParam();
  constexpr int kWidth = 41, kHeight = 13;
  auto in = TestFile(".in.ppm"), pcx = TestFile(".netpbm.pcx"), netpbm = TestFile(".netpbm.ppm"),
       magick = TestFile(".magick.ppm");
  WriteBytes(in, PatternPpm(kWidth, kHeight, c.colours));
  ASSERT_EQ(RunCommand("ppmtopcx " + std::string(c.options) + " " + in.string() + " > " + pcx.string()), 0);
  ASSERT_EQ(RunCommand("pcxtoppm " + pcx.string() + " > " + netpbm.string()), 0);
  ASSERT_EQ(RunCommand("convert " + pcx.string() + " -depth 8 ppm:" + magick.string()), 0);

  Show(ReadBytes(pcx));
  RgbImage ours = DecodedColours(*this, header, kWidth, kHeight);
  RgbImage original = ReadPpm(in);
  EXPECT_EQ(ours.rgb, original.rgb);
  EXPECT_EQ(ours.rgb, ReadPpm(netpbm).rgb);
  EXPECT_EQ(ours.rgb, ReadPpm(magick).rgb);
}

INSTANTIATE_TEST_SUITE_P(Netpbm, PcxFromNetpbm,
                         ::testing::Values(NetpbmCase{"FourPlanes", "-planes=4", 16},
                                           NetpbmCase{"TwoPlanesForFourColours", "", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dvx
