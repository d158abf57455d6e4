/*
 * Checks the display memory in two ways. The plain tests write known bytes and compare whole
 * words, which pins down the lane order, the row layout and the bounds of the plane conversions.
 * The fixture AgainstThePlanarOracle keeps a DeviceContext and a planar oracle in step: each
 * random operation runs on both with the same arguments, then Same compares memory, registers and
 * revision. ReadPlanes has its own plain test because Same relies on it. SetMode must run before
 * the drawing steps, since it gives both sides an equal start.
 */
#include "device/video_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "device/draw.h"
#include "device/planar.h"
#include "device/planar_oracle_test_support.h"
#include "device/screen_copy.h"
#include "device/video_mode.h"

namespace dvx {
namespace {

// Plane 3 is bits 24 to 31 and plane 0 bits 0 to 7, so 0x44 and 0x11 at one offset read as
// 0x44000011. Offset 0xFFFF is the last one valid.
TEST(VideoMemory, EachPlaneIsOneLaneOfTheWord) {
  VideoMemory memory;
  memory.SetPlaneByte(0, 7, 0x11);
  memory.SetPlaneByte(3, 7, 0x44);
  memory.SetPlaneByte(2, 0xFFFF, 0x33);
  EXPECT_EQ(memory.Word(7), 0x44000011u);
  EXPECT_EQ(memory.PlaneByte(3, 7), 0x44);
  EXPECT_EQ(memory.PlaneByte(1, 7), 0);
  EXPECT_EQ(memory.PlaneByte(2, 0xFFFF), 0x33);
  memory.SetPlaneByte(0, 7, 0x99);  // the other lanes stay
  EXPECT_EQ(memory.Word(7), 0x44000099u);
}

// Plane lines to words and back, for every count around the 16-column steps.
TEST(VideoMemory, InterleavesAndSeparatesPlaneLinesOfAnyLength) {
  // With SSE2, counts below 16 take only the byte loop, 16 and 32 end exactly on a step, and the
  // others end with an overlapping one: 17 columns are done from column 0 and again from column 1.
  for (size_t count = 0; count <= 40; ++count) {
    std::vector<uint8_t> planes(4 * count);
    // 37 is odd, so the bytes repeat only after 256 of them. The longest case has 160, all
    // different, and a byte put in a wrong lane or column shows.
    for (size_t i = 0; i < planes.size(); ++i) planes[i] = static_cast<uint8_t>(i * 37 + 5);
    // One word more than the count keeps its marker unless the conversion writes too far; the
    // spare byte of the way back below does the same.
    std::vector<uint32_t> words(count + 1, 0xDEADBEEF);
    InterleavePlanes(planes.data(), count, count, words.data());
    for (size_t i = 0; i < count; ++i) {
      for (size_t p = 0; p < 4; ++p)
        ASSERT_EQ((words[i] >> (8 * p)) & 0xFF, planes[p * count + i]) << count << " column " << i;
    }
    EXPECT_EQ(words[count], 0xDEADBEEF) << "nothing past the count";
    std::vector<uint8_t> back(4 * count + 1, 0xEE);
    SeparatePlanes(words.data(), count, back.data(), count);
    EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.end() - 1), planes) << count;
    EXPECT_EQ(back.back(), 0xEE);
  }
}

TEST(VideoMemory, StoresPictureRowsAndSinglePlaneBytes) {
  VideoMemory memory;
  std::vector<uint8_t> rows(2 * 4 * 3);  // two rows of four plane lines of 3 bytes
  // The bytes run from 1 to 24. Row 1 starts at index 12, so its column 2 takes indices 14, 17, 20
  // and 23, which hold 0Fh, 12h, 15h and 18h.
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i + 1);
  StorePlaneRows(memory, 100, rows.data(), 3, 2);
  EXPECT_EQ(memory.Word(100), 0x0A070401u);  // row 0, column 0 of planes 0..3
  EXPECT_EQ(memory.Word(105), 0x1815120Fu);  // row 1, column 2
  EXPECT_EQ(memory.Word(106), 0u);
  const uint8_t bytes[] = {0xAB, 0xCD};
  // Offset 104 is row 1, column 1, and held 0x1714110E; only lane 2, the 14h, may change.
  StorePlaneBytes(memory, 2, 104, bytes, 2);
  EXPECT_EQ(memory.Word(104), 0x17AB110Eu);
  EXPECT_EQ(memory.Word(105), 0x18CD120Fu);
  uint8_t planes[4 * 2];
  // Two bytes a plane put plane p at index 2p: index 4 is plane 2 at offset 104, index 7 plane 3
  // at offset 105.
  memory.ReadPlanes(104, 2, planes);
  EXPECT_EQ(planes[4], 0xAB);
  EXPECT_EQ(planes[7], 0x18);
}

