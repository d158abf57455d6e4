#pragma once
// What connects the emulated PC to the world. A backend delivers input into
// the keyboard buffer and the mouse state (device/keyboard.h, device/mouse.h),
// presents the visible page and keeps the tick count. The context always
// holds one: this base class is the do-nothing backend of a context no host
// has connected (no input, nothing shown, a clock that moves only in
// WaitForEvent), which is also what unit tests drive by hand.
//
// Flow: the engine polls (ReadKey, MouseState, ... call Poll first) and never
// waits; between two engine calls that found no input the host calls
// WaitForEvent, which presents what changed and sleeps until input arrives or
// the next tick begins. A backend that is told to stop (window closed, script
// ended) sets DeviceContext::stopRequested, and the host ends. A step that
// must let time pass (a flash held for a tick) calls WaitForEvent until Ticks
// moves: on the headless backend nothing else moves the clock.
#include <cstdint>

namespace dvx {

struct DeviceContext;

class Backend {
 public:
  virtual ~Backend() = default;

  // Moves input that has arrived into the keyboard buffer and mouse state.
  // Called by every input service, so it must be cheap and never block.
  virtual void Poll(DeviceContext& ctx);

  // The tick count, about 18.2 a second. The base class answers the
  // context's virtual clock (Clock::ticks).
  virtual uint32_t Ticks(DeviceContext& ctx);

  // Shows the visible page (or the text screen) and the pointer, but only
  // when the display's revision or the pointer changed since the last time.
  virtual void Present(DeviceContext& ctx);

  // Presents, then returns when new input has arrived or the next tick has
  // begun. The base class lets one virtual tick pass.
  virtual void WaitForEvent(DeviceContext& ctx);

  // Presents the screen as the next frame of an animation of `perSecond`
  // frames a second: in a window once that frame's time has come since the
  // last one (at once when the animation fell behind). The base class
  // presents at once and lets no time pass, so a headless run ends with the
  // same screen at no cost.
  virtual void PresentFrame(DeviceContext& ctx, int perSecond);

  // Sounds the bell (character 7 to the console). The base class is silent.
  virtual void Ring(DeviceContext& ctx);
};

// The host's wait call: ctx's backend's WaitForEvent.
void WaitForEvent(DeviceContext& ctx);
// Presents now what changed (a host that does not wait yet wants it shown).
void Present(DeviceContext& ctx);
// Shows the screen as an animation's next frame: ctx's backend's PresentFrame.
void PresentFrame(DeviceContext& ctx, int perSecond);
// Rings the bell: counts it in DeviceContext::beeps and lets the backend
// sound it.
void Beep(DeviceContext& ctx);

}  // namespace dvx
