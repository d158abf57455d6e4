// The SDL window. Input: key-down events become PC keys through the key
// table (sdl_keys), text input becomes code page 437 characters, pointer
// events become screen pixels of the picture area (window_layout). Output:
// the visible page (device/frame.h) with the arrow over it while the hide
// level is 0, presented only when the display's revision or the pointer
// changed, or the window needs repainting.
#include "device/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string_view>
#include <thread>
#include <vector>

#include "device/clock.h"
#include "device/cp437.h"
#include "device/device_context.h"
#include "device/frame.h"
#include "device/keyboard.h"
#include "device/mouse.h"
#include "device/screen_changes.h"
#include "device/sdl/bell.h"
#include "device/sdl/frame_scaler.h"
#include "device/pointer.h"
#include "device/sdl/sdl_keys.h"
#include "device/sdl/window_layout.h"

namespace dvx {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Room left on the desktop for the window's frame and title bar.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 64;
// A host that polls without waiting still sees the screen, at most this often.
constexpr auto kPollPresentInterval = std::chrono::milliseconds(16);
// While someone is typing or moving the mouse, the longest a wait sleeps
// before it looks for input again; left alone, a wait lasts to the next tick.
constexpr int kBusyWaitMs = 14;
constexpr auto kBusyFor = std::chrono::seconds(2);

class SdlBackend : public Backend {
 public:
  ~SdlBackend() override;
  explicit SdlBackend(const WindowOptions& options) : options_(options) {}
  bool Open(std::string& error);

  void Poll(DeviceContext& ctx) override;
  uint32_t Ticks(DeviceContext& ctx) override;
  void Present(DeviceContext& ctx) override;
  void WaitForEvent(DeviceContext& ctx) override;
  void PresentFrame(DeviceContext& ctx, int perSecond) override;
  void Ring(DeviceContext&) override { bell_.Ring(); }

 private:
  void Handle(DeviceContext& ctx, const SDL_Event& event);
  // Where the picture goes in the window as it is now.
  void FindPictureArea();
  void MovePointer(DeviceContext& ctx, int wx, int wy);
  bool Changed(const DeviceContext& ctx) const;
  // Draws screen rows `range` into the window (all of them when `whole`)
  // and shows just those rows.
  void ShowRows(RowRange range, bool whole);

  SDL_Window* window_ = nullptr;

  SteadyClock::time_point start_ = SteadyClock::now();
  SteadyClock::time_point lastPresent_{};
  SteadyClock::time_point lastFrame_{};  // when PresentFrame last showed one
  SteadyClock::time_point lastInput_{};  // when a key or the mouse last arrived

  // What the window shows now.
  bool stale_ = true;  // repaint whatever the revision (exposed, resized)
  uint64_t shownRevision_ = 0;
  bool shownPointer_ = false;
  int16_t shownX_ = 0, shownY_ = 0;
  const WindowOptions options_;
  PictureArea area_;

  // A key-down the table took brings no text with it.
  bool dropText_ = false;

  ShownScreen shown_;  // the screen the window shows, pointer aside
  ArgbFrame argb_;
  Bell bell_;
};

SdlBackend::~SdlBackend() {
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  // SDL's video stays up until the process ends: shutting it down unloads
  // the X libraries, which gains nothing at exit and hides what they still
  // hold from the leak checker's suppressions.
}

bool SdlBackend::Open(std::string& error) {
  // With no display named, SDL would try each driver in turn, and the
  // Wayland library prints its own complaint about XDG_RUNTIME_DIR on the way.
  if (SDL_getenv("SDL_VIDEODRIVER") == nullptr && SDL_getenv("DISPLAY") == nullptr &&
      SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
    error = "cannot open a window: no display (DISPLAY is not set)";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  // Without a display SDL falls back to drivers that show nothing; a window
  // nobody sees would wait for a key nobody can press.
  std::string_view driver = SDL_GetCurrentVideoDriver();
  if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    error = "cannot open a window: no display (DISPLAY is not set)";
    return false;
  }
  SDL_Rect desktop{0, 0, kBaseWidth, kBaseHeight};
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) SDL_GetDisplayBounds(0, &desktop);
  int scale = WholeScale(desktop.w - kFrameWidth, desktop.h - kFrameHeight);
  window_ = SDL_CreateWindow("Darvex", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kBaseWidth * scale,
                             kBaseHeight * scale, SDL_WINDOW_RESIZABLE);
  // The window's own surface, not a renderer: a blink then sends a few rows
  // to the display instead of scaling and sending the whole window. SDL
  // would back the surface with a texture (OpenGL, in software where there
  // is no GPU); the display's own shared-memory images do better for this.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (window_ == nullptr || SDL_GetWindowSurface(window_) == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kBaseWidth / 4, kBaseHeight / 4);
  // The emulated driver draws its own pointer.
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  FindPictureArea();
  return true;
}

