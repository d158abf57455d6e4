/*
 * Writes PNG files into a temporary directory and reads them back. Palette files come from
 * WritePng, the true colour file from libpng itself, and the damaged ones are made from raw bytes.
 * Together they cover the index round trip, the RGB path, the size limit and the error messages.
 */
#include "device/png.h"

#include <gtest/gtest.h>
#include <png.h>

#include "device/temp_dir_test_support.h"

namespace dvx {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

class Png : public ::testing::Test {
 protected:
  TempDir dir;
};

TEST_F(Png, PaletteImagesKeepTheirIndices) {
  IndexedFrame frame;
  frame.width = 5;
  frame.height = 3;
  for (size_t i = 0; i < 16; ++i) frame.colours[i] = {static_cast<uint8_t>(i * 16), 0, 0};
  // A writer that merged equal colours would turn index 9 into 3, and the comparison of indices
  // would fail.
  frame.colours[9] = frame.colours[3];  // two indices of one colour stay apart
  frame.pixels = {0, 1, 2, 3, 9, 15, 14, 13, 12, 11, 3, 9, 3, 9, 0};
  std::string error;
  ASSERT_TRUE(WritePng(dir / "indices.png", frame, error)) << error;
  PngImage png;
  ASSERT_TRUE(ReadPng(dir / "indices.png", png, error, 640, 480)) << error;
  EXPECT_EQ(png.width, 5);
  EXPECT_EQ(png.height, 3);
  EXPECT_EQ(png.indices, frame.pixels);
  ASSERT_EQ(png.palette.size(), 16u);
  EXPECT_EQ(png.palette[9], (Rgb{48, 0, 0}));
  // Pixel 5 is the first of the second row. Its index is 15, and 15 * 16 = 240.
  EXPECT_EQ(png.rgb[5], (Rgb{240, 0, 0}));
}

TEST_F(Png, TrueColourImagesComeAsRgbOnly) {
  const uint8_t pixels[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 2;
  image.format = PNG_FORMAT_RGB;
  // WritePng makes only palette files, so libpng is called directly here.
  ASSERT_TRUE(png_image_write_to_file(&image, (dir / "rgb.png").c_str(), 0, pixels, 0, nullptr));
  PngImage png;
  std::string error;
  ASSERT_TRUE(ReadPng(dir / "rgb.png", png, error, 640, 480)) << error;
  EXPECT_TRUE(png.palette.empty());
  EXPECT_TRUE(png.indices.empty());
  EXPECT_EQ(png.rgb, (std::vector<Rgb>{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {1, 2, 3}}));
}

TEST_F(Png, DamagedFilesAreRefusedWithAMessage) {
  IndexedFrame frame;
  frame.width = 64;
  frame.height = 64;
  frame.pixels.assign(64 * 64, 5);
  std::string error;
  ASSERT_TRUE(WritePng(dir / "whole.png", frame, error));
  const std::vector<uint8_t> bytes = ReadBytes(dir / "whole.png");
  // Half the file still begins with the PNG signature, unlike not.png, so the reader has to notice
  // the missing rest.
  WriteBytes(dir / "truncated.png", std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2));
  WriteBytes(dir / "not.png", "GIF89a, not a PNG at all");

  for (const char* name : {"truncated.png", "not.png", "missing.png"}) {
    PngImage png;
    error.clear();
    EXPECT_FALSE(ReadPng(dir / name, png, error, 640, 480)) << name;
    // The message must name the file, whichever step failed.
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
  // Too wide for the limit: refused from the header, nothing decoded.
  IndexedFrame wide;
  wide.width = 8192;
  wide.height = 2;
  wide.pixels.assign(8192 * 2, 1);
  // Writing has no size limit, so the same function can make the oversized file.
  ASSERT_TRUE(WritePng(dir / "wide.png", wide, error)) << error;
  PngImage png;
  EXPECT_FALSE(ReadPng(dir / "wide.png", png, error, 640, 480));
  EXPECT_EQ(png.width, 8192);
  EXPECT_EQ(png.height, 2);
  EXPECT_TRUE(png.rgb.empty());
  EXPECT_EQ(error, dir / "wide.png" + " is 8192 x 2 pixels, larger than 640 x 480");
  // The limits are inclusive: exactly 8192 x 2 is decoded.
  EXPECT_TRUE(ReadPng(dir / "wide.png", png, error, 8192, 2)) << error;
  EXPECT_EQ(png.rgb.size(), 8192u * 2);

  IndexedFrame empty;
  EXPECT_FALSE(WritePng(dir / "empty.png", empty, error));
  // This frame was written successfully above, so the failure must come from the missing
  // directory.
  EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", frame, error));
}

}  // namespace
}  // namespace dvx
