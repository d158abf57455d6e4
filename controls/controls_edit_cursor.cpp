/*
 * Blinks an edit control's bar by exclusive-or, so drawing it twice in the same place restores the
 * screen. BlinkStep records where the bar went, and HideEditCursor must run before the text
 * beneath is redrawn.
 */
#include "controls/controls_edit_cursor.h"

#include "device/cursor.h"
#include "device/draw.h"

namespace dvx {
namespace {

constexpr int16_t kOverwriteRows = 2;

}  // namespace

int16_t TextCellHeight(const DeviceContext& ctx) {
  const int32_t h = ctx.settings[setting::CharHeight];
  return h > 0 ? static_cast<int16_t>(h) : ctx.display.charHeight;
}

int16_t CursorColourOp(int16_t colours) {
  const int background = (colours >> 8) & 15;
  // Exclusive-or with this colour turns the background white: 1 gives 14, and 1 xor 14 is 15.
  // White itself would give 0 and change nothing, so it takes 15 and turns black.
  const int colour = background == 15 ? 15 : 15 - background;
  return static_cast<int16_t>(colour + rop::Xor);
}

void SetCursorShape(const DeviceContext& ctx, EditCursor& cursor, bool inserting) {
  cursor.height = inserting ? TextCellHeight(ctx) : kOverwriteRows;
}

void StartBlink(DeviceContext& ctx) { ctx.cursor.remainder = 0; }

void BlinkStep(DeviceContext& ctx, EditCursor& cursor, int16_t x, int16_t yBelow, int16_t colourOp) {
  // A bar still shown elsewhere goes first, so it never stays behind.
  if (cursor.shown != 0 && (cursor.x != x || cursor.y != yBelow || cursor.colourOp != colourOp ||
                            cursor.drawnHeight != cursor.height))
    HideEditCursor(ctx, cursor);
  if (cursor.shown == 0) {
    // Frozen while the bar is shown, because erasing must repeat exactly what was drawn.
    cursor.x = x;
    cursor.y = yBelow;
    cursor.colourOp = colourOp;
    cursor.drawnHeight = cursor.height;
  }
  BlinkCursor(ctx, cursor.x, cursor.y, cursor.drawnHeight, cursor.shown, cursor.period, cursor.colourOp);
}

void HideEditCursor(DeviceContext& ctx, EditCursor& cursor) {
  if (cursor.shown == 0) return;
  BlinkCursor(ctx, cursor.x, cursor.y, cursor.drawnHeight, cursor.shown, -1, cursor.colourOp);
}

}  // namespace dvx
