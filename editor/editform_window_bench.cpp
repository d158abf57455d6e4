// How long a key typed into a field of the example contact card takes from
// arriving at the window to its effect being on the screen: the host loop
// of dvk run (EditForm, then WaitForEvent when it found nothing) in a real
// window, the key sent through the X server as a keyboard's would come.
// One 60 Hz frame is 16.7 ms. Needs a display (scripts/measure-latency
// starts Xvfb); without one it is skipped.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "device/keyboard.h"
#include "device/mouse.h"
#include "device/sdl/sdl_backend.h"
#include "device/video_mode.h"
#include "editor/editform.h"
#include "editor/editor_context.h"
#include "forms/form_image.h"
#include "forms/libfile.h"

// After the engine's headers: Xlib defines names such as BadName as macros.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "device/sdl/x11_key_test_support.h"

namespace dvx {
namespace {

using Clock = std::chrono::steady_clock;

struct WindowForm {
  std::unique_ptr<EditorContext> ctx = std::make_unique<EditorContext>();
  FieldDefs fields;
  FormValues values;
  EditState state;
  int16_t action = 1;
  std::shared_ptr<Backend> backend;
  ::Display* display = nullptr;
  ::Window window = 0;

  ~WindowForm() {
    if (display != nullptr) XCloseDisplay(display);
  }

  bool Open(benchmark::State& bench) {
    std::string library = std::string(DVX_BINARY_DIR) + "/examples/EXAMPLES.DVK", member = "CONTACT.FRM";
    SelectAdapter(*ctx, Adapter::VgaColour);
    ctx->settings[setting::MonitorType] = monitor::VgaColour;
    const int16_t count = FormFieldCount(*ctx, library, member);
    fields.assign(static_cast<size_t>(count) + 1, FieldDef{});
    values.Resize(count);
    int16_t error = 0;
    LoadForm(*ctx, library, member, 0, fields, values, error);
    std::string image = "CONTACT.PCX";
    int16_t top = 0, page = 0;
    if (error == 0) ShowFormImage(*ctx, library, image, fields, top, 0, page, error);
    if (error != 0) {
      bench.SkipWithError(("cannot show CONTACT of " + library).c_str());
      return false;
    }
    std::string message;
    backend = ConnectWindow(*ctx, {}, message);
    if (backend == nullptr) {
      bench.SkipWithError(message.c_str());
      return false;
    }
    SDL_Window* sdlWindow = nullptr;
    for (Uint32 id = 1; id < 64 && sdlWindow == nullptr; ++id) sdlWindow = SDL_GetWindowFromID(id);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (sdlWindow == nullptr || !SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_X11 ||
        (display = XOpenDisplay(nullptr)) == nullptr) {
      bench.SkipWithError("the window is not on an X server");
      return false;
    }
    window = info.info.x11.window;
    int16_t present = 0;
    MouseReset(*ctx, present);
    InstallKeyHook(*ctx);
    // Let the window map and show the form with its first field entered.
    for (int i = 0; i < 10; ++i) {
      Call();
      WaitForEvent(*ctx);
    }
    return true;
  }

  void Call() { EditForm(*ctx, values, fields, state, action); }

  // The host loop until EditForm has taken the key, then what it drew shown.
  double KeyToScreen(KeySym symbol) {
    const Clock::time_point start = Clock::now();
    test::SendX11Key(display, window, symbol);
    for (;;) {
      Call();
      if (state.KeyCode != 0) break;
      WaitForEvent(*ctx);
    }
    Present(*ctx);
    return std::chrono::duration<double>(Clock::now() - start).count();
  }
};

// A letter typed and erased again, in turns, in the first name field.
void BM_KeyIntoContactField(benchmark::State& bench) {
  WindowForm form;
  if (!form.Open(bench)) return;
  double worst = 0;
  int late = 0, lateLetters = 0;
  bool letter = true;
  for (auto _ : bench) {
    const double seconds = form.KeyToScreen(letter ? XK_a : XK_BackSpace);
    worst = std::max(worst, seconds);
    late += seconds > 1.0 / 60;
    lateLetters += letter && seconds > 1.0 / 60;
    letter = !letter;
    bench.SetIterationTime(seconds);
  }
  bench.counters["worst_ms"] = worst * 1000;
  bench.counters["over_16.7ms"] = late;
  bench.counters["late_letters"] = lateLetters;
  bench.counters["field"] = form.state.CurField;
}
BENCHMARK(BM_KeyIntoContactField)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
}  // namespace dvx
