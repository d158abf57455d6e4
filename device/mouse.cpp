/*
 * Keeps the mouse state in DeviceContext and serves it from two sides. MouseMovedTo and
 * MouseButtonChanged record what the host pointer does, while the driver functions read and change
 * what a program sees. The readings first poll the backend, then copy the state. Pointer moves go
 * through PlacePointer, which applies the ranges and the screen. MouseReset must have found a
 * mouse before the other driver operations have an effect.
 */
#include "device/mouse.h"

#include <algorithm>
#include <utility>

#include "device/device_context.h"

namespace dvx {
namespace {

// Register values of the mouse driver's functions.
constexpr int16_t kDriverInstalled = -1;  // function 0's answer: FFFFh
// Bounds the index in Record and is also function 0's answer in b, so it has to match the length
// of Mouse::record.
constexpr int16_t kButtonCount = 3;

bool Active(const DeviceContext& ctx) { return ctx.mouse.attached && ctx.mouse.present; }

// Puts the driver's pointer at (x, y) inside the ranges and the screen.
void PlacePointer(DeviceContext& ctx, int x, int y) {
  Mouse& mouse = ctx.mouse;
  // The screen limit comes after the ranges and so wins: with a range of 700..800 on a 640 pixel
  // screen, x becomes 700 and then 639. std::clamp needs low <= high, which SetRange ensures.
  if (mouse.confinedX) x = std::clamp(x, static_cast<int>(mouse.minX), static_cast<int>(mouse.maxX));
  if (mouse.confinedY) y = std::clamp(y, static_cast<int>(mouse.minY), static_cast<int>(mouse.maxY));
  mouse.x = static_cast<int16_t>(std::clamp(x, 0, kScreenWidthPx - 1));
  mouse.y = static_cast<int16_t>(std::clamp(y, 0, MouseScreenHeight(ctx) - 1));
}

// A range register pair: a driver exchanges limits given the wrong way round.
void SetRange(bool& confined, int16_t& low, int16_t& high, int16_t c, int16_t d) {
  // Only MouseReset clears this flag again. A program can merely widen the range.
  confined = true;
  low = std::min(c, d);
  high = std::max(c, d);
}

Mouse::ButtonRecord* Record(DeviceContext& ctx, int16_t index) {
  if (index < 0 || index >= kButtonCount) return nullptr;
  // The callers differ in numbering: MousePressInfo passes its button less one, functions 5 and 6
  // pass b as it is.
  return &ctx.mouse.record[static_cast<size_t>(index)];
}

int16_t TakeCount(uint16_t& count) { return static_cast<int16_t>(std::exchange(count, 0)); }

}  // namespace

void MouseReset(DeviceContext& ctx, int16_t& present) {
  Mouse& mouse = ctx.mouse;
  mouse.present = mouse.attached;
  // Without a mouse the rest of the state stays untouched. With one, the buttons are still not
  // cleared, so a button held during the reset remains down.
  present = mouse.present ? -1 : 0;
  if (!mouse.present) return;
  mouse.hideLevel = -1;
  mouse.confinedX = mouse.confinedY = false;
  mouse.record = {};
  mouse.mickeysX = 8;
  mouse.mickeysY = 16;
  // Polled before placing, so the pointer starts from the newest host position. The ranges are
  // already off, which leaves the screen as the only limit.
  ctx.backend->Poll(ctx);
  PlacePointer(ctx, mouse.hostX, mouse.hostY);
}

void MouseShow(DeviceContext& ctx) {
  // Surplus shows are not saved up: show, show, hide from level 0 ends at -1.
  if (Active(ctx) && ctx.mouse.hideLevel < 0) ++ctx.mouse.hideLevel;
}

void MouseHide(DeviceContext& ctx) {
  if (Active(ctx)) --ctx.mouse.hideLevel;
}

void MouseState(DeviceContext& ctx, int16_t& x, int16_t& y, int16_t& buttons) {
  x = y = buttons = 0;
  if (!Active(ctx)) return;
  ctx.backend->Poll(ctx);
  x = ctx.mouse.x;
  y = ctx.mouse.y;
  buttons = ctx.mouse.buttons;
}

void MousePressInfo(DeviceContext& ctx, int16_t button, int16_t& status, int16_t& count, int16_t& x,
                    int16_t& y) {
  status = count = x = y = 0;
  if (!Active(ctx)) return;
  ctx.backend->Poll(ctx);
  status = ctx.mouse.buttons;
  // Buttons count from 1 here and records from 0, so button 2 reads record 1 and button 0 gives
  // index -1, hence null.
  Mouse::ButtonRecord* record = Record(ctx, static_cast<int16_t>(button - 1));
  if (record == nullptr) return;
  // Only the count is used up. A second read gives count 0 with the same position.
  count = TakeCount(record->presses);
  x = record->pressX;
  y = record->pressY;
}

void MouseSpeed(DeviceContext& ctx, int16_t mickeys) {
  int16_t function = 0x0F, b = 0, c = mickeys, d = mickeys;
  MouseCall(ctx, function, b, c, d);
}

void MouseCall(DeviceContext& ctx, int16_t& function, int16_t& b, int16_t& c, int16_t& d) {
  // Function 0 must pass while present is false, since it is the call that sets it.
  if (!ctx.mouse.attached || (function != 0 && !ctx.mouse.present)) {
    function = b = c = d = 0;
    return;
  }
  Mouse& mouse = ctx.mouse;
  switch (function) {
    case 0: {
      int16_t present = 0;
      MouseReset(ctx, present);
      // The answer can be fixed because the check above has already returned when no mouse is
      // attached.
      function = kDriverInstalled;
      b = kButtonCount;
      break;
    }
    case 1:
      MouseShow(ctx);
      break;
    case 2:
      MouseHide(ctx);
      break;
    case 3:
      // The registers hold the buttons in b and the position in c and d, hence the argument order.
      MouseState(ctx, c, d, b);
      break;
    case 4:
      PlacePointer(ctx, c, d);
      break;
    case 5:
    case 6: {
      ctx.backend->Poll(ctx);
      // Kept aside because function is still needed below to tell presses from releases; it is
      // overwritten last.
      int16_t status = mouse.buttons;
      Mouse::ButtonRecord* record = Record(ctx, b);
      if (record == nullptr) {
        b = c = d = 0;
      } else if (function == 5) {
        b = TakeCount(record->presses);
        c = record->pressX;
        d = record->pressY;
      } else {
        b = TakeCount(record->releases);
        c = record->releaseX;
        d = record->releaseY;
      }
      function = status;
      break;
    }
    case 7:
      SetRange(mouse.confinedX, mouse.minX, mouse.maxX, c, d);
      // Moves the pointer into the new range at once. It starts from the driver's position, not
      // the host's, so widening a range leaves the pointer where it is.
      PlacePointer(ctx, mouse.x, mouse.y);
      break;
    case 8:
      SetRange(mouse.confinedY, mouse.minY, mouse.maxY, c, d);
      PlacePointer(ctx, mouse.x, mouse.y);
      break;
    case 0x0F:
      mouse.mickeysX = c;
      mouse.mickeysY = d;
      break;
    default:
      break;
  }
}

bool MousePointerShown(const DeviceContext& ctx) { return Active(ctx) && ctx.mouse.hideLevel == 0; }

int MouseScreenHeight(const DeviceContext& ctx) {
  // A height of 0 selects the text screen: with characters 16 pixels high, 25 rows give 400.
  int height = ScreenHeightPx(ctx.display);
  return height != 0 ? height : kTextScreenRows * ctx.display.charHeight;
}

void MouseMovedTo(DeviceContext& ctx, int16_t x, int16_t y) {
  // Stored unclamped and even before a reset, because MouseReset places the pointer from it.
  ctx.mouse.hostX = x;
  ctx.mouse.hostY = y;
  PlacePointer(ctx, x, y);
}

void MouseButtonChanged(DeviceContext& ctx, int16_t buttonBit, bool down) {
  Mouse& mouse = ctx.mouse;
  if (buttonBit != button::Left && buttonBit != button::Right && buttonBit != button::Middle) return;
  // A repeated report of the same state would otherwise count as another press or release.
  if (((mouse.buttons & buttonBit) != 0) == down) return;
  mouse.buttons = static_cast<int16_t>(down ? mouse.buttons | buttonBit : mouse.buttons & ~buttonBit);
  // Only a driver that was reset counts; before that the machine has none.
  if (!mouse.present) return;
  int16_t index = buttonBit == button::Left ? 0 : buttonBit == button::Right ? 1 : 2;
  Mouse::ButtonRecord& record = mouse.record[static_cast<size_t>(index)];
  if (down) {
    ++record.presses;
    // This is the confined position, so a move has to be delivered before the button change that
    // belongs to it.
    record.pressX = mouse.x;
    record.pressY = mouse.y;
  } else {
    ++record.releases;
    record.releaseX = mouse.x;
    record.releaseY = mouse.y;
  }
}

}  // namespace dvx