// Drives the interleaved memory with its services and the planar oracle with
// the same random operations, and compares every plane byte, every read and
// the registers after each one.
class AgainstThePlanarOracle : public ::testing::Test {
 protected:
  // The height is set after the mode, which brings its own. The oracle starts again from a new
  // display, so it must take over the revision, which goes on counting in the context.
  void SetMode(int16_t mode, int16_t charHeight) {
    SetVideoMode(ctx, mode);
    ctx.display.charHeight = charHeight;
    oracle.display = test::oracle::PlanarDisplay{};
    oracle.display.mode = mode;
    oracle.display.charHeight = charHeight;
    oracle.display.revision = ctx.display.revision;
  }

  // Both ends are included. Every draw advances the one generator, so a value for both sides is
  // drawn once into a variable and then passed twice; drawing it in each call would give the sides
  // different arguments.
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
  // Coordinates reach past the 640 x 480 screen on all four sides, so that clipping is compared
  // too.
  int16_t X() { return static_cast<int16_t>(Between(-40, 680)); }
  int16_t Y() { return static_cast<int16_t>(Between(-40, 520)); }
  int16_t AnyWord() { return static_cast<int16_t>(Between(-32768, 32767)); }
  uint8_t AnyByte() { return static_cast<uint8_t>(Between(0, 255)); }

  void RandomRegisters() {
    // Values in braces are evaluated left to right, which keeps the order of the draws fixed.
    GraphicsRegisters r{AnyByte(), AnyByte(), AnyByte(), AnyByte(), AnyByte(), AnyByte(), AnyByte()};
    ctx.display.registers = r;
    oracle.display.registers = r;
  }

  std::vector<uint8_t> RandomBuffer(size_t size) {
    std::vector<uint8_t> buffer(size);
    for (auto& b : buffer) b = AnyByte();
    return buffer;
  }

  // Both sides equal, or the first difference.
  ::testing::AssertionResult Same() {
    // Plane by plane at once (ReadPlanes is tested above), byte by byte
    // only to name a difference.
    ctx.display.memory.ReadPlanes(0, kPlaneBytes, planes.data());
    for (int p = 0; p < kPlaneCount; ++p) {
      const uint8_t* now = planes.data() + static_cast<size_t>(p) * kPlaneBytes;
      const uint8_t* was = oracle.display.planes[static_cast<size_t>(p)].data();
      if (std::memcmp(now, was, kPlaneBytes) == 0) continue;
      // memcmp has found a difference, so mismatch stops inside the plane and the index is valid
      // for the message.
      const auto i = static_cast<size_t>(std::mismatch(now, now + kPlaneBytes, was).first - now);
      return ::testing::AssertionFailure()
             << "plane " << p << " offset " << i << ": " << int(now[i]) << " against " << int(was[i]);
    }
    const GraphicsRegisters &a = ctx.display.registers, &b = oracle.display.registers;
    if (a.mapMask != b.mapMask || a.readMap != b.readMap || a.bitMask != b.bitMask)
      return ::testing::AssertionFailure() << "the registers differ";
    // An operation that changes the same bytes but counts the change differently also fails.
    if (ctx.display.revision != oracle.display.revision)
      return ::testing::AssertionFailure()
             << "revision " << ctx.display.revision << " against " << oracle.display.revision;
    return ::testing::AssertionSuccess();
  }

