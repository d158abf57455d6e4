/*
 * Repaints a range of form fields from their current values, with the mouse pointer hidden for the
 * whole pass so that it is in the way of neither drawing nor pixel sampling. PrintFields settles
 * the range, walks it with ForEachField and sends each field by its kind to the text drawer, the
 * check box toggler or the painter set in the context. Only a check box carries state from one
 * pass to the next.
 */
#include "calc/print_fields.h"

#include <algorithm>
#include <cmath>

#include "calc/field_walk.h"
#include "device/draw.h"
#include "device/mouse.h"

namespace dvx {
namespace {

// A computed coordinate as the drawing services take it; a field record
// read from a damaged file may put it far off the screen.
int16_t Coordinate(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

void DrawFieldText(CalcContext& ctx, const FieldDef& f, const std::string& text) {
  const int h = ctx.settings[setting::CharHeight];
  // Cells are 8 pixels wide and pixels count from 0: column 10 of row 1 at height 16 samples (79,
  // 15). The sample must come before DrawText covers that pixel.
  int16_t background = GetPixel(ctx, Coordinate(8 * f.LeftCol - 1), Coordinate(h * f.Row - 1));
  DrawText(ctx, f.Row, f.LeftCol, text, static_cast<int16_t>(f.Attr + 256 * background));
}

// The interior is inverted once each time the state drawn changes.
void DrawCheckBox(CalcContext& ctx, FieldDef& f, const std::string& text) {
  const double old = std::nearbyint(f.MinValue);
  if (text == "X" && f.MinValue == -1) f.MinValue = -2;
  if (text == " " && f.MinValue == -2) f.MinValue = -1;
  // Any text but "X" or one blank also ends here, since it leaves MinValue alone.
  if (f.MinValue == old) return;
  MouseHide(ctx);
  FillBox(ctx, Coordinate(f.LeftCol + 1), Coordinate(f.Row + 1), Coordinate(f.RightCol - 1),
          Coordinate(f.Bottom - 1), static_cast<int16_t>(f.LargeStep + rop::Xor));
  MouseShow(ctx);
}

bool IsControlKind(int16_t k) {
  return k == kind::Notes || k == kind::ScrollText || k == kind::HScrollBar || k == kind::VScrollBar;
}

}  // namespace

void PrintFields(CalcContext& ctx, int& first, int& last, const FormValues& values, FieldDefs& fields) {
  MouseHide(ctx);
  first = std::max(1, first);
  if (last == 0) last = LastFieldIndex(fields);
  ForEachField(first, last, values, fields, [&](int i) {
    FieldDef& f = fields[static_cast<size_t>(i)];
    const std::string& text = values(i, column::Text);
    if (f.Kind < kind::Box && f.Kind != kind::Notes && f.Kind != kind::ScrollText) {
      DrawFieldText(ctx, f, text);
    } else if (f.Kind == kind::Box) {
      DrawCheckBox(ctx, f, text);
    } else if (IsControlKind(f.Kind) && ctx.paintControlField != nullptr) {
      ctx.paintControlField(ctx, i, values, fields);
    }
  });
  MouseShow(ctx);
}

}  // namespace dvx
