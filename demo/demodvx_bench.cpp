// How soon the demonstration shows its screens, as a whole process in a
// real window: from starting demodvx to the banner on the screen, and to
// the showcase on the screen when Enter is sent as soon as the banner
// shows. The target is 100 ms each. The window is watched through the X
// server (a second client, reading the window's pixels), so the figures
// count SDL's start, the window's mapping and the X server's drawing. They
// need a display (DISPLAY set, e.g. under Xvfb); without one they are
// skipped.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

// Xlib defines names such as BadName as macros: it comes last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "device/sdl/x11_key_test_support.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kGiveUp = std::chrono::seconds(10);

// The window of process `pid` among the root's children, once it is
// mapped (SDL names its windows' process in _NET_WM_PID).
::Window FindWindow(::Display* display, pid_t pid) {
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  ::Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned count = 0;
  ::Window found = 0;
  if (XQueryTree(display, root, &root, &parent, &children, &count) == 0) return 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                           &after, &value) == Success &&
        value != nullptr) {
      XWindowAttributes attributes{};
      if (items == 1 && format == 32 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(value)) == pid &&
          XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
        found = children[i];
      XFree(value);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

// Counts the window's pixels of one colour (0xRRGGBB) in two of its rows,
// at a fortieth and a sixteenth of its height: enough to tell the banner's
// grey text and bar and the showcase's blue title bar from a black window.
int PixelsOf(::Display* display, ::Window window, unsigned long rgb) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) return 0;
  const int w = attributes.width, h = attributes.height;
  int count = 0;
  for (int y : {h / 40, h / 16}) {
    XImage* image = XGetImage(display, window, 0, y, static_cast<unsigned>(w), 1, AllPlanes, ZPixmap);
    if (image == nullptr) continue;
    for (int x = 0; x < w; ++x) count += (XGetPixel(image, x, 0) & 0xFFFFFF) == rgb;
    XDestroyImage(image);
  }
  return count;
}

// Polls `ready` until it holds; false after kGiveUp.
template <typename Ready>
bool Until(Ready ready) {
  const Clock::time_point end = Clock::now() + kGiveUp;
  while (!ready()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return true;
}

pid_t StartDemo() {
  static char program[] = DEMODVX;
  static char today[] = "--today";
  static char date[] = "12-24-2026";
  char* argv[] = {program, today, date, nullptr};
  pid_t pid = 0;
  return posix_spawn(&pid, program, nullptr, nullptr, argv, environ) == 0 ? pid : 0;
}

void StopDemo(pid_t pid) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// The banner's bar is light grey; the showcase's title bar is blue.
constexpr unsigned long kLightGrey = 0xAAAAAA;
constexpr unsigned long kBlue = 0x0000AA;

// The window of the run before may go at any moment while it is looked
// at; what fails then is only not looked at.
int IgnoreError(::Display*, XErrorEvent*) { return 0; }

void Measure(benchmark::State& state, bool showcase) {
  XSetErrorHandler(IgnoreError);
  ::Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    state.SkipWithError("no display (DISPLAY is not set)");
    return;
  }
  double worst = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const pid_t pid = StartDemo();
    if (pid == 0) {
      state.SkipWithError("cannot start " DEMODVX);
      break;
    }
    // SDL may replace the window it opened first by one of another visual:
    // the window is found anew each time it is looked at.
    ::Window window = 0;
    auto shows = [&](unsigned long rgb) {
      window = FindWindow(display, pid);
      return window != 0 && PixelsOf(display, window, rgb) > 0;
    };
    bool shown = Until([&] { return shows(kLightGrey); });
    if (shown && showcase) {
      dvx::test::SendX11Key(display, window, XK_Return);
      shown = Until([&] { return shows(kBlue); });
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    StopDemo(pid);
    if (!shown) {
      state.SkipWithError("the screen did not show");
      break;
    }
    worst = std::max(worst, seconds);
    state.SetIterationTime(seconds);
  }
  state.counters["worst_ms"] = worst * 1000;
  XCloseDisplay(display);
}

void StartToBanner(benchmark::State& state) { Measure(state, false); }
void StartToShowcase(benchmark::State& state) { Measure(state, true); }

BENCHMARK(StartToBanner)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(StartToShowcase)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
