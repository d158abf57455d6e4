/*
 * Drives the window backend from both ends. Hand-made SDL events go into SDL's queue and must come
 * out as keys, pointer state or a stop request; drawing calls go in, and the window's surface must
 * match a frame converted and scaled from scratch. The fixture connects a fresh window to ctx for
 * each test. Its event helpers only queue, so nothing reaches ctx until a later call makes the
 * backend poll. The tick and pacing tests run in real time against steady_clock.
 */
#include "device/sdl/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "device/backend.h"
#include "device/device_context.h"
#include "device/draw.h"
#include "device/frame.h"
#include "device/keyboard.h"
#include "device/keys.h"
#include "device/mouse.h"
#include "device/sdl/frame_scaler.h"
#include "device/pointer.h"
#include "device/sdl/window_layout.h"
#include "device/video_mode.h"

namespace dvx {
namespace {

// The window backend on SDL's dummy driver: real SDL events, no display.
class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before ConnectWindow: the backend refuses the dummy driver unless this variable
    // names a driver explicitly.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    backend = ConnectWindow(ctx, {}, error);
    ASSERT_NE(backend, nullptr) << error;
    SetVideoMode(ctx, video_mode::Ega);
    int16_t present = 0;
    MouseReset(ctx, present);
    InstallKeyHook(ctx);
    // Kept so that tests can work out the picture area and aim clicks in window pixels.
    SDL_GetWindowSize(SDL_GetWindowFromID(WindowId()), &width, &height);
  }
  // Each test opens its own window, so the id is searched for, not assumed; 0 is never a valid SDL
  // window id.
  static Uint32 WindowId() {
    for (Uint32 id = 1; id < 64; ++id) {
      if (SDL_GetWindowFromID(id) != nullptr) return id;
    }
    return 0;
  }
  // The modifiers travel in the event itself, which is where the backend reads Shift, Ctrl and
  // Alt.
  void KeyDown(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
  }
  void KeyUp(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYUP;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
  }
  // SDL's text field has a fixed size, so a longer string would be cut to fit.
  void Text(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, utf8, sizeof(event.text.text));
    SDL_PushEvent(&event);
  }
  // Takes window pixels. The backend moves the pointer to them before it changes the button, so no
  // motion event is needed first.
  void Button(Uint8 button, bool down, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
  }
  std::vector<int16_t> ReadAll() {
    std::vector<int16_t> codes;
    // An empty string from ReadKey means that no key is waiting, which ends the loop.
    for (std::string key = ReadKey(ctx); !key.empty(); key = ReadKey(ctx)) codes.push_back(KeyCode(key));
    return codes;
  }

  DeviceContext ctx;
  std::shared_ptr<Backend> backend;
  int width = 0, height = 0;
};

TEST_F(SdlBackendTest, KeysAndTextBecomePcKeys) {
  KeyDown(SDLK_a);  // left to its text
  Text("a");
  KeyDown(SDLK_p, KMOD_LCTRL);
  Text("p");  // a combination's text is dropped
  KeyDown(SDLK_r, KMOD_LALT);
  KeyDown(SDLK_TAB, KMOD_LSHIFT);
  KeyDown(SDLK_HOME, KMOD_LCTRL);
  // Ctrl+Home left the backend set to drop the next text; a key-down that the table does not take
  // clears that, or the characters below would be lost.
  KeyDown(SDLK_e);
  Text("\xC3\xA9\xC2\xA3\xE2\x82\xAC");  // é £ and €, which code page 437 lacks
  EXPECT_EQ(ReadAll(), (std::vector<int16_t>{97, 16, -19, -15, -119, 130, 156}));
}

TEST_F(SdlBackendTest, TypedCharactersKeepTheirKeysScanCodes) {
  KeyDown(SDLK_q);
  Text("q\xC3\xA9");
  // Moves the queued events into ctx's keyboard buffer, which is inspected directly here. The
  // accented letter has no key of its own and gets scan code 0.
  backend->Poll(ctx);
  ASSERT_EQ(ctx.keyboard.buffer.size(), 2u);
  EXPECT_EQ(ctx.keyboard.buffer[0], (KeyStroke{'q', 0x10}));
  EXPECT_EQ(ctx.keyboard.buffer[1], (KeyStroke{130, 0}));
}

TEST_F(SdlBackendTest, KeyDownAndUpKeepTheHeldFlagAndShift) {
  KeyDown(SDLK_LSHIFT, KMOD_LSHIFT);
  EXPECT_EQ(KeyIsDown(ctx), -1);
  EXPECT_EQ(ShiftDown(ctx), -1);
  // Carries no modifiers, so the release of the key clears Shift as well.
  KeyUp(SDLK_LSHIFT);
  EXPECT_EQ(KeyIsDown(ctx), 0);
  EXPECT_EQ(ShiftDown(ctx), 0);
  KeyDown(SDLK_F5);
  EXPECT_EQ(KeyIsDown(ctx), -1);
  EXPECT_EQ(KeyPeek(ctx), -63);
}