void SdlBackend::Poll(DeviceContext& ctx) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) Handle(ctx, event);
  if (Changed(ctx) && SteadyClock::now() - lastPresent_ >= kPollPresentInterval) Present(ctx);
}

uint32_t SdlBackend::Ticks(DeviceContext& ctx) {
  double seconds = std::chrono::duration<double>(SteadyClock::now() - start_).count();
  ctx.clock.ticks = static_cast<uint32_t>(static_cast<uint64_t>(seconds * kTicksPerSecond));
  return ctx.clock.ticks;
}

bool SdlBackend::Changed(const DeviceContext& ctx) const {
  bool pointer = MousePointerShown(ctx);
  return stale_ || ctx.display.revision != shownRevision_ || pointer != shownPointer_ ||
         (pointer && (ctx.mouse.x != shownX_ || ctx.mouse.y != shownY_));
}

void SdlBackend::Present(DeviceContext& ctx) {
  if (!Changed(ctx)) return;
  if (stale_) shown_.Forget();
  const size_t shownSize = argb_.pixels.size();
  RowRange rows = shown_.Changes(ctx);
  // The rows under the pointer where it was and where it is, when it moved,
  // came or went; rows that show it are converted again before it is drawn.
  const bool pointer = MousePointerShown(ctx);
  auto pointerRows = [](int y) { return RowRange{y, y + kPointerRows - 1}; };
  if (pointer != shownPointer_ || ctx.mouse.x != shownX_ || ctx.mouse.y != shownY_) {
    if (shownPointer_) rows = rows.Joined(pointerRows(shownY_));
    if (pointer) rows = rows.Joined(pointerRows(ctx.mouse.y));
  }
  ScreenToArgb(ctx, rows.first, rows.last, argb_);
  const bool whole = stale_ || argb_.pixels.size() != shownSize;
  if (pointer) DrawPointer(argb_.pixels, argb_.width, argb_.height, ctx.mouse.x, ctx.mouse.y);
  shownPointer_ = pointer;
  shownRevision_ = ctx.display.revision;
  shownX_ = ctx.mouse.x;
  shownY_ = ctx.mouse.y;
  stale_ = false;
  lastPresent_ = SteadyClock::now();
  rows.first = std::max(rows.first, 0);
  rows.last = std::min(rows.last, argb_.height - 1);
  if (whole || !rows.Empty()) ShowRows(rows, whole);
}

