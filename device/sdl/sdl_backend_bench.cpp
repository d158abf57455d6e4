// How long a key takes from arriving to being on the screen: the host loop
// of a form program (wait, read the key, draw its effect, present) in a
// real window. One 60 Hz frame is 16.7 ms.
//
// KeyFromSdlQueue puts the key into SDL's event queue; KeyThroughXServer
// sends a key press to the window through the X server (a second client
// connection, as a keyboard's event would come), so it also counts the X
// server's delivery and SDL's reading of it. Both need a display (DISPLAY
// set, e.g. under Xvfb); without one they are skipped.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

#include "device/device_context.h"
#include "device/draw.h"
#include "device/keyboard.h"
#include "device/sdl/sdl_backend.h"
#include "device/video_mode.h"

// After the engine's headers: Xlib defines names such as BadName as macros.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "device/sdl/x11_key_test_support.h"

namespace dvx {
namespace {

using Clock = std::chrono::steady_clock;

// Runs the host loop until one key is read, draws where it goes and presents;
// returns the seconds from `send` to the end of the present.
double KeyToScreen(DeviceContext& ctx, const std::function<void()>& send, int16_t& column) {
  Clock::time_point start = Clock::now();
  send();
  std::string key;
  while ((key = ReadKey(ctx)).empty()) WaitForEvent(ctx);
  DrawText(ctx, 2, column, "#", 15 + 256 * 4);
  column = static_cast<int16_t>(column % 80 + 1);
  Present(ctx);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

bool OpenWindow(benchmark::State& state, DeviceContext& ctx, std::shared_ptr<Backend>& backend) {
  std::string error;
  backend = ConnectWindow(ctx, {}, error);
  if (backend == nullptr) {
    state.SkipWithError(error.c_str());
    return false;
  }
  SetVideoMode(ctx, video_mode::Ega);
  // Let the window map and show its first frame.
  for (int i = 0; i < 10; ++i) WaitForEvent(ctx);
  return true;
}

// The backend's window: the one window the process has open.
SDL_Window* TheWindow() {
  for (Uint32 id = 1; id < 64; ++id) {
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  }
  return nullptr;
}

// The slowest key and how many keys missed the frame they came in.
struct Latencies {
  double worst = 0;
  int late = 0;
  void Add(double seconds) {
    worst = std::max(worst, seconds);
    late += seconds > 1.0 / 60;
  }
  void Report(benchmark::State& state) const {
    state.counters["worst_ms"] = worst * 1000;
    state.counters["over_16.7ms"] = late;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(SDL_GetRenderer(TheWindow()), &info) == 0) {
      state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + ", " + info.name);
    }
  }
};

void KeyFromSdlQueue(benchmark::State& state) {
  DeviceContext ctx;
  std::shared_ptr<Backend> backend;
  if (!OpenWindow(state, ctx, backend)) return;
  int16_t column = 1;
  Latencies latencies;
  auto send = [] {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_F5;
    event.key.keysym.scancode = SDL_SCANCODE_F5;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    SDL_PushEvent(&event);
  };
  for (auto _ : state) {
    double seconds = KeyToScreen(ctx, send, column);
    latencies.Add(seconds);
    state.SetIterationTime(seconds);
  }
  latencies.Report(state);
}

void KeyThroughXServer(benchmark::State& state) {
  DeviceContext ctx;
  std::shared_ptr<Backend> backend;
  if (!OpenWindow(state, ctx, backend)) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(TheWindow(), &info) || info.subsystem != SDL_SYSWM_X11) {
    state.SkipWithError("the window is not on an X server");
    return;
  }
  ::Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    state.SkipWithError("cannot connect to the X server");
    return;
  }
  ::Window window = info.info.x11.window;
  auto send = [&] { test::SendX11Key(display, window, XK_F5); };
  int16_t column = 1;
  Latencies latencies;
  for (auto _ : state) {
    double seconds = KeyToScreen(ctx, send, column);
    latencies.Add(seconds);
    state.SetIterationTime(seconds);
  }
  XCloseDisplay(display);
  latencies.Report(state);
}

BENCHMARK(KeyFromSdlQueue)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(KeyThroughXServer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
}  // namespace dvx