// The window shows what converting and scaling the whole screen with the
// pointer over it gives, after every change, though a present converts and
// sends only the rows that changed.
TEST_F(SdlBackendTest, ShowsTheWholeScreenAfterEachPresentOfChangedRows) {
  SDL_Window* window = SDL_GetWindowFromID(WindowId());
  auto expectShown = [&](const char* what) {
    Present(ctx);
    ArgbFrame argb;
    // Rows 0 to 479 cover the taller of the two modes used here.
    ScreenToArgb(ctx, 0, 479, argb);
    if (MousePointerShown(ctx)) DrawPointer(argb.pixels, argb.width, argb.height, ctx.mouse.x, ctx.mouse.y);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->format->BytesPerPixel, 4);
    const int pitch = surface->pitch / 4;
    // Laid out with the surface's own pitch, so one index serves both buffers.
    std::vector<uint32_t> want(static_cast<size_t>(pitch) * static_cast<size_t>(surface->h));
    const PictureArea area = PictureAreaIn(width, height);
    ScaleBand(argb.pixels, argb.width, argb.height, area, {area.y, area.y + area.height}, want.data(), pitch);
    const auto* shown = static_cast<const uint32_t*>(surface->pixels);
    for (int y = area.y; y < area.y + area.height; ++y) {
      for (int x = area.x; x < area.x + area.width; ++x) {
        const size_t at = static_cast<size_t>(y * pitch + x);
        // The top byte is masked off because it carries no colour.
        ASSERT_EQ(shown[at] & 0xFFFFFF, want[at] & 0xFFFFFF) << what << ": window pixel " << x << "," << y;
      }
    }
  };
  FillBox(ctx, 0, 0, 639, 349, 1);
  expectShown("a blue screen");
  MouseShow(ctx);
  MouseMovedTo(ctx, 100, 100);
  expectShown("the pointer shown");
  MouseMovedTo(ctx, 300, 200);
  expectShown("the pointer moved: gone from where it was");
  // The pointer stays still, so its rows are not added for a move: the changed rows alone must
  // bring it back over the box.
  DrawText(ctx, 2, 3, "far from the pointer", 0x0E04);
  FillBox(ctx, 290, 205, 310, 206, 12);  // under the pointer
  expectShown("rows drawn above and under the pointer");
  MouseHide(ctx);
  expectShown("the pointer hidden");
  // The screen grows from 350 to 480 lines. The new frame size forces a full repaint, and the box
  // lies in rows the old mode lacked.
  SetVideoMode(ctx, video_mode::Vga);
  FillBox(ctx, 0, 470, 639, 479, 14);
  expectShown("another mode");
}

TEST_F(SdlBackendTest, PointerInScreenPixelsWhateverTheWindowSize) {
  // The window is a whole multiple of 640 x 480; its last pixel is the
  // screen's last, on the 350-line screen too.
  ASSERT_EQ(width * 3, height * 4);
  Button(SDL_BUTTON_LEFT, true, width / 2, height / 2);
  // At twice the size, for example, window pixel 1279,959 gives 1279 * 640 / 1280 = 639 and 959 *
  // 350 / 960 = 349.
  Button(SDL_BUTTON_LEFT, false, width - 1, height - 1);
  Button(SDL_BUTTON_RIGHT, true, 0, 0);
  int16_t x = 0, y = 0, buttons = 0;
  MouseState(ctx, x, y, buttons);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(buttons, button::Right);
  int16_t status = 0, count = 0;
  MousePressInfo(ctx, 1, status, count, x, y);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 175);
  int16_t function = 6, b = 0, c = 0, d = 0;  // release data of the left button
  // The arguments are passed both ways: b goes in as 0 and comes back as the release count, with
  // the position in c and d.
  MouseCall(ctx, function, b, c, d);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 639);
  EXPECT_EQ(d, 349);
}

TEST_F(SdlBackendTest, QuitAsksTheHostToStop) {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
  EXPECT_FALSE(ctx.stopRequested);
  WaitForEvent(ctx);
  EXPECT_TRUE(ctx.stopRequested);
}

TEST_F(SdlBackendTest, TicksFollowTheMonotonicClock) {
  auto start = std::chrono::steady_clock::now();
  uint32_t first = Ticks(ctx);
  SDL_Delay(300);  // 5.46 ticks at 18.2 a second
  uint32_t later = Ticks(ctx);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(later - first, 5u);
  // The extra 1 is for where the interval falls among tick edges: 5.46 ticks can cross 5 or 6 of
  // them.
  EXPECT_LE(later - first, static_cast<uint32_t>(seconds * 18.2065) + 1);
}

// An animation's frames come at their pace, each after the one before,
// and what is typed meanwhile waits for the host.
TEST_F(SdlBackendTest, FramesOfAnAnimationComeAtTheirPace) {
  constexpr int kFrames = 20;
  constexpr int kPerSecond = 80;
  PresentFrame(ctx, kPerSecond);  // the first frame is due at once
  const auto start = std::chrono::steady_clock::now();
  Text("a");
  for (int i = 1; i < kFrames; ++i) PresentFrame(ctx, kPerSecond);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // 19 intervals of 12.5 ms make 237.5 ms; half an interval is forgiven because start is read
  // after the first frame returns. There is no upper bound, since a busy machine may be slower.
  EXPECT_GE(seconds, (kFrames - 1.5) / kPerSecond);
  EXPECT_EQ(ReadKey(ctx), std::string("a"));
}

}  // namespace
}  // namespace dvx
