#include "device/headless/headless_backend.h"

#include <gtest/gtest.h>

#include <sstream>

#include "device/device_context.h"
#include "device/draw.h"
#include "device/keyboard.h"
#include "device/keys.h"
#include "device/mouse.h"
#include "device/png.h"
#include "device/temp_dir_test_support.h"
#include "device/video_mode.h"

namespace dvx {
namespace {

using test::ReadBytes;
using test::TempDir;

// A script that doesn't parse is recorded as a test failure, and the empty script is returned, so
// the test still runs to its end.
Script Parse(const std::string& text) {
  Script script;
  std::string error;
  EXPECT_TRUE(ParseScript(text, script, error)) << error;
  return script;
}

// A small program as a host runs one: it draws every key it reads and a box
// at every press, waits when a pass found nothing, and ends on Escape or
// when asked to stop. Returns one line per event: tick, what was read.
std::vector<std::string> RunProgram(DeviceContext& ctx) {
  std::vector<std::string> log;
  SetVideoMode(ctx, video_mode::Ega);
  int16_t present = 0;
  MouseReset(ctx, present);
  MouseShow(ctx);
  InstallKeyHook(ctx);
  int16_t column = 1;
  while (!ctx.stopRequested) {
    // One pass takes at most one key, together with the presses of button 1 since the last pass.
    std::string key = ReadKey(ctx);
    int16_t status = 0, presses = 0, px = 0, py = 0, x = 0, y = 0, buttons = 0;
    MousePressInfo(ctx, 1, status, presses, px, py);
    MouseState(ctx, x, y, buttons);
    std::ostringstream line;
    line << Ticks(ctx);
    if (!key.empty()) {
      line << " key " << KeyCode(key) << " shift " << ShiftDown(ctx) << " held " << KeyIsDown(ctx);
      // The pointer is hidden while drawing, so that the text doesn't collide with the pointer's
      // picture on the screen.
      MouseHide(ctx);
      // Only the last byte is drawn, since a key's string can be longer than one character. Colour
      // 14 on background 1.
      DrawText(ctx, 2, column++, key.substr(key.size() - 1), 14 + 256 * 1);
      MouseShow(ctx);
    }
    if (presses != 0) {
      line << " press " << presses << " at " << px << "," << py << " buttons " << buttons;
      FillBox(ctx, px, py, static_cast<int16_t>(px + 5), static_cast<int16_t>(py + 5), 12);
    }
    // A pass that found something loops again without waiting, so input already there is read
    // before the script takes its next step.
    if (key.empty() && presses == 0) {
      WaitForEvent(ctx);
      continue;
    }
    log.push_back(line.str());
    if (KeyCode(key) == 27) break;
  }
  return log;
}

class HeadlessTest : public ::testing::Test {
 protected:
  TempDir dir;
};

TEST_F(HeadlessTest, EachWaitTakesOneStepOnTheVirtualClock) {
  DeviceContext ctx;
  ConnectHeadless(ctx, Parse("key a\n"
                             "wait 3\n"
                             "key Shift+Tab\n"
                             "click 100 50\n"
                             "type \"\xC3\xA9!\"\n"
                             "hold F5\n"
                             "wait 1\n"
                             "letgo\n"
                             "key Enter\n"));
  std::vector<std::string> expected = {
      "0 key 97 shift 0 held 0",
      "3 key -15 shift -1 held 0",      // three ticks waited; Shift held with the key
      "3 press 1 at 100,50 buttons 1",  // the click's first half: moved and pressed
      "3 key 130 shift 0 held 0",       // its release is a step of its own, then é
      "3 key 33 shift 0 held 0",
      "3 key -63 shift 0 held -1",  // F5 held
      "4 key 13 shift 0 held 0",    // let go a tick later, then Enter
  };
  EXPECT_EQ(RunProgram(ctx), expected);
  // There is no Escape in the script, so the program ended because the used-up script asked it to
  // stop.
  EXPECT_TRUE(ctx.stopRequested);
}

TEST_F(HeadlessTest, SameScriptSameRunAndSameScreenshots) {
  std::string script =
      "move 20 30\n"
      "type \"Hello\"\n"
      "wait 5\n"
      "click 300 200\n"
      "shot " +
      (dir / "SHOT.png") +
      "\n"
      "press right\n"
      "release\n"
      "key Ctrl+Home\n";
  std::vector<std::string> logs[2];
  std::vector<uint8_t> shots[2];
  for (int run = 0; run < 2; ++run) {
    std::string text = script;
    // The last match is the file name, even if the directory's path happens to contain the same
    // letters.
    text.replace(text.rfind("SHOT"), 4, "run" + std::to_string(run));
    DeviceContext ctx;
    ConnectHeadless(ctx, Parse(text));
    logs[run] = RunProgram(ctx);
    shots[run] = ReadBytes(dir / ("run" + std::to_string(run) + ".png"));
  }
  EXPECT_EQ(logs[0], logs[1]);
  // Five letters, the left click and Ctrl+Home. The move, the wait, the right press and the
  // releases log nothing, as the program asks only for presses of button 1.
  EXPECT_EQ(logs[0].size(), 7u);
  ASSERT_FALSE(shots[0].empty());
  EXPECT_EQ(shots[0], shots[1]);
}

TEST_F(HeadlessTest, ScreenshotShowsWhatWasDrawnWhenItsLineCame) {
  DeviceContext ctx;
  // The program draws A and then waits; that one call takes the shot and types B, so the picture
  // must hold A alone. With no pointer commands there is no mouse to appear in it.
  ConnectHeadless(ctx, Parse("key A\nshot " + (dir / "a.png") + "\nkey B\n"));
  RunProgram(ctx);
  DeviceContext expected;
  SetVideoMode(expected, video_mode::Ega);
  DrawText(expected, 2, 1, "A", 14 + 256 * 1);
  std::string error;
  ASSERT_TRUE(SaveScreenPng(expected, dir / "expected.png", error)) << error;
  EXPECT_EQ(ReadBytes(dir / "a.png"), ReadBytes(dir / "expected.png"));
}

// An animation runs at once: its frames take no time and no step of the
// script.
TEST_F(HeadlessTest, FramesOfAnAnimationTakeNoTimeAndNoStep) {
  DeviceContext ctx;
  ConnectHeadless(ctx, Parse("key a\n"));
  for (int i = 0; i < 80; ++i) PresentFrame(ctx, 80);
  EXPECT_EQ(Ticks(ctx), 0u);
  // The key is still waiting in the script: presenting frames doesn't take it, the WaitForEvent
  // below does.
  EXPECT_EQ(KeyPeek(ctx), 0);
  WaitForEvent(ctx);
  EXPECT_EQ(KeyPeek(ctx), 'a');
  EXPECT_FALSE(ctx.stopRequested);
}

TEST_F(HeadlessTest, EndOfScriptStopsAndTimeGoesOn) {
  DeviceContext ctx;
  ConnectHeadless(ctx, Parse("wait 2\n"));
  WaitForEvent(ctx);
  WaitForEvent(ctx);
  EXPECT_FALSE(ctx.stopRequested);
  EXPECT_EQ(Ticks(ctx), 2u);
  // The third call finds the script used up: it asks for the stop and adds tick 3, and the fourth
  // adds tick 4.
  WaitForEvent(ctx);
  EXPECT_TRUE(ctx.stopRequested);
  WaitForEvent(ctx);
  EXPECT_EQ(Ticks(ctx), 4u);
}

TEST_F(HeadlessTest, ScriptWithoutPointerCommandsHasNoMouse) {
  DeviceContext ctx;
  ConnectHeadless(ctx, Parse("key a\n"));
  // Neither of the two answers, 0 and -1, so the check shows that MouseReset wrote the value.
  int16_t present = 9;
  MouseReset(ctx, present);
  EXPECT_EQ(present, 0);
  DeviceContext withMouse;
  ConnectHeadless(withMouse, Parse("move 1 1\n"));
  MouseReset(withMouse, present);
  EXPECT_EQ(present, -1);
}

TEST_F(HeadlessTest, UnwritableScreenshotFailsTheRun) {
  DeviceContext ctx;
  SetVideoMode(ctx, video_mode::Ega);
  auto backend = ConnectHeadless(ctx, Parse("shot " + (dir / "no/such/dir/x.png") + "\nkey a\n"));
  // A single call fails the shot, leaves the loop before the key and asks for the stop.
  WaitForEvent(ctx);
  EXPECT_TRUE(ctx.stopRequested);
  EXPECT_TRUE(backend->Failure().starts_with("line 1: ")) << backend->Failure();
  EXPECT_TRUE(ctx.keyboard.buffer.empty());  // the run went no further
}

// wait-reload rests the run, however many times the host waits, until the
// host says it reloaded; the clock does not move meanwhile.
TEST_F(HeadlessTest, WaitReloadRestsUntilTheHostReloaded) {
  DeviceContext ctx;
  auto backend = ConnectHeadless(ctx, Parse("key a\nwait-reload\nkey b\n"));
  backend->AcceptReloads();
  EXPECT_FALSE(backend->AwaitingReload());
  WaitForEvent(ctx);
  EXPECT_EQ(ReadKey(ctx), "a");
  WaitForEvent(ctx);
  EXPECT_TRUE(backend->AwaitingReload());
  WaitForEvent(ctx);
  EXPECT_TRUE(backend->AwaitingReload());
  EXPECT_EQ(KeyPeek(ctx), 0);
  EXPECT_EQ(Ticks(ctx), 0u);
  EXPECT_FALSE(ctx.stopRequested);
  backend->Reloaded();
  EXPECT_FALSE(backend->AwaitingReload());
  WaitForEvent(ctx);
  EXPECT_EQ(ReadKey(ctx), "b");
  EXPECT_TRUE(backend->Failure().empty());
}

// On a host that reloads nothing the command would never end: it fails
// the run, naming its line.
TEST_F(HeadlessTest, WaitReloadFailsARunThatReloadsNothing) {
  DeviceContext ctx;
  auto backend = ConnectHeadless(ctx, Parse("key a\n# then\nwait-reload\nkey b\n"));
  WaitForEvent(ctx);
  EXPECT_EQ(ReadKey(ctx), "a");
  WaitForEvent(ctx);
  EXPECT_TRUE(ctx.stopRequested);
  EXPECT_EQ(backend->Failure(), "line 3: wait-reload: this run reloads nothing");
  EXPECT_EQ(KeyPeek(ctx), 0);
}

}  // namespace
}  // namespace dvx