  // One random operation on both sides; reads are compared on the way.
  void Step(std::string& what) {
    namespace o = test::oracle;
    const int kind = Between(0, 15);
    // Set before the operation runs, so that a failure inside it or in the comparison afterwards
    // can name it.
    what = "operation " + std::to_string(kind);
    switch (kind) {
      case 0: {
        RandomRegisters();
        // The top eleven offsets, 10000h to 1000Ah, lie past the plane's end, where both sides
        // must still answer alike.
        const auto offset = static_cast<uint32_t>(Between(0, kPlaneBytes + 10));
        const uint8_t value = AnyByte();
        EXPECT_EQ(WriteVideoByte(ctx, offset, value), o::WriteVideoByte(oracle, offset, value)) << what;
        break;
      }
      case 1: {
        RandomRegisters();
        const auto offset = static_cast<uint32_t>(Between(0, kPlaneBytes + 10));
        EXPECT_EQ(ReadVideoByte(ctx, offset), o::ReadVideoByte(oracle, offset)) << what;
        break;
      }
      case 2: {
        // The corners are drawn independently, so they also come in reversed order.
        const int16_t x1 = X(), y1 = Y(), x2 = X(), y2 = Y(), op = AnyWord();
        FillBox(ctx, x1, y1, x2, y2, op);
        o::FillBox(oracle, x1, y1, x2, y2, op);
        break;
      }
      case 3: {
        const int16_t x1 = X(), y1 = Y(), x2 = X(), y2 = Y(), op = AnyWord();
        DrawLine(ctx, x1, y1, x2, y2, op);
        o::DrawLine(oracle, x1, y1, x2, y2, op);
        break;
      }
      case 4: {  // the straight lines the forms draw most
        // From (10, 20) with other = 300, a vertical line ends at (10, 300) and a horizontal one
        // at (300, 20).
        const int16_t x1 = X(), y1 = Y(), other = Between(0, 1) ? X() : Y(), op = AnyWord();
        const bool vertical = Between(0, 1);
        const int16_t x2 = vertical ? x1 : other, y2 = vertical ? other : y1;
        DrawLine(ctx, x1, y1, x2, y2, op);
        o::DrawLine(oracle, x1, y1, x2, y2, op);
        break;
      }
      case 5: {
        const int16_t x1 = X(), y1 = Y(), x2 = X(), y2 = Y(), op = AnyWord();
        DrawBox(ctx, x1, y1, x2, y2, op);
        o::DrawBox(oracle, x1, y1, x2, y2, op);
        break;
      }
      case 6: {
        const int16_t x1 = X(), y1 = Y(), x2 = X(), y2 = Y(), colour = AnyWord();
        const auto pattern = static_cast<uint16_t>(AnyWord());
        DrawStyledLine(ctx, x1, y1, x2, y2, colour, pattern);
        o::DrawStyledLine(oracle, x1, y1, x2, y2, colour, pattern);
        break;
      }
      case 7: {
        const int16_t x1 = X(), y1 = Y(), x2 = X(), y2 = Y(), colour = AnyWord();
        if (Between(0, 1)) {
          DrawFrame(ctx, x1, y1, x2, y2, colour);
          o::DrawFrame(oracle, x1, y1, x2, y2, colour);
        } else {
          FillFrame(ctx, x1, y1, x2, y2, colour);
          o::FillFrame(oracle, x1, y1, x2, y2, colour);
        }
        break;
      }
      case 8: {
        // Rows and columns start on both sides of the screen's edges, and a text of up to 120
        // characters can run past column 80. It may also be empty.
        const auto row = static_cast<int16_t>(Between(-3, 33)), col = static_cast<int16_t>(Between(-5, 85));
        std::string text(static_cast<size_t>(Between(0, 120)), ' ');
        for (char& c : text) c = static_cast<char>(AnyByte());
        const int16_t colour = AnyWord();
        DrawText(ctx, row, col, text, colour);
        o::DrawText(oracle, row, col, text, colour);
        break;
      }
      case 9: {
        const int16_t x = X(), y = Y();
        EXPECT_EQ(GetPixel(ctx, x, y), o::GetPixel(oracle, x, y)) << what;
        break;
      }
      case 10: {
        // Widths and heights include zero and negative ones.
        const auto col = static_cast<int16_t>(Between(-5, 85)), w = static_cast<int16_t>(Between(-2, 90));
        const int16_t y = Y(), h = static_cast<int16_t>(Between(-2, 500));
        const auto dx = static_cast<int16_t>(Between(-20, 20)), dy = static_cast<int16_t>(Between(-60, 60));
        ScrollBlock(ctx, col, y, w, h, dx, dy);
        o::ScrollBlock(oracle, col, y, w, h, dx, dy);
        break;
      }
      case 11: {
        const auto col = static_cast<int16_t>(Between(-5, 85)), w = static_cast<int16_t>(Between(-2, 90));
        const int16_t y = Y(), h = static_cast<int16_t>(Between(-2, 500));
        // Both buffers start with the same leftover bytes, up to 40, and are compared whole after
        // the save, so a difference in size or in stale content counts as well.
        std::vector<uint8_t> saved = RandomBuffer(static_cast<size_t>(Between(0, 40))), before = saved;
        CopyScreenArea(ctx, col, y, w, h, saved, 0);
        o::CopyScreenArea(oracle, col, y, w, h, before, 0);
        EXPECT_EQ(saved, before) << what;
        // Put back somewhere else, whole or from a buffer cut short.
        if (Between(0, 1)) saved.resize(static_cast<size_t>(Between(0, static_cast<int>(saved.size()))));
        const auto to = static_cast<int16_t>(Between(-5, 85)), toY = Y();
        CopyScreenArea(ctx, to, toY, w, h, saved, 1);
        o::CopyScreenArea(oracle, to, toY, w, h, saved, 1);
        break;
      }
      case 12: {
        // Three draws in four give a segment in A000h to AFFFh, the graphics memory's 64 KB; the
        // rest range from 9000h to B100h and can fall outside it.
        const int32_t segment = Between(0, 3) ? Between(0xA000, 0xAFFF) : Between(0x9000, 0xB100);
        ctx.settings[setting::SpareSegment] = segment;
        oracle.settings[setting::SpareSegment] = segment;
        const auto col = static_cast<int16_t>(Between(-5, 85)), w = static_cast<int16_t>(Between(-2, 90));
        const int16_t y = Y(), h = static_cast<int16_t>(Between(-2, 500));
        const auto direction = static_cast<int16_t>(Between(0, 1));
        CopyScreenAreaOffscreen(ctx, col, y, w, h, direction);
        o::CopyScreenAreaOffscreen(oracle, col, y, w, h, direction);
        break;
      }
      case 13: {
        const auto sc = static_cast<int16_t>(Between(-5, 85)), sr = static_cast<int16_t>(Between(-5, 500));
        const auto w = static_cast<int16_t>(Between(-2, 90)), n = static_cast<int16_t>(Between(0, 300));
        const auto dc = static_cast<int16_t>(Between(-5, 85)), dr = Y(),
                   skip = static_cast<int16_t>(Between(0, 3));
        CopyPageRows(ctx, sc, sr, w, n, dc, dr, skip);
        o::CopyPageRows(oracle, sc, sr, w, n, dc, dr, skip);
        break;
      }
      case 14: {
        const int16_t x1 = X(), y1 = Y(), x2 = X(), y2 = Y();
        std::vector<uint8_t> image, before;
        CaptureImage(ctx, x1, y1, x2, y2, image);
        o::CaptureImage(oracle, x1, y1, x2, y2, before);
        EXPECT_EQ(image, before) << what;
        // Half the time the captured image gives way to random bytes, perhaps none, so PutImage
        // also meets data that no capture made.
        if (Between(0, 1)) image = RandomBuffer(static_cast<size_t>(Between(0, 400)));
        const int16_t x = X(), y = Y();
        PutImage(ctx, x, y, image);
        o::PutImage(oracle, x, y, image);
        break;
      }
      case 15: {
        // The height is drawn apart from the mode, so pairs occur that SetVideoMode itself does
        // not set, such as 8 pixels in the 480-line mode.
        const int16_t modes[] = {video_mode::Ega, video_mode::Vga}, heights[] = {8, 14, 16};
        SetMode(modes[Between(0, 1)], heights[Between(0, 2)]);
        // A scribbled screen, so that copies and raster operations meet
        // every bit pattern.
        for (int i = 0; i < 3; ++i) {
          const int16_t x1 = X(), y1 = Y(), x2 = X(), y2 = Y(), op = AnyWord();
          FillBox(ctx, x1, y1, x2, y2, op);
          test::oracle::FillBox(oracle, x1, y1, x2, y2, op);
        }
        break;
      }
    }
  }

