/*
 * Paints the looks of a form's fields through the device context. DrawControlLooks walks the pages
 * twice: the first walk frames the fields placed by text cells, the second fills their insides and
 * draws check boxes, push buttons and scroll bars. Wells and buttons both come down to DrawPanel,
 * and captions to DrawTextOver. Pixel fields use their record's columns and rows directly as pixel
 * edges, while cell fields go through FieldPixels first.
 */
#include "compiler/control_looks.h"

#include "compiler/source_kinds.h"
#include "controls/scrollb_draw.h"
#include "device/draw.h"
#include "device/fonts.h"

namespace dvx {
namespace {

constexpr int16_t kWellBevel = 2;

// The panel is two pixels larger than the field's cells on each side, so both rings of the bevel
// lie outside them: cells starting at pixel 8 get rings at 6 and 7.
void DrawWellFrame(DeviceContext& ctx, const FieldDef& r, const FieldLook& look, int16_t cellHeight) {
  auto [x1, y1, x2, y2] = FieldPixels(r, cellHeight);
  DrawPanel(ctx,
            {static_cast<int16_t>(x1 - kWellBevel), static_cast<int16_t>(y1 - kWellBevel),
             static_cast<int16_t>(x2 + kWellBevel), static_cast<int16_t>(y2 + kWellBevel)},
            look.background, look.light, look.dark, kWellBevel, false, std::nullopt);
}

// The inside is filled before the mark because the mark is combined with what is already there: a
// mark of 15 over a background of 15 leaves 0.
void DrawCheckBox(DeviceContext& ctx, const FieldDef& r, const FieldLook& look) {
  FillBox(ctx, r.LeftCol + 1, r.Row + 1, r.RightCol - 1, r.Bottom - 1, look.background);
  DrawBox(ctx, r.LeftCol, r.Row, r.RightCol, r.Bottom, 0);
  // A box made checked shows inverted, as the engine leaves it when checked.
  if (r.MinValue == -2)
    FillBox(ctx, r.LeftCol + 1, r.Row + 1, r.RightCol - 1, r.Bottom - 1, r.LargeStep + rop::Xor);
}

void DrawPushButton(DeviceContext& ctx, const FieldDef& r, const FieldLook& look, int16_t cellHeight) {
  DrawPanel(ctx, {r.LeftCol, r.Row, r.RightCol, r.Bottom}, look.face, look.light, look.dark, 2, true,
            int16_t{0});
  const int width = r.RightCol - r.LeftCol + 1;
  const int height = r.Bottom - r.Row + 1;
  // Characters are 8 pixels wide, so a caption of 4 takes 32 and starts 24 pixels into a button 80
  // wide.
  const int textWidth = 8 * static_cast<int>(look.caption.size());
  DrawTextOver(ctx, static_cast<int16_t>(r.LeftCol + (width - textWidth) / 2),
               static_cast<int16_t>(r.Row + (height - cellHeight) / 2), look.caption, look.captionColour);
}

}  // namespace

void DrawPanel(DeviceContext& ctx, std::array<int16_t, 4> rect, int16_t face, int16_t light, int16_t dark,
               int16_t bevel, bool raised, std::optional<int16_t> outline) {
  auto [x1, y1, x2, y2] = rect;
  FillBox(ctx, x1, y1, x2, y2, face);
  if (outline) {
    DrawBox(ctx, x1, y1, x2, y2, *outline);
    // With an outline the bevel starts one pixel further in, so its first ring does not paint over
    // the outline.
    ++x1, ++y1, --x2, --y2;
  }
  const int16_t topLeft = raised ? light : dark;
  const int16_t bottomRight = raised ? dark : light;
  // Each ring lies one pixel inside the last. The bottom and right lines start one pixel late,
  // which leaves the bottom left and top right corners in the topLeft colour.
  for (int16_t i = 0; i < bevel; ++i) {
    DrawLine(ctx, x1 + i, y1 + i, x2 - i, y1 + i, topLeft);
    DrawLine(ctx, x1 + i, y1 + i, x1 + i, y2 - i, topLeft);
    DrawLine(ctx, x1 + i + 1, y2 - i, x2 - i, y2 - i, bottomRight);
    DrawLine(ctx, x2 - i, y1 + i + 1, x2 - i, y2 - i, bottomRight);
  }
}

void DrawTextOver(DeviceContext& ctx, int16_t x, int16_t y, std::string_view text, int16_t colour) {
  const int h = ctx.display.charHeight;
  for (size_t i = 0; i < text.size(); ++i) {
    auto glyph = Glyph(h, static_cast<uint8_t>(text[i]));
    const int left = x + 8 * static_cast<int>(i);
    for (size_t line = 0; line < glyph.size(); ++line) {
      // Each run of set bits is one line.
      for (int bit = 0; bit < 8;) {
        if (!(glyph[line] & (0x80 >> bit))) {
          ++bit;
          continue;
        }
        // Bit 0x80 is the leftmost pixel. A glyph row of 0x3C has bits 2 to 5 set and becomes a
        // single line from left + 2 to left + 5.
        int end = bit;
        while (end + 1 < 8 && (glyph[line] & (0x80 >> (end + 1)))) ++end;
        const auto row = static_cast<int16_t>(y + static_cast<int>(line));
        DrawLine(ctx, static_cast<int16_t>(left + bit), row, static_cast<int16_t>(left + end), row, colour);
        bit = end + 1;
      }
    }
  }
}

void DrawControlLooks(ControlsContext& ctx, const CompiledForm& form) {
  const int16_t h = form.screen.cellHeight;
  // Wells first, then their insides again: a bevel that reaches into a
  // neighbour's cells would be painted over by its text at run time anyway.
  for (const CompiledPage& page : form.pages)
    for (const CompiledField& f : page.fields)
      if (f.look.draw && !IsPixelKind(f.record.Kind)) DrawWellFrame(ctx, f.record, f.look, h);
  for (const CompiledPage& page : form.pages) {
    for (const CompiledField& f : page.fields) {
      if (!f.look.draw) continue;
      const FieldDef& r = f.record;
      if (!IsPixelKind(r.Kind)) {
        auto [x1, y1, x2, y2] = FieldPixels(r, h);
        FillBox(ctx, x1, y1, x2, y2, f.look.background);
      } else if (r.Kind == kind::Box) {
        DrawCheckBox(ctx, r, f.look);
      } else if (r.Kind == kind::Button) {
        DrawPushButton(ctx, r, f.look, h);
      } else {
        // The bar as the control draws it, less the thumb the engine puts on.
        const int16_t orientation =
            (r.Kind == kind::VScrollBar ? bar_orientation::Vertical : bar_orientation::Horizontal) +
            bar_orientation::WithoutThumb;
        DrawScrollBar(ctx, r.LeftCol, r.Row, r.RightCol, r.Bottom, orientation, f.look.light, f.look.face,
                      f.look.dark, f.look.track);
      }
    }
  }
}

}  // namespace dvx
