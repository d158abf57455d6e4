/*
 * Turns a form's picture description into the bytes of a PCX file. An emulated display is put into
 * the form's screen mode and painted from back to front (background, base picture, draw steps,
 * control looks), then captured and encoded with a palette that is carried beside the pixels as a
 * separate value. A PCX base that nothing is drawn over skips the painting, and its file bytes
 * become the result. Mistakes with the base picture go into the error list under its source line,
 * and the function concerned returns false.
 */
#include "compiler/picture_draw.h"

#include <filesystem>

#include "compiler/control_looks.h"
#include "controls/controls_context.h"
#include "device/draw.h"
#include "device/files.h"
#include "device/frame.h"
#include "device/png.h"
#include "device/video_mode.h"
#include "device/whole_file.h"
#include "forms/forms_context.h"
#include "forms/pcx.h"
#include "forms/pcx_writer.h"
#include "forms/picture_colours.h"

namespace dvx {
namespace {

// Lower-cased so that "TITLE.PNG" and "title.png" choose the same reader; a path without an
// extension gives an empty string. The cast to unsigned char is needed because tolower is
// undefined for negative char values.
std::string Extension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// Decides whether the base file can stand as the result. A source palette counts as a change
// although it moves no pixel, and control looks count only when they are switched on and some
// field draws one.
bool DrawsNothingOver(const CompiledForm& form) {
  const PictureSource& p = form.picture;
  if (p.background || !p.steps.empty() || p.palette) return false;
  if (!p.controls) return true;
  for (const CompiledPage& page : form.pages)
    for (const CompiledField& f : page.fields)
      if (f.look.draw) return false;
  return true;
}

// Reads a base PCX and takes every command's decision on it; false after
// naming the mistake.
bool ReadBasePcx(const std::string& path, const std::string& name, int line, std::vector<uint8_t>& pcx,
                 SourceErrors& errors) {
  // Read first: only a regular file, so a FIFO cannot block the engine's open.
  if (std::string reason = ReadInputFile(path, pcx); !reason.empty()) {
    errors.Add(line, name + " cannot be read: " + reason);
    return false;
  }
  // By now pcx already holds the file, so after a refusal the caller is left with bytes it must
  // not use; only the return value tells.
  if (std::string refusal = FormPictureFileRefusal(pcx); !refusal.empty()) {
    errors.Add(line, name + " " + refusal);
    return false;
  }
  return true;
}

// Opens a base PCX that ReadBasePcx took; false after naming why it could not.
bool OpenBasePcx(FormsContext& ctx, const std::string& path, const std::string& name, int line,
                 std::string& header, SourceErrors& errors) {
  SetImageMember(ctx, 0, 0);
  if (OpenImage(ctx, path, header) == -1) return true;
  errors.Add(line, name + " cannot be read: " + std::string(ErrorMessage(ctx.fileError.number)));
  return false;
}

// Pixels go on the screen as runs of one colour, drawn as lines.
void DrawIndexed(DeviceContext& ctx, int width, int height, const std::vector<uint8_t>& indices) {
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = indices.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    // The loop header has no step: x jumps past each run. A row 7 7 7 2 2 gives a line from 0 to 2
    // in colour 7, then one from 3 to 4 in colour 2.
    for (int x = 0; x < width;) {
      int end = x;
      while (end + 1 < width && row[end + 1] == row[x]) ++end;
      DrawLine(ctx, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(end),
               static_cast<int16_t>(y), row[x]);
      x = end + 1;
    }
  }
}

bool DrawBase(FormsContext& ctx, const CompiledForm& form, const std::string& path, PcxPalette& palette,
              SourceErrors& errors) {
  const std::string ext = Extension(path);
  const int line = form.picture.baseLine;
  const std::string name = "base picture " + form.picture.base;
  const int screenHeight = form.screen.heightPx;
  // Only a regular file: a FIFO would block the engine's open for ever.
  if (std::string reason = InputFileProblem(path); !reason.empty()) {
    errors.Add(line, name + " cannot be read: " + reason);
    return false;
  }
  if (ext == ".png") {
    PngImage png;
    std::string error;
    const bool read = ReadPng(path, png, error, kScreenWidthPx, screenHeight);
    // Size is tested before the result of the read, so a picture known to be too large is reported
    // by its dimensions and not by the reader's general error.
    if (png.width > kScreenWidthPx || png.height > screenHeight) {
      errors.Add(line, name + " is " + std::to_string(png.width) + " x " + std::to_string(png.height) +
                           ", larger than the 640 x " + std::to_string(screenHeight) + " screen");
      return false;
    }
    if (!read) {
      errors.Add(line, name + " cannot be read: " + error);
      return false;
    }
    // The source's palette when it gives one, else standard indices where
    // they serve, else the picture's own palette.
    std::vector<uint8_t> indices;
    switch (IndexPictureColours(png, {.palette = form.picture.palette}, indices, palette)) {
      case ColourFit::Fits:
        break;
      case ColourFit::NotInPalette:
        errors.Add(line, name + " has colours that the source's palette lacks");
        return false;
      case ColourFit::TooManyColours:
        errors.Add(line,
                   name + " has more than the 16 standard colours and no palette of its own of at most 16");
        return false;
    }
    DrawIndexed(ctx, png.width, png.height, indices);
    return true;
  }
  if (ext == ".pcx") {
    std::vector<uint8_t> bytes;
    std::string header(kImageHeaderTextSize, ' ');
    if (!ReadBasePcx(path, name, line, bytes, errors) || !OpenBasePcx(ctx, path, name, line, header, errors))
      return false;
    palette = FormPicturePalette(DecodePcxHeaderStart(std::string_view(header.data(), kImageHeaderCopied)));
    DecodeImage(ctx, 0);
    return true;
  }
  errors.Add(line, name + " must be a .png or .pcx file");
  return false;
}

// The machine the picture is drawn on: the forms side for pictures and
// files, the controls side for the scroll bars' own drawing.
struct PictureContext : FormsContext, ControlsContext {};

void DrawStepOn(DeviceContext& ctx, const DrawStep& s) {
  auto [x1, y1, x2, y2] = s.rect;
  switch (s.shape) {
    case DrawStep::Shape::Text:
      if (s.inCells && s.background) {
        // Both colours travel in one number: colour 15 on background 1 is 15 + 256 * 1 = 271.
        DrawText(ctx, s.row, s.col, s.text, static_cast<int16_t>(s.colour + 256 * *s.background));
      } else {
        const int h = ctx.display.charHeight;
        // Cells count from 1 and are 8 pixels wide: column 11 starts at x 80, and row 3 at y 32
        // when characters are 16 high.
        const auto x = static_cast<int16_t>(s.inCells ? 8 * (s.col - 1) : s.x);
        const auto y = static_cast<int16_t>(s.inCells ? h * (s.row - 1) : s.y);
        // Five characters at x 80 fill 80 to 119. An empty text would put the right edge at x - 1,
        // left of its start, so it gets no box.
        if (s.background && !s.text.empty())
          FillBox(ctx, x, y, static_cast<int16_t>(x + 8 * s.text.size() - 1), static_cast<int16_t>(y + h - 1),
                  *s.background);
        DrawTextOver(ctx, x, y, s.text, s.colour);
      }
      break;
    case DrawStep::Shape::Box:
      DrawBox(ctx, x1, y1, x2, y2, s.colour);
      break;
    case DrawStep::Shape::Fill:
      FillBox(ctx, x1, y1, x2, y2, s.colour);
      break;
    case DrawStep::Shape::Line:
      DrawLine(ctx, x1, y1, x2, y2, s.colour);
      break;
    case DrawStep::Shape::Raised:
    case DrawStep::Shape::Sunken:
      DrawPanel(ctx, s.rect, s.face, s.light, s.dark, s.bevel, s.shape == DrawStep::Shape::Raised, s.outline);
      break;
  }
}

}  // namespace

