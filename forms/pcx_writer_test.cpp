#include "forms/pcx_writer.h"

#include <gtest/gtest.h>

#include "forms/pcx_test_support.h"

namespace dvx {
namespace {

using test::Colour;
using test::HaveProgram;
using test::ReadPpm;
using test::RunCommand;
using test::TestFile;
using test::TestPalette;
using test::WriteBytes;

std::vector<uint8_t> Data(const std::vector<uint8_t>& pcx) {
  return {pcx.begin() + static_cast<std::ptrdiff_t>(kPcxHeaderSize), pcx.end()};
}

TEST(PcxWriter, HeaderDescribesFourPlanesOfOneBit) {
  PcxPalette palette = TestPalette();
  std::vector<uint8_t> pcx = EncodePcx(21, 3, std::vector<uint8_t>(63, 0), palette);
  ASSERT_GE(pcx.size(), kPcxHeaderSize);
  EXPECT_EQ(pcx[0], 0x0A);
  EXPECT_EQ(pcx[2], 1);   // run-length
  EXPECT_EQ(pcx[3], 1);   // bits per pixel
  EXPECT_EQ(pcx[8], 20);  // xmax
  EXPECT_EQ(pcx[10], 2);  // ymax
  EXPECT_EQ(pcx[65], 4);  // planes
  EXPECT_EQ(pcx[66], 4);  // 21 pixels need 3 bytes, rounded up to even
  EXPECT_EQ(pcx[16 + 3 * 5 + 1], palette[5][1]);
  PcxHeader h = DecodePcxHeader(std::span<const uint8_t, kPcxHeaderSize>(pcx.data(), kPcxHeaderSize));
  EXPECT_EQ(h.Width(), 21);
  EXPECT_EQ(h.palette, palette);
}

TEST(PcxWriter, EncodesEachPlaneLineInRuns) {
  // 16 x 1: eight pixels of colour 1, eight of colour 15. Plane 0 is FF FF,
  // planes 1 to 3 are 00 FF; a lone FF must be written as a run of one.
  std::vector<uint8_t> pixels(16, 1);
  std::fill(pixels.begin() + 8, pixels.end(), 15);
  std::vector<uint8_t> expected = {0xC2, 0xFF, 0x00, 0xC1, 0xFF, 0x00, 0xC1, 0xFF, 0x00, 0xC1, 0xFF};
  EXPECT_EQ(Data(EncodePcx(16, 1, pixels, TestPalette())), expected);
}

TEST(PcxWriter, SplitsRunsLongerThanSixtyThree) {
  // 512 pixels of colour 0: each plane line is 64 zero bytes, one run of 63
  // and a literal.
  std::vector<uint8_t> expected;
  for (int plane = 0; plane < 4; ++plane) expected.insert(expected.end(), {0xFF, 0x00, 0x00});
  EXPECT_EQ(Data(EncodePcx(512, 1, std::vector<uint8_t>(512, 0), TestPalette())), expected);
}

TEST(PcxWriter, RefusesWhatIsNotASixteenColourPicture) {
  PcxPalette p = TestPalette();
  EXPECT_TRUE(EncodePcx(0, 1, {}, p).empty());
  EXPECT_TRUE(EncodePcx(65536, 1, std::vector<uint8_t>(65536), p).empty());
  EXPECT_TRUE(EncodePcx(2, 2, std::vector<uint8_t>(3), p).empty());
  EXPECT_TRUE(EncodePcx(2, 1, std::vector<uint8_t>{3, 16}, p).empty());
}

// Every colour, an odd width and runs of all lengths, for the other readers.
std::vector<uint8_t> Sampler(int width, int height) {
  std::vector<uint8_t> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(static_cast<uint8_t>(((x / (y % 5 + 1)) + y) % 16));
  return pixels;
}

struct OtherReader {
  const char* program;
  const char* command;  // %1 the PCX file, %2 the PPM file
};

class PcxWriterReadBy : public ::testing::TestWithParam<OtherReader> {};

TEST_P(PcxWriterReadBy, SamePixels) {
  const OtherReader& reader = GetParam();
  if (!HaveProgram(reader.program)) GTEST_SKIP() << reader.program << " is not installed";
  constexpr int kWidth = 45, kHeight = 11;
  std::vector<uint8_t> pixels = Sampler(kWidth, kHeight);
  PcxPalette palette = TestPalette();
  auto pcx = TestFile(".pcx"), ppm = TestFile(".ppm");
  WriteBytes(pcx, EncodePcx(kWidth, kHeight, pixels, palette));
  std::string command = reader.command;
  command.replace(command.find("%1"), 2, pcx.string());
  command.replace(command.find("%2"), 2, ppm.string());
  ASSERT_EQ(RunCommand(command), 0) << command;
  test::RgbImage got = ReadPpm(ppm), want = Colour(kWidth, kHeight, pixels, palette);
  EXPECT_EQ(got.width, kWidth);
  EXPECT_EQ(got.height, kHeight);
  EXPECT_EQ(got.rgb, want.rgb);
}

INSTANTIATE_TEST_SUITE_P(Readers, PcxWriterReadBy,
                         ::testing::Values(OtherReader{"pcxtoppm", "pcxtoppm %1 > %2"},
                                           OtherReader{"convert", "convert %1 -depth 8 ppm:%2"}),
                         [](const auto& info) { return std::string(info.param.program); });

}  // namespace
}  // namespace dvx
