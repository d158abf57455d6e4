#pragma once
// The mouse driver: pointer hide level, position, buttons, press counts,
// ranges and speed, as the engine and its controls poll them. Positions are
// screen pixels. Without a mouse (Mouse::attached false, or before
// MouseReset found one) every operation but MouseReset does nothing and the
// readings are zeros.
#include <array>
#include <cstdint>

namespace dvx {

struct DeviceContext;

// Button bits of MouseState and MousePressInfo's status.
namespace button {
inline constexpr int16_t Left = 1;
inline constexpr int16_t Right = 2;
inline constexpr int16_t Middle = 4;
}  // namespace button

struct Mouse {
  // Whether the machine has a mouse at all: a setting of the host or the
  // backend (a headless run has one only when its script uses it).
  bool attached = false;
  // Set by MouseReset when the driver answered.
  bool present = false;
  // The pointer shows only at level 0; MouseReset hides it (-1).
  int16_t hideLevel = -1;

  // The pointer as the backend last saw it, before the ranges apply.
  int16_t hostX = 0;
  int16_t hostY = 0;
  // Where the driver puts the pointer: the host position kept inside the
  // ranges (or moved by function 4 until the host pointer moves again).
  int16_t x = 0;
  int16_t y = 0;
  int16_t buttons = 0;

  // Ranges of functions 7 and 8; unconfined means the whole current screen.
  bool confinedX = false;
  bool confinedY = false;
  int16_t minX = 0, maxX = 0, minY = 0, maxY = 0;

  // Per button (0 left, 1 right, 2 middle): counts since the last read and
  // where the last press and release happened.
  struct ButtonRecord {
    uint16_t presses = 0;
    uint16_t releases = 0;
    int16_t pressX = 0, pressY = 0;
    int16_t releaseX = 0, releaseY = 0;
  };
  std::array<ButtonRecord, 3> record{};

  int16_t mickeysX = 8;  // mickeys per 8 pixels (function 0Fh)
  int16_t mickeysY = 16;
};

// The engine's operations.

// Resets the driver: hidden pointer (level -1), counts cleared, ranges
// freed. present = -1 with a mouse, 0 without.
void MouseReset(DeviceContext& ctx, int16_t& present);
// Raises the hide level by one, never above 0.
void MouseShow(DeviceContext& ctx);
// Lowers the hide level by one.
void MouseHide(DeviceContext& ctx);

// Keeps the pointer hidden for a scope: the drawing services write video
// memory directly, under the pointer's image.
class HiddenPointer {
 public:
  explicit HiddenPointer(DeviceContext& ctx) : ctx_(ctx) { MouseHide(ctx_); }
  ~HiddenPointer() { MouseShow(ctx_); }
  HiddenPointer(const HiddenPointer&) = delete;
  HiddenPointer& operator=(const HiddenPointer&) = delete;

 private:
  DeviceContext& ctx_;
};
// Position and the buttons down (bits 1 left, 2 right, 4 middle).
void MouseState(DeviceContext& ctx, int16_t& x, int16_t& y, int16_t& buttons);
// For button 1 (left), 2 (right) or 3 (middle): the buttons down, the presses
// since the previous call for that button (then counted from 0 again) and
// where the last press was. Another button number gives the buttons and zeros.
void MousePressInfo(DeviceContext& ctx, int16_t button, int16_t& status, int16_t& count, int16_t& x,
                    int16_t& y);
// Mickeys per 8 pixels, both directions (function 0Fh).
void MouseSpeed(DeviceContext& ctx, int16_t mickeys);
// Any driver function with its four registers, all written back: 0 reset,
// 1 show, 2 hide, 3 state, 4 set position, 5 press data, 6 release data,
// 7 horizontal range c..d, 8 vertical range c..d, 0Fh speed; other functions
// leave the registers as they were.
void MouseCall(DeviceContext& ctx, int16_t& function, int16_t& b, int16_t& c, int16_t& d);

// Whether the pointer is to be drawn now.
bool MousePointerShown(const DeviceContext& ctx);
// The height of the screen the pointer moves on: the graphics screen, or in
// text mode the 25 rows of the text screen.
int MouseScreenHeight(const DeviceContext& ctx);

// What a backend delivers.

// The host pointer is over screen pixel (x, y).
void MouseMovedTo(DeviceContext& ctx, int16_t x, int16_t y);
// A button (bit 1, 2 or 4) went down or up.
void MouseButtonChanged(DeviceContext& ctx, int16_t buttonBit, bool down);

}  // namespace dvx
