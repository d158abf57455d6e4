#pragma once
// The blinking bar of the controls that edit text and of EditForm's text
// fields: BlinkCursor's exclusive-or bar, remembered where it was drawn so
// it can always be taken off again before the text under it is redrawn.
#include <cstdint>

#include "../device/device_context.h"

namespace dvx {

struct EditCursor {
  int16_t shown = 0;  // -1 while the bar is on the screen
  int16_t period = 4;
  int16_t height = 2;
  // Where the bar was drawn: x of the cell, y just below its bottom row.
  int16_t x = 0;
  int16_t y = 0;
  int16_t colourOp = 0;
  int16_t drawnHeight = 0;
};

// The text cell height the controls draw in: DisplaySettings entry 71, or the
// mode's own while a host has not recorded it.
int16_t TextCellHeight(const DeviceContext& ctx);

// The exclusive-or colour of the bar on a text colour word: white over most
// backgrounds, black over white.
int16_t CursorColourOp(int16_t colours);

// The bar's shape for the typing mode: the whole text cell while inserting,
// two rows while overwriting.
void SetCursorShape(const DeviceContext& ctx, EditCursor& cursor, bool inserting);

// Forgets the blink phase, so the first step after it draws nothing.
void StartBlink(DeviceContext& ctx);
// One blink of a bar of cursor.height rows over the cell at pixel column x
// whose bottom row is yBelow - 1.
void BlinkStep(DeviceContext& ctx, EditCursor& cursor, int16_t x, int16_t yBelow, int16_t colourOp);
// Takes the bar off the screen when it is shown.
void HideEditCursor(DeviceContext& ctx, EditCursor& cursor);

}  // namespace dvx