void SdlBackend::ShowRows(RowRange range, bool whole) {
  const int width = argb_.width, height = argb_.height;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (width <= 0 || height <= 0 || surface == nullptr || surface->format->BytesPerPixel != 4) return;
  const int first = range.first, last = range.last;
  if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  const RowBand band =
      whole ? RowBand{area_.y, area_.y + area_.height} : WindowRowsOf(area_, height, first, last);
  // The window's pixels are 0x00RRGGBB on the displays SDL drives here;
  // another layout is converted by SDL from the same rows.
  const bool direct = surface->format->Rmask == 0xFF0000 && surface->format->Gmask == 0xFF00 &&
                      surface->format->Bmask == 0xFF;
  if (direct) {
    ScaleBand(argb_.pixels, width, height, area_, band, static_cast<uint32_t*>(surface->pixels),
              surface->pitch / 4);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (!direct) {
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(argb_.pixels.data(), width, height, 32,
                                                             width * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect target{area_.x, area_.y, area_.width, area_.height};
    if (source != nullptr) SDL_BlitScaled(source, nullptr, surface, &target);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(window_);
    return;
  }
  if (whole) {
    SDL_UpdateWindowSurface(window_);
    return;
  }
  SDL_Rect rows{area_.x, band.first, area_.width, band.end - band.first};
  SDL_UpdateWindowSurfaceRects(window_, &rows, 1);
}

void SdlBackend::WaitForEvent(DeviceContext& ctx) {
  Present(ctx);
  // Sleep until the next tick begins, unless input comes first.
  double seconds = std::chrono::duration<double>(SteadyClock::now() - start_).count();
  double nextTick = (std::floor(seconds * kTicksPerSecond) + 1) / kTicksPerSecond;
  int timeoutMs = std::max(1, static_cast<int>(std::ceil((nextTick - seconds) * 1000)));
  // SDL's X11 wait now and then misses a key that has already arrived;
  // while input is coming, waking more often bounds how late it is seen.
  if (SteadyClock::now() - lastInput_ < kBusyFor) timeoutMs = std::min(timeoutMs, kBusyWaitMs);
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, timeoutMs) != 0) {
    Handle(ctx, event);
    while (SDL_PollEvent(&event) != 0) Handle(ctx, event);
  }
}

void SdlBackend::PresentFrame(DeviceContext& ctx, int perSecond) {
  const auto due = lastFrame_ + std::chrono::nanoseconds(1'000'000'000 / std::max(perSecond, 1));
  if (due > SteadyClock::now()) std::this_thread::sleep_until(due);
  // The window stays alive while the animation runs; its input waits in
  // the buffers for the host.
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) Handle(ctx, event);
  Present(ctx);
  lastFrame_ = std::max(due, SteadyClock::now());
}

void SdlBackend::FindPictureArea() {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  area_ = PictureAreaIn(width, height, !options_.anyScale);
}

void SdlBackend::MovePointer(DeviceContext& ctx, int wx, int wy) {
  int16_t x = 0, y = 0;
  WindowToScreen(area_, MouseScreenHeight(ctx), wx, wy, x, y);
  MouseMovedTo(ctx, x, y);
}

int16_t ButtonBit(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return button::Left;
    case SDL_BUTTON_RIGHT:
      return button::Right;
    case SDL_BUTTON_MIDDLE:
      return button::Middle;
    default:
      return 0;
  }
}

void SdlBackend::Handle(DeviceContext& ctx, const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT ||
      event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
    lastInput_ = SteadyClock::now();
  switch (event.type) {
    case SDL_QUIT:
      ctx.stopRequested = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        stale_ = true;
        FindPictureArea();
      }
      break;
    case SDL_KEYDOWN: {
      ShiftChanged(ctx, (event.key.keysym.mod & KMOD_SHIFT) != 0);
      KeyMoved(ctx, true);
      const KeyInfo* key = PcKeyFor(event.key.keysym.sym, event.key.keysym.mod);
      dropText_ = key != nullptr;
      if (key != nullptr) KeyTyped(ctx, key->Stroke());
      break;
    }
    case SDL_KEYUP:
      ShiftChanged(ctx, (event.key.keysym.mod & KMOD_SHIFT) != 0);
      KeyMoved(ctx, false);
      break;
    case SDL_TEXTINPUT:
      if (dropText_) {
        dropText_ = false;
        break;
      }
      for (char c : Utf8ToCp437(event.text.text)) {
        auto character = static_cast<uint8_t>(c);
        if (character < 32 || character == 127) continue;
        KeyTyped(ctx, CharacterStroke(character));
      }
      break;
    case SDL_MOUSEMOTION:
      MovePointer(ctx, event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      MovePointer(ctx, event.button.x, event.button.y);
      MouseButtonChanged(ctx, ButtonBit(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
      break;
    default:
      break;
  }
}

}  // namespace

std::shared_ptr<Backend> ConnectWindow(DeviceContext& ctx, const WindowOptions& options, std::string& error) {
  auto backend = std::make_shared<SdlBackend>(options);
  if (!backend->Open(error)) return nullptr;
  ctx.backend = backend;
  ctx.mouse.attached = options.mouse;
  return backend;
}

}  // namespace dvx