bool DrawFormPicture(const CompiledForm& form, const std::string& sourceDir, std::vector<uint8_t>& pcx,
                     SourceErrors& errors) {
  const PictureSource& picture = form.picture;
  const std::string basePath =
      picture.base.empty() ? std::string() : (std::filesystem::path(sourceDir) / picture.base).string();
  PictureContext ctx;
  SelectAdapter(ctx, Adapter::VgaColour);
  SetVideoMode(ctx, form.screen.mode);
  // At 8 pixels a row, 60 rows take 480 pixels and 43 rows take 344.
  if (form.screen.cellHeight == 8) SetTextRows(ctx, form.screen.mode == video_mode::Vga ? 60 : 43);

  if (!basePath.empty() && Extension(basePath) == ".pcx" && DrawsNothingOver(form)) {
    return ReadBasePcx(basePath, "base picture " + picture.base, picture.baseLine, pcx, errors);
  }

  const int16_t bottom = static_cast<int16_t>(form.screen.heightPx - 1);
  PcxPalette palette = picture.palette.value_or(StandardPalette());
  if (picture.background) FillBox(ctx, 0, 0, kScreenWidthPx - 1, bottom, *picture.background);
  if (!basePath.empty() && !DrawBase(ctx, form, basePath, palette, errors)) return false;
  // DrawBase may have replaced the palette with the base picture's own, as it does for a PCX, so
  // the source's palette is put back. The pixel indices stay: a PCX base takes on the source's
  // colours, while a PNG was already matched to them.
  if (picture.palette) palette = *picture.palette;
  for (const DrawStep& step : picture.steps) DrawStepOn(ctx, step);
  if (picture.controls) DrawControlLooks(ctx, form);

  IndexedFrame frame;
  CaptureFrame(ctx, frame);
  pcx = EncodePcx(frame.width, frame.height, frame.pixels, palette);
  return !pcx.empty();
}

}  // namespace dvx
