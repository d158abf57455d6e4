#pragma once
// Choosing the adapter and the screen mode. A mode set works as the display
// BIOS does: it clears the screen and loads the mode's palette and DAC.
#include <cstdint>

#include "device_context.h"

namespace dvx {

// Makes the display the given adapter, as just switched on: text mode,
// power-on palette, cleared memory, DetectVideo forgotten.
void SelectAdapter(DeviceContext& ctx, Adapter adapter);

// Switches to BIOS mode 3 (text), 16 (640 x 350) or 18 (640 x 480). A
// graphics mode clears all video memory and starts with 25 (350 lines) or 30
// (480 lines) text rows of 14 or 16 pixels. Returns false and changes nothing
// when the configured adapter lacks the mode (18 needs VGA; 16 needs EGA or
// VGA; every adapter has mode 3).
//
// In mode 18 the palette registers select DAC registers 0..15 one to one and
// DAC 0..15 hold the 16 standard colours, so that programming DAC 0..15 shows
// a picture's 16 colours; the 350-line and text modes use the EGA defaults.
bool SetVideoMode(DeviceContext& ctx, int16_t mode);

// Selects the text rows of the current graphics mode: 25 or 43 on the 350-line
// screen, 30 or 60 on the 480-line one; the character height becomes 14/16,
// or 8 for 43 and 60 rows. The screen is left as it is. Returns false and
// changes nothing for any other count (text mode has 25 rows only).
bool SetTextRows(DeviceContext& ctx, int16_t rows);

}  // namespace dvx
