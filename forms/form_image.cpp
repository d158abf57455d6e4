#include "forms/form_image.h"

#include <algorithm>

#include "device/files.h"
#include "device/mouse.h"
#include "device/palette.h"
#include "device/video_mode.h"
#include "forms/forms_context.h"
#include "forms/libfile.h"
#include "forms/pcx.h"
#include "forms/pcx_header.h"

namespace dvx {
namespace {

// Page-header ScreenMode values.
constexpr int16_t kEgaForm = 5;
constexpr int16_t kVgaForm = 8;

struct Screen {
  int16_t mode;
  int32_t height;
  int16_t defaultRows;
  int16_t smallCellRows;  // the rows of 8-pixel cells
  int16_t cellHeight;
  int32_t spareSegment;
};
constexpr Screen kEgaScreen{video_mode::Ega, 350, 25, 43, 14, 0xA800};
constexpr Screen kVgaScreen{video_mode::Vga, 480, 30, 60, 16, 0xAA00};

// A 16-bit record word moved by `by`, narrowed on purpose.
void Shift(int16_t& word, int32_t by) { word = static_cast<int16_t>(word - by); }

// Moves every field by the text rows and columns between where the form was
// made (ImageTop, ImageLeft) and (top, left), and rounds top to the whole
// rows the picture can move by.
void MoveForm(FieldDefs& fields, int16_t& top, int16_t left, int32_t cellHeight) {
  const FieldDef& head = fields[0];
  int32_t y = top, x = left;
  if (head.ImageTop() == y && head.ImageLeft() == x) return;
  int32_t dr = (head.ImageTop() - y) / cellHeight, dc = head.ImageLeft() - x;
  for (size_t i = 1; i < fields.size(); ++i) {
    FieldDef& f = fields[i];
    if (f.Kind < kind::Box) {
      Shift(f.Row, dr);
      Shift(f.LeftCol, dc);
      Shift(f.RightCol, dc);
      if (f.Kind == kind::Notes) Shift(f.Bottom, dr);
    } else {
      Shift(f.Row, dr * cellHeight);
      Shift(f.Bottom, dr * cellHeight);
      Shift(f.LeftCol, 8 * dc);
      Shift(f.RightCol, 8 * dc);
      if (f.Kind == kind::HScrollBar) Shift(f.ThumbPos, 8 * dc);
      if (f.Kind == kind::VScrollBar) Shift(f.ThumbPos, dr * cellHeight);
    }
  }
  top = static_cast<int16_t>(y + (head.ImageTop() - y) % cellHeight);
}

// The EGA palette register value rgbRGB of a colour: the top two bits of each
// component, the high one as the primary bit.
int16_t EgaColour(uint8_t red, uint8_t green, uint8_t blue) {
  int r = red >> 6, g = green >> 6, b = blue >> 6;
  return static_cast<int16_t>(32 * (r & 1) + 4 * (r >> 1) + 16 * (g & 1) + 2 * (g >> 1) + 8 * (b & 1) +
                              (b >> 1));
}

void SetPictureColours(FormsContext& ctx, const Screen& screen, const PcxPalette& palette) {
  for (int16_t i = 0; i < 16; ++i) {
    const auto [r, g, b] = palette[static_cast<size_t>(i)];
    if (screen.mode == video_mode::Ega)
      SetPaletteRegister(ctx, i, EgaColour(r, g, b));
    else
      SetDacRegister(ctx, i, r / 4, g / 4, b / 4);
  }
}

}  // namespace

void ShowFormImage(FormsContext& ctx, std::string& library, std::string& image, FieldDefs& fields,
                   int16_t& top, int16_t left, int16_t& page, int16_t& error) {
  int32_t size = 0, offset = 0;
  int16_t handle = -1;
  OpenMember(ctx, library, image, size, offset, handle, error);
  if (error != 0) return;
  CloseFile(ctx, handle);

  error = error::MonitorCannotShowForm;
  int32_t monitor = ctx.settings[setting::MonitorType];
  bool egaMonitor = monitor == monitor::EgaColour;
  if (!egaMonitor && monitor != monitor::VgaColour) return;
  const Screen& monitorScreen = egaMonitor ? kEgaScreen : kVgaScreen;

  SetImageMember(ctx, offset, size);
  std::string header(kImageHeaderTextSize, ' ');
  if (OpenImage(ctx, library, header) != -1) {
    error = error::PictureUnreadable;
    return;
  }
  const PcxHeader picture = DecodePcxHeaderStart(std::string_view(header.data(), kImageHeaderCopied));
  // The reader opens more than a form shows (an 8-bit picture, one larger
  // than the screen); the form's screen takes what every command takes.
  if (!FormPictureRefusal(picture).empty()) {
    CloseImage(ctx);
    error = error::PictureUnreadable;
    return;
  }

  // A form without records is shown as one that names no screen mode.
  FieldDef head = fields.empty() ? FieldDef{} : fields[0];
  int16_t& previousRows = ctx.formImage.previousRows;
  bool mayMove = !fields.empty();
  const Screen* screen = &monitorScreen;
  if (head.ScreenMode() == kEgaForm) {
    screen = &kEgaScreen;
  } else if (head.ScreenMode() == kVgaForm) {
    if (egaMonitor) {
      CloseImage(ctx);
      return;
    }
    screen = &kVgaScreen;
  } else {
    mayMove = false;
    // The other screen's row counts make no sense on this one.
    if (egaMonitor && (previousRows == 30 || previousRows == 60)) previousRows = 25;
    if (!egaMonitor && (previousRows == 25 || previousRows == 43)) previousRows = 30;
  }

  int16_t rows = head.CharHeight() != 0 ? static_cast<int16_t>(screen->height / head.CharHeight())
                                        : std::max(previousRows, monitorScreen.defaultRows);
  // An adapter without the mode (a host that set entry 31 wrongly) cannot
  // show the form either.
  if (!SetVideoMode(ctx, screen->mode)) {
    CloseImage(ctx);
    return;
  }
  // The mode set starts with the default rows; keep the adapter's character
  // height equal to entry 71 whatever entry 85 said before.
  if (ctx.display.textRows != rows) SetTextRows(ctx, rows);
  DisplaySettings& s = ctx.settings;
  s[setting::ScreenWidth] = kScreenWidthPx;
  s[setting::ScreenHeight] = screen->height;
  s[setting::ColourCount] = 16;
  s[setting::CharHeight] = rows == screen->smallCellRows ? 8 : screen->cellHeight;
  // Rows the screen cannot hold at that height (the other screen's rows
  // carried over, a cell height the screen was not made for) would put
  // messages below its last line: entry 85 says the rows the adapter shows.
  if (rows * s[setting::CharHeight] > screen->height) rows = ctx.display.textRows;
  s[setting::SpareSegment] = screen->spareSegment;
  if (screen->mode == video_mode::Vga) page = 0;
  SetPictureColours(ctx, *screen, FormPicturePalette(picture));
  s[setting::AspectValue] =
      static_cast<int32_t>(int64_t{4000} * s[setting::ScreenHeight] / (int64_t{3} * s[setting::ScreenWidth]));
  s[setting::TextRows] = rows;
  previousRows = rows;

  if (top + left != 0) {
    if (mayMove) MoveForm(fields, top, left, s[setting::CharHeight]);
    if (picture.xmax < s[setting::ScreenWidth] - 1 || picture.ymax < s[setting::ScreenHeight] - 1)
      SetImageOrigin(ctx, top, left);
  }

  MouseHide(ctx);
  DecodeImage(ctx, page);
  MouseShow(ctx);
  error = 0;
}

int32_t MonitorTypeOf(int16_t videoBits, int32_t current) {
  struct Row {
    int16_t bit;
    int32_t monitor;
  };
  static constexpr Row kRows[] = {
      {0x200, monitor::VgaColour}, {0x20, monitor::VgaColour}, {0x10, monitor::VgaMono},
      {0x08, monitor::EgaColour},  {0x04, monitor::EgaMono},   {0x02, monitor::Cga},
      {0x01, monitor::Hercules},
  };
  for (const Row& row : kRows)
    if ((videoBits & row.bit) == videoBits) return row.monitor;
  return current;
}

}  // namespace dvx
