/*
 * Converts between PNG files and pixels in memory through libpng's simplified interface.
 * SaveScreenPng captures the screen and passes it to WritePng, which encodes fully in memory
 * before it replaces the file. ReadPng loads the whole file, checks the dimensions before
 * allocating pixels, and returns RGB together with, for a palette file, the indices and palette.
 * Failures come back as false with a message in error.
 */
#include "device/png.h"

#include <png.h>

#include <algorithm>
#include <cstdint>

#include "device/whole_file.h"

namespace dvx {

bool WritePng(const std::string& path, const IndexedFrame& frame, std::string& error) {
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.pixels.size() != static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height)) {
    error = "the frame is empty";
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;
  uint8_t colourMap[16 * 3];
  for (size_t i = 0; i < 16; ++i) {
    colourMap[3 * i] = frame.colours[i].red;
    colourMap[3 * i + 1] = frame.colours[i].green;
    colourMap[3 * i + 2] = frame.colours[i].blue;
  }
  png_alloc_size_t size = 0;
  std::vector<uint8_t> bytes;
  // This pass only measures: it sets size, and the second call encodes into a buffer of that
  // length.
  bool encoded = png_image_write_get_memory_size(image, size, 0, frame.pixels.data(), frame.width, colourMap);
  if (encoded) {
    bytes.resize(size);
    encoded = png_image_write_to_memory(&image, bytes.data(), &size, 0, frame.pixels.data(), frame.width,
                                        colourMap);
  }
  if (!encoded) {
    error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  bytes.resize(size);
  // ReplaceFile gives 0 on success; another code is turned into text for the message.
  if (int failure = ReplaceFile(path, bytes)) {
    error = path + ": " + FileFailureReason(path, failure);
    return false;
  }
  return true;
}

bool SaveScreenPng(const DeviceContext& ctx, const std::string& path, std::string& error) {
  IndexedFrame frame;
  CaptureFrame(ctx, frame);
  return WritePng(path, frame, error);
}

bool ReadPng(const std::string& path, PngImage& result, std::string& error, int largestWidth,
             int largestHeight, Rgb background) {
  // Clears what an earlier read left, so a failure does not leave old pixels behind.
  result = PngImage{};
  std::vector<uint8_t> file;
  if (std::string reason = ReadInputFile(path, file); !reason.empty()) {
    error = path + ": " + reason;
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
    error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  if (image.width > static_cast<png_uint_32>(largestWidth) ||
      image.height > static_cast<png_uint_32>(largestHeight)) {
    // The caller still learns the dimensions, though no pixels; they are clamped because the
    // unsigned values must fit an int.
    result.width = static_cast<int>(std::min<png_uint_32>(image.width, INT32_MAX));
    result.height = static_cast<int>(std::min<png_uint_32>(image.height, INT32_MAX));
    error = path + " is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
            " pixels, larger than " + std::to_string(largestWidth) + " x " + std::to_string(largestHeight);
    // The begun read holds memory that png_image_finish_read would have released, so it is freed
    // here.
    png_image_free(&image);
    return false;
  }
  // A palette file is read through its own palette so each pixel keeps its
  // index; anything else as plain RGB.
  const bool paletted = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
  image.format = paletted ? PNG_FORMAT_RGB_COLORMAP : PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  std::vector<uint8_t> colourMap(paletted ? PNG_IMAGE_COLORMAP_SIZE(image) : 0);
  // Neither output format has alpha, so transparent pixels are blended onto this colour.
  const png_color behind{background.red, background.green, background.blue};
  if (!png_image_finish_read(&image, &behind, pixels.data(), 0, paletted ? colourMap.data() : nullptr)) {
    error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  // Widened before multiplying, so the product is not computed in 32 bits where size_t is larger.
  const size_t count = static_cast<size_t>(image.width) * image.height;
  result.rgb.resize(count);
  if (paletted) {
    for (size_t i = 0; i < image.colormap_entries; ++i) {
      result.palette.push_back({colourMap[3 * i], colourMap[3 * i + 1], colourMap[3 * i + 2]});
    }
    result.indices = std::move(pixels);
    for (size_t i = 0; i < count; ++i) {
      const uint8_t index = result.indices[i];
      // A pixel may name an entry the palette lacks, such as index 20 with 16 entries; it keeps
      // that index and gets the default Rgb.
      result.rgb[i] = index < result.palette.size() ? result.palette[index] : Rgb{};
    }
  } else {
    for (size_t i = 0; i < count; ++i) result.rgb[i] = {pixels[3 * i], pixels[3 * i + 1], pixels[3 * i + 2]};
  }
  return true;
}

}  // namespace dvx