  DeviceContext ctx;
  test::oracle::PlanarContext oracle;
  std::vector<uint8_t> planes = std::vector<uint8_t>(kPlaneCount * kPlaneBytes);
  // A fixed seed repeats the same sequence on each run, so a failing step number can be reached
  // again.
  std::mt19937 random{20270101};
};

TEST_F(AgainstThePlanarOracle, EveryOperationGivesTheSamePlanesReadsAndRegisters) {
  SetMode(video_mode::Vga, 16);
  std::string what;
  // About one step in sixteen sets a mode, some 312 in all, and starts from a cleared screen. The
  // first difference ends the test, as later ones could merely follow from it.
  for (int n = 0; n < 5000; ++n) {
    Step(what);
    ASSERT_TRUE(Same()) << "after step " << n << ", " << what;
  }
}

// Many more register states for the byte writes and reads alone, each
// compared at the offset it touched.
TEST_F(AgainstThePlanarOracle, ByteWritesAndReadsUnderRandomRegisters) {
  for (int n = 0; n < 200000; ++n) {
    RandomRegisters();
    // With 256 offsets each is written about 780 times, so writes meet bytes left by earlier ones.
    const auto offset = static_cast<uint32_t>(Between(0, 255));
    const uint8_t value = AnyByte();
    ASSERT_EQ(WriteVideoByte(ctx, offset, value), test::oracle::WriteVideoByte(oracle, offset, value));
    // All four planes are compared, since one write can reach several.
    for (int p = 0; p < kPlaneCount; ++p)
      ASSERT_EQ(ctx.display.memory.PlaneByte(p, offset),
                oracle.display.planes[static_cast<size_t>(p)][offset])
          << "write " << n << " plane " << p;
    ASSERT_EQ(ReadVideoByte(ctx, offset), test::oracle::ReadVideoByte(oracle, offset)) << "read " << n;
  }
}

}  // namespace
}  // namespace dvx
