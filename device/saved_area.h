#pragma once
// A rectangle of the screen kept so that it can be put back as it was: what
// a list box, the message window or a button's focus frame covers while it
// shows. The bytes go to a buffer of the area's own (screen_copy.h's layout)
// or to the off-screen save area in video memory. The pointer is hidden while
// they move and the graphics state the copy leaves is reset, so the caller
// draws on as before.
#include <cstdint>
#include <vector>

namespace dvx {

struct DeviceContext;

// A rectangle in byte columns (1-based, 8 pixels each) and pixel rows.
struct ScreenArea {
  int16_t byteCol = 1;
  int16_t y = 0;
  int16_t widthBytes = 0;
  int16_t heightRows = 0;
  // Bytes a memory buffer of the area takes.
  int32_t BufferBytes() const { return 4 + 4 * int32_t{widthBytes} * heightRows; }
};

// Where a saved area's bytes are.
enum class SavedIn { Nowhere, Memory, Offscreen };

struct SavedArea {
  ScreenArea area;
  SavedIn in = SavedIn::Nowhere;
  std::vector<uint8_t> bytes;  // SavedIn::Memory; kept between saves, so a save allocates nothing
};

// Whether the off-screen save area (from the segment of DisplaySettings
// entry 72 to the end of video memory) holds the area whole; never for a
// segment outside video memory.
bool OffscreenHolds(const DeviceContext& ctx, const ScreenArea& area);

// Copies the screen inside `area` into `saved`, in memory or off screen;
// Nowhere keeps nothing. A save replaces what `saved` held before.
void SaveArea(DeviceContext& ctx, SavedArea& saved, const ScreenArea& area, SavedIn in);

// Puts back what SaveArea kept, at the same place, and forgets it; nothing
// when nothing is kept.
void RestoreArea(DeviceContext& ctx, SavedArea& saved);

}  // namespace dvx
