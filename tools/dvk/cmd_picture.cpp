// dvk picture IN OUT: a PNG of at most 16 colours and 640 pixels across
// becomes a form picture (PCX), and a form picture becomes a PNG. The
// direction follows OUT's extension.
#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "darvex/context.h"
#include "device/draw.h"
#include "device/frame.h"
#include "device/png.h"
#include "device/video_mode.h"
#include "forms/pcx.h"
#include "forms/pcx_writer.h"
#include "tools/dvk/command.h"

namespace dvk {
namespace {

bool HasExtension(const std::string& path, const std::string& extension) {
  if (path.size() < extension.size()) return false;
  return std::equal(extension.rbegin(), extension.rend(), path.rbegin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// The 16 colours of the 480-line screen before a picture sets its own.
std::array<dvx::Rgb, 16> StandardColours() {
  dvx::Context ctx;
  dvx::SelectAdapter(ctx, dvx::Adapter::VgaColour);
  dvx::SetVideoMode(ctx, dvx::kVgaMode);
  return dvx::CurrentColours(ctx);
}

// Colour indices and a palette for a picture of at most 16 colours. A palette
// image whose pixels use its first 16 entries keeps its indices; otherwise a
// colour that is one of the standard 16 takes that one's index (so fields
// drawn in standard colours match it) and the others the free indices in
// the order they first appear, 1 to 15 and then 0. False when there are
// more than 16 colours.
bool IndexColours(const dvx::PngImage& png, std::vector<uint8_t>& indices, dvx::PcxPalette& palette) {
  palette = {};
  bool paletteFits = !png.palette.empty() &&
                     std::all_of(png.indices.begin(), png.indices.end(), [](uint8_t i) { return i < 16; });
  if (paletteFits) {
    for (size_t i = 0; i < std::min<size_t>(16, png.palette.size()); ++i)
      palette[i] = {png.palette[i].red, png.palette[i].green, png.palette[i].blue};
    indices = png.indices;
    return true;
  }
  std::vector<dvx::Rgb> colours;
  for (const dvx::Rgb& c : png.rgb) {
    if (std::find(colours.begin(), colours.end(), c) != colours.end()) continue;
    if (colours.size() == 16) return false;
    colours.push_back(c);
  }
  const std::array<dvx::Rgb, 16> standard = StandardColours();
  std::array<int, 16> indexOf{};  // by position in `colours`
  std::array<bool, 16> taken{};
  for (size_t i = 0; i < colours.size(); ++i) {
    auto at = std::find(standard.begin(), standard.end(), colours[i]);
    indexOf[i] = at == standard.end() ? -1 : static_cast<int>(at - standard.begin());
    if (indexOf[i] >= 0) taken[static_cast<size_t>(indexOf[i])] = true;
  }
  for (size_t i = 0; i < colours.size(); ++i) {
    if (indexOf[i] >= 0) continue;
    size_t free = 1;  // 0 last: it is the screen around a small picture
    while (taken[free % 16]) ++free;
    indexOf[i] = static_cast<int>(free % 16);
    taken[free % 16] = true;
  }
  for (size_t i = 0; i < colours.size(); ++i)
    palette[static_cast<size_t>(indexOf[i])] = {colours[i].red, colours[i].green, colours[i].blue};
  indices.clear();
  for (const dvx::Rgb& c : png.rgb) {
    size_t i = static_cast<size_t>(std::find(colours.begin(), colours.end(), c) - colours.begin());
    indices.push_back(static_cast<uint8_t>(indexOf[i]));
  }
  return true;
}

int PngToPcx(const std::string& in, const std::string& out) {
  dvx::PngImage png;
  std::string message;
  if (!dvx::ReadPng(in, png, message)) return Fail(message);
  if (png.width > dvx::kScreenWidthPx)
    return Fail(in + " is " + std::to_string(png.width) + " pixels wide; a form picture is at most 640");
  std::vector<uint8_t> indices;
  dvx::PcxPalette palette;
  if (!IndexColours(png, indices, palette))
    return Fail(in + " has more than 16 colours; a form picture has at most 16");
  std::vector<uint8_t> pcx = dvx::EncodePcx(png.width, png.height, indices, palette);
  std::ofstream file(out, std::ios::binary);
  file.write(reinterpret_cast<const char*>(pcx.data()), static_cast<std::streamsize>(pcx.size()));
  if (!file.flush()) return Fail("cannot write " + out);
  return 0;
}

int PcxToPng(const std::string& in, const std::string& out) {
  dvx::Context ctx;
  dvx::SelectAdapter(ctx, dvx::Adapter::VgaColour);
  dvx::SetVideoMode(ctx, dvx::kVgaMode);
  std::string header(dvx::kImageHeaderTextSize, ' ');
  dvx::SetImageMember(ctx, 0, 0);
  if (dvx::OpenImage(ctx, in, header) != -1) return Fail(in + " is not a picture dvk can read");
  std::array<uint8_t, dvx::kPcxHeaderSize> bytes{};
  std::copy_n(header.begin(), dvx::kImageHeaderCopied, bytes.begin());
  dvx::PcxHeader h = dvx::DecodePcxHeader(bytes);
  int width = h.Width(), height = h.ymax + 1;
  if (h.bitsPerPixel != 1 || width > dvx::kScreenWidthPx || height > dvx::ScreenHeightPx(ctx.display)) {
    dvx::CloseImage(ctx);
    return Fail(in + " is not a form picture (16 colours, at most 640 x 480)");
  }
  dvx::DecodeImage(ctx, 0);

  dvx::IndexedFrame frame;
  frame.width = width;
  frame.height = height;
  for (size_t i = 0; i < 16; ++i) frame.colours[i] = {h.palette[i][0], h.palette[i][1], h.palette[i][2]};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      frame.pixels.push_back(static_cast<uint8_t>(dvx::GetPixel(ctx, static_cast<int16_t>(x), static_cast<int16_t>(y))));
  std::string message;
  if (!dvx::WritePng(out, frame, message)) return Fail(message);
  return 0;
}

}  // namespace

void AddPictureCommand(CLI::App& app, Runner& run) {
  auto in = std::make_shared<std::string>(), out = std::make_shared<std::string>();
  CLI::App* command = app.add_subcommand("picture", "convert a PNG to a form picture (PCX) or back");
  command->add_option("IN", *in, "the picture to read")->required();
  command->add_option("OUT", *out, "the picture to write: .pcx from a PNG, .png from a PCX")->required();
  command->callback([&run, in, out] {
    run = [in, out] {
      if (HasExtension(*out, ".pcx")) return PngToPcx(*in, *out);
      if (HasExtension(*out, ".png")) return PcxToPng(*in, *out);
      return Fail(*out + ": give the output file the extension .pcx or .png");
    };
  });
}

}  // namespace dvk
