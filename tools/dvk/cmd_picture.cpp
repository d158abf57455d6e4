// dvk picture IN OUT: a PNG of at most 16 colours, 640 x 480 pixels,
// becomes a form picture (PCX), and a form picture becomes a PNG. The
// direction follows OUT's extension.
#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compiler/source_table.h"
#include "darvex/context.h"
#include "device/draw.h"
#include "device/frame.h"
#include "device/png.h"
#include "device/video_mode.h"
#include "device/whole_file.h"
#include "forms/pcx.h"
#include "forms/pcx_header.h"
#include "forms/pcx_writer.h"
#include "forms/picture_colours.h"
#include "host/form_screen.h"
#include "tools/dvk/command.h"
#include "tools/dvk/output_file.h"

namespace dvk {
namespace {

// Compares backwards from the end, lowering only the path's characters, so the extension must be
// passed in lower case: OUT.PCX matches ".pcx", but nothing with letters matches ".PCX". The
// length test keeps the comparison from running past the path's start, and the cast is needed
// because std::tolower must not get a negative char.
bool HasExtension(const std::string& path, const std::string& extension) {
  if (path.size() < extension.size()) return false;
  return std::equal(extension.rbegin(), extension.rend(), path.rbegin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// A colour of the standard sixteen by its form-source name, or #RRGGBB.
std::optional<dvx::Rgb> ColourNamed(const std::string& name) {
  // Names must match exactly, case included.
  for (int i = 0; i < 16; ++i) {
    if (name != dvx::ColourName(i)) continue;
    const auto [r, g, b] = dvx::StandardPalette()[static_cast<size_t>(i)];
    return dvx::Rgb{r, g, b};
  }
  // Lets through only # and six hex digits, so std::stoul below cannot throw or overflow.
  if (name.size() != 7 || name[0] != '#' ||
      name.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    return std::nullopt;
  // Each cast keeps the low eight bits: #1E90FF is 0x1E90FF, shifted by 16 it gives 1E, by 8 it
  // gives 1E90 and so 90, and unshifted FF.
  const auto value = static_cast<unsigned>(std::stoul(name.substr(1), nullptr, 16));
  return dvx::Rgb{static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                  static_cast<uint8_t>(value)};
}

// Reads the PNG with its transparent pixels blended over background, reduces it to indices into
// sixteen colours and encodes those. Nothing is written unless the size and the colours fit.
int PngToPcx(const std::string& in, const std::string& out, dvx::Rgb background) {
  dvx::PngImage png;
  std::string message;
  // The result is looked at only after the two size tests, so a picture that is too large gets the
  // message naming its size instead of the reader's own.
  const bool read =
      dvx::ReadPng(in, png, message, dvx::kScreenWidthPx, dvx::kLargestScreenHeightPx, background);
  if (png.width > dvx::kScreenWidthPx)
    return Fail(in + " is " + std::to_string(png.width) + " pixels wide; a form picture is at most 640");
  if (png.height > dvx::kLargestScreenHeightPx)
    return Fail(in + " is " + std::to_string(png.height) + " lines high; a form picture is at most " +
                std::to_string(dvx::kLargestScreenHeightPx));
  if (!read) return Fail(message);
  // A palette image keeps its indices; otherwise standard colours keep
  // theirs and the others take free ones. Entries no colour takes keep the
  // standard colour, so a field drawn in, say, white still shows white.
  std::vector<uint8_t> indices;
  dvx::PcxPalette palette;
  const dvx::ColourRules rules{.palette = std::nullopt, .ownIndicesFirst = true, .freeIndices = true};
  if (dvx::IndexPictureColours(png, rules, indices, palette) != dvx::ColourFit::Fits)
    return Fail(in + " has more than 16 colours; a form picture has at most 16");
  std::vector<uint8_t> pcx = dvx::EncodePcx(png.width, png.height, indices, palette);
  if (std::string problem = WriteOutput(out, pcx); !problem.empty()) return Fail(problem);
  return 0;
}

// Has the engine draw the picture on a screen held in ctx, then reads the pixels back one by one
// into the PNG's frame.
int PcxToPng(const std::string& in, const std::string& out) {
  dvx::Context ctx;
  // Adapter and mode must be set before the picture is decoded, since decoding draws on this
  // screen and GetPixel reads from it.
  dvx::SelectAdapter(ctx, dvx::Adapter::VgaColour);
  dvx::SetVideoMode(ctx, dvx::video_mode::Vga);
  // A missing or unreadable file says so; the engine's open would block on a FIFO.
  std::vector<uint8_t> file;
  if (std::string reason = dvx::ReadInputFile(in, file); !reason.empty()) return Fail(in + ": " + reason);
  const std::string refusal = dvx::FormPictureFileRefusal(file);
  // A picture that is merely cut short goes on: what can be decoded is still written, and the
  // refusal is reported at the end.
  if (refusal != dvx::kPcxCutShort && !refusal.empty()) return Fail(in + " " + refusal);
  const dvx::PcxHeader h = dvx::DecodePcxHeader(std::span(file).first<dvx::kPcxHeaderSize>());
  if (std::string note = dvx::FormPictureNote(h); !note.empty()) Warn(in + " " + note);
  std::string header(dvx::kImageHeaderTextSize, ' ');
  dvx::SetImageMember(ctx, 0, 0);
  // -1 is the result for an opened picture; any other value ends the command.
  if (dvx::OpenImage(ctx, in, header) != -1) return Fail(in + " is not a picture dvk can read");
  dvx::DecodeImage(ctx, 0);

  dvx::IndexedFrame frame;
  // Size and colours come from the file's header, not from the screen, which may be larger than
  // the picture.
  frame.width = h.Width();
  frame.height = h.Height();
  const dvx::PcxPalette palette = dvx::FormPicturePalette(h);
  for (size_t i = 0; i < 16; ++i) frame.colours[i] = {palette[i][0], palette[i][1], palette[i][2]};
  // Rows are the outer loop because the frame's pixels are appended row by row, from the top left.
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x)
      frame.pixels.push_back(
          static_cast<uint8_t>(dvx::GetPixel(ctx, static_cast<int16_t>(x), static_cast<int16_t>(y))));
  std::string message;
  if (!dvx::WritePng(out, frame, message)) return Fail(message);
  // Reached with a refusal only for a picture cut short: the PNG exists by now, but the command
  // still reports failure.
  if (!refusal.empty()) return Fail(in + " " + refusal);
  return 0;
}

}  // namespace

// The direction is chosen when run is called, not while parsing, so a wrong extension is reported
// by the command itself.
void AddPictureCommand(CLI::App& app, Runner& run) {
  auto in = std::make_shared<std::string>(), out = std::make_shared<std::string>();
  // Keeps its default, black, when the option is not given.
  auto background = std::make_shared<dvx::Rgb>();
  CLI::App* command = app.add_subcommand("picture", "convert a PNG to a form picture (PCX) or back");
  command->add_option("IN", *in, "the picture to read")->required();
  command->add_option("OUT", *out, "the picture to write: .pcx from a PNG, .png from a PCX")->required();
  // The check runs before the function that stores the colour, so a name ColourNamed does not know
  // never reaches the dereference there.
  command
      ->add_option_function<std::string>(
          "--background", [background](const std::string& name) { *background = *ColourNamed(name); },
          "what a PNG's transparent pixels are blended over: a colour name or #RRGGBB (black)")
      ->check([](const std::string& name) {
        // For the parser an empty text means the value is accepted; other text is the error shown.
        return ColourNamed(name) ? std::string()
                                 : "no colour \"" + name + "\" (a name such as white, or #RRGGBB)";
      });
  command->callback([&run, in, out, background] {
    run = [in, out, background] {
      if (std::string problem = OutputIsInput(*out, {*in}); !problem.empty()) return Fail(problem);
      // Only OUT's extension counts. IN may have any name; a file of the wrong kind is refused by
      // the reader. The background matters in this direction alone.
      if (HasExtension(*out, ".pcx")) return PngToPcx(*in, *out, *background);
      if (HasExtension(*out, ".png")) return PcxToPng(*in, *out);
      return Fail(*out + ": give the output file the extension .pcx or .png");
    };
  });
}

}  // namespace dvk
