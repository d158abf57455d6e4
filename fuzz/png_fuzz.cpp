// A PNG file as `dvk picture` and a form source's base picture meet it.
// Checks that a picture read is whole: every pixel, and for a palette
// picture an index into its palette that gives the pixel's colour.
#include "device/png.h"
#include "fuzz/fuzz_support.h"

using dvx::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = dvx::fuzz::WriteScratch("picture.png", {data, size});
  dvx::PngImage image;
  std::string error;
  if (!dvx::ReadPng(path, image, error)) {
    Check(!error.empty(), "a refused PNG gives no reason");
    return 0;
  }
  Check(image.width > 0 && image.height > 0, "a PNG read without pixels");
  const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  Check(image.rgb.size() == pixels, "the pixels are not width x height");
  if (image.palette.empty()) {
    Check(image.indices.empty(), "indices without a palette");
    return 0;
  }
  Check(image.indices.size() == pixels, "the indices are not width x height");
  for (size_t i = 0; i < pixels; ++i) {
    Check(image.indices[i] < image.palette.size(), "an index past the palette");
    Check(image.palette[image.indices[i]] == image.rgb[i], "an index that is not the pixel's colour");
  }
  return 0;
}
