#include "device/saved_area.h"

#include "device/device_context.h"
#include "device/draw.h"
#include "device/mouse.h"
#include "device/screen_copy.h"

namespace dvx {
namespace {

// Copies the area to (direction 0) or from (not 0) where `saved` says.
void Copy(DeviceContext& ctx, SavedArea& saved, int16_t direction) {
  const ScreenArea& a = saved.area;
  HiddenPointer hidden(ctx);
  if (saved.in == SavedIn::Memory) {
    CopyScreenArea(ctx, a.byteCol, a.y, a.widthBytes, a.heightRows, saved.bytes, direction);
  } else {
    CopyScreenAreaOffscreen(ctx, a.byteCol, a.y, a.widthBytes, a.heightRows, direction);
  }
  // CopyScreenArea leaves the plane selection changed.
  ResetGraphics(ctx);
}

}  // namespace

bool OffscreenHolds(const DeviceContext& ctx, const ScreenArea& area) {
  const int32_t segment = ctx.settings[setting::SpareSegment];
  if (segment < kVideoSegment || segment > 0xAFFF) return false;
  const int32_t free = static_cast<int32_t>(kPlaneBytes) - (segment - kVideoSegment) * 16;
  return int32_t{area.widthBytes} * area.heightRows <= free;
}

void SaveArea(DeviceContext& ctx, SavedArea& saved, const ScreenArea& area, SavedIn in) {
  saved.area = area;
  saved.in = in;
  // The buffer of an earlier save is written over, not made anew.
  if (in != SavedIn::Nowhere) Copy(ctx, saved, 0);
}

void RestoreArea(DeviceContext& ctx, SavedArea& saved) {
  if (saved.in == SavedIn::Nowhere) return;
  Copy(ctx, saved, 1);
  saved.in = SavedIn::Nowhere;  // its buffer stays for the next save
}

}  // namespace dvx
