/*
 * Drives a remote backend against a real DeviceContext, with no server or browser. Input is pushed
 * and delivered, then read back through the keyboard and mouse calls; drawing, the pointer and
 * bells are observed through TakeChanges. Because each look moves the baseline for the next, the
 * order of the TakeChanges calls within a test matters.
 */
#include "device/remote/remote_backend.h"

#include <gtest/gtest.h>

#include "device/device_context.h"
#include "device/draw.h"
#include "device/keys.h"
#include "device/mouse.h"
#include "device/video_mode.h"

namespace dvx {
namespace {

struct RemoteFixture : ::testing::Test {
  DeviceContext ctx;
  // Must stay below ctx, since members are initialised in declaration order. The limit of four
  // lets a fifth Push show a full queue.
  std::shared_ptr<RemoteBackend> remote = ConnectRemote(ctx, 4);
  IndexedFrame scratch;
  ScreenChanges changes;

  void SetUp() override {
    SetVideoMode(ctx, video_mode::Ega);
    int16_t present = 0;
    MouseReset(ctx, present);
    InstallKeyHook(ctx);
  }
};

TEST_F(RemoteFixture, InputArrivesOneItemADeliveryInOrder) {
  ASSERT_TRUE(remote->Push({.kind = RemoteInput::Kind::Key, .key = FindKeyByName("a")->Stroke()}));
  ASSERT_TRUE(remote->Push({.kind = RemoteInput::Kind::Key, .key = FindKeyByName("F1")->Stroke()}));
  ASSERT_TRUE(remote->Push({.kind = RemoteInput::Kind::Press, .x = 100, .y = 50, .button = button::Left}));
  ASSERT_TRUE(remote->Push({.kind = RemoteInput::Kind::Close}));
  EXPECT_FALSE(remote->Push({.kind = RemoteInput::Kind::Close})) << "the queue holds four";

  ASSERT_TRUE(remote->Deliver(ctx));
  EXPECT_EQ(ReadKey(ctx), "a");
  // F1 is already queued, so an empty read shows that Deliver did not run ahead.
  EXPECT_EQ(ReadKey(ctx), "") << "one input a delivery";
  ASSERT_TRUE(remote->Deliver(ctx));
  EXPECT_EQ(KeyCode(ReadKey(ctx)), FindKeyByName("F1")->Code());
  ASSERT_TRUE(remote->Deliver(ctx));
  int16_t x = 0, y = 0, buttons = 0;
  MouseState(ctx, x, y, buttons);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  EXPECT_EQ(buttons, button::Left);
  EXPECT_FALSE(ctx.stopRequested);
  ASSERT_TRUE(remote->Deliver(ctx));
  EXPECT_TRUE(ctx.stopRequested);
  EXPECT_FALSE(remote->Deliver(ctx));
}

TEST_F(RemoteFixture, ChangesAreTheWholeScreenFirstThenOnlyTheRowsDrawn) {
  remote->TakeChanges(ctx, scratch, changes);
  EXPECT_TRUE(changes.resized);
  EXPECT_TRUE(changes.coloursChanged);
  ASSERT_EQ(changes.rowRuns, (std::vector<std::pair<int, int>>{{0, 350}}));
  // The mode is 640 pixels wide, and two pixels to a byte make 320 bytes a row.
  EXPECT_EQ(changes.packedRows.size(), 350u * 320u);

  remote->TakeChanges(ctx, scratch, changes);
  EXPECT_TRUE(changes.Empty());

  FillBox(ctx, 10, 20, 19, 22, 4);  // rows 20..22 in red
  FillBox(ctx, 0, 30, 1, 30, 15);   // row 30, its first two pixels white
  remote->TakeChanges(ctx, scratch, changes);
  EXPECT_FALSE(changes.resized);
  EXPECT_FALSE(changes.coloursChanged);
  ASSERT_EQ(changes.rowRuns, (std::vector<std::pair<int, int>>{{20, 3}, {30, 1}}));
  ASSERT_EQ(changes.packedRows.size(), 4u * 320u);
  // Pixel 10 is in byte 10 / 2 = 5; byte 4 holds pixels 8 and 9, just left of the box.
  EXPECT_EQ(changes.packedRows[5], 0x44) << "pixels 10 and 11 of row 20";
  EXPECT_EQ(changes.packedRows[4], 0x00);
  // Rows 20 to 22 fill the first three packed rows, so row 30 begins at 3 * 320.
  EXPECT_EQ(changes.packedRows[3 * 320], 0xFF) << "row 30 starts white";

  remote->Forget();
  remote->TakeChanges(ctx, scratch, changes);
  EXPECT_EQ(changes.rowRuns, (std::vector<std::pair<int, int>>{{0, 350}}));
}

TEST_F(RemoteFixture, PointerAndBellsAreReportedOnce) {
  remote->TakeChanges(ctx, scratch, changes);
  // The first look reports the pointer as changed although it is hidden, because the client knows
  // no state yet.
  EXPECT_TRUE(changes.pointerChanged);
  EXPECT_FALSE(changes.pointerShown);
  MouseShow(ctx);
  Beep(ctx);
  Beep(ctx);
  remote->TakeChanges(ctx, scratch, changes);
  EXPECT_TRUE(changes.pointerChanged);
  EXPECT_TRUE(changes.pointerShown);
  EXPECT_EQ(changes.bells, 2u);
  // Nothing happened since the last look, so the two bells must not be counted again.
  remote->TakeChanges(ctx, scratch, changes);
  EXPECT_TRUE(changes.Empty());
}

}  // namespace
}  // namespace dvx
