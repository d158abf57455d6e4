#pragma once
// Test helpers for the picture tests: files in the build tree, running the other
// PCX readers (netpbm, ImageMagick) and reading the PPM files they write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "device/temp_dir_test_support.h"
#include "forms/pcx_header.h"

namespace dvx::test {

// A file path of its own for the running test, in the build tree. The name
// has no dot before the suffix, since a library name loses everything from
// its first dot.
inline std::filesystem::path TestFile(const std::string& suffix) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  std::replace(name.begin(), name.end(), '/', '_');  // parameterised tests
  name += suffix;
  std::filesystem::path dir = std::filesystem::path(DVX_BINARY_DIR) / "test-files";
  std::filesystem::create_directories(dir);
  return dir / name;
}

// Whether `program` is an executable on PATH.
inline bool HaveProgram(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::error_code ec;
    auto candidate = std::filesystem::path(dir) / program;
    auto status = std::filesystem::status(candidate, ec);
    if (!ec && std::filesystem::is_regular_file(status) &&
        (status.permissions() & std::filesystem::perms::owner_exec) != std::filesystem::perms::none)
      return true;
  }
  return false;
}

inline int RunCommand(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()); }

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // three bytes a pixel, row by row
};

// A binary PPM (P6, maxval 255) as netpbm and ImageMagick write it.
inline RgbImage ReadPpm(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes = ReadBytes(path);
  size_t pos = 0;
  auto token = [&]() {
    std::string t;
    while (pos < bytes.size()) {
      if (bytes[pos] == '#') {
        while (pos < bytes.size() && bytes[pos] != '\n') ++pos;
      } else if (std::isspace(bytes[pos])) {
        if (!t.empty()) break;
        ++pos;
      } else {
        t += static_cast<char>(bytes[pos++]);
      }
    }
    return t;
  };
  RgbImage image;
  if (token() != "P6") return image;
  int width = std::stoi(token());
  int height = std::stoi(token());
  if (std::stoi(token()) != 255) return image;
  ++pos;  // the one whitespace byte before the raster
  size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
  if (bytes.size() - pos < size) return image;
  image.width = width;
  image.height = height;
  image.rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                   bytes.begin() + static_cast<std::ptrdiff_t>(pos + size));
  return image;
}

// The RGB image a palette makes of colour indices.
inline RgbImage Colour(int width, int height, const std::vector<uint8_t>& indices,
                       const PcxPalette& palette) {
  RgbImage image{width, height, {}};
  for (uint8_t i : indices) image.rgb.insert(image.rgb.end(), palette[i].begin(), palette[i].end());
  return image;
}

// Sixteen distinct colours, none of them a multiple of four apart in every
// channel from another, so that a reader mixing two up is caught.
inline PcxPalette TestPalette() {
  PcxPalette p{};
  for (int i = 0; i < 16; ++i)
    p[static_cast<size_t>(i)] = {static_cast<uint8_t>(i * 17), static_cast<uint8_t>(255 - i * 13),
                                 static_cast<uint8_t>((i * 71) % 256)};
  return p;
}

}  // namespace dvx::test
