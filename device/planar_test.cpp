/*
 * Checks the planar write rules against values worked out by hand, first ApplyWrite on single
 * bytes, then WriteVideoByte and ReadVideoByte through a DeviceContext. The register test is one
 * sequence on offset 100, so each step starts from the bytes and registers the step before it
 * left.
 */
#include "device/planar.h"

#include <gtest/gtest.h>

namespace dvx {
namespace {

TEST(ApplyWrite, CombinesUnderTheBitMask) {
  struct Case {
    RasterOp op;
    uint8_t old, data, mask, expected;
  } cases[] = {
      {RasterOp::Replace, 0xF0, 0x3C, 0xFF, 0x3C}, {RasterOp::Replace, 0xF0, 0x0F, 0xC3, 0x33},
      {RasterOp::And, 0xF0, 0x3C, 0xFF, 0x30},     {RasterOp::Or, 0xF0, 0x3C, 0x0F, 0xFC},
      {RasterOp::Xor, 0xF0, 0xFF, 0x81, 0x71},     {RasterOp::Xor, 0xAA, 0xFF, 0x00, 0xAA},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ApplyWrite(c.old, c.data, c.op, c.mask), c.expected) << int(c.op) << " " << int(c.mask);
  }
  EXPECT_EQ(RasterOpOfFunction(0), RasterOp::Replace);
  EXPECT_EQ(RasterOpOfFunction(8), RasterOp::And);
  EXPECT_EQ(RasterOpOfFunction(16), RasterOp::Or);
  EXPECT_EQ(RasterOpOfFunction(24 + 7), RasterOp::Xor);  // rotation bits ignored
}

TEST(WriteVideoByte, WritesThroughMapMaskSetResetAndBitMask) {
  DeviceContext ctx;
  GraphicsRegisters& r = ctx.display.registers;
  VideoMemory& memory = ctx.display.memory;
  for (int p = 0; p < kPlaneCount; ++p) memory.SetPlaneByte(p, 100, 0x0F);

  r.mapMask = 0x04;  // plane 2 only, as a picture decoder selects it
  ASSERT_TRUE(WriteVideoByte(ctx, 100, 0xA0));
  EXPECT_EQ(memory.PlaneByte(2, 100), 0xA0);
  EXPECT_EQ(memory.PlaneByte(0, 100), 0x0F);

  r.mapMask = 0x0F;
  r.bitMask = 0xE0;  // the leftmost 3 pixels of a partial byte
  // Only the top 3 bits are taken: plane 0 goes from 0x0F to 0xEF, while plane 2 still holds 0xA0
  // and becomes 0xE0.
  WriteVideoByte(ctx, 100, 0xFF);
  EXPECT_EQ(memory.PlaneByte(0, 100), 0xEF);
  EXPECT_EQ(memory.PlaneByte(2, 100), 0xE0);

  r.bitMask = 0xFF;
  r.enableSetReset = 0x03;
  r.setReset = 0x01;  // plane 0 gets ones, plane 1 zeros, planes 2 and 3 the data
  r.function = 24;    // XOR
  // Xor with zeros leaves plane 1 at 0xEF; plane 2 takes the value, and 0xE0 ^ 0x11 is the 0xF1
  // read back below.
  WriteVideoByte(ctx, 100, 0x11);
  EXPECT_EQ(memory.PlaneByte(0, 100), static_cast<uint8_t>(0xEF ^ 0xFF));
  EXPECT_EQ(memory.PlaneByte(1, 100), 0xEF);
  EXPECT_EQ(memory.PlaneByte(2, 100), 0xE0 ^ 0x11);

  r.readMap = 2;
  EXPECT_EQ(ReadVideoByte(ctx, 100), 0xF1);
}

TEST(WriteVideoByte, RefusesOffsetsPastVideoMemory) {
  DeviceContext ctx;
  const auto revision = ctx.display.revision;
  // The last byte of a plane, and the one accepted write that the revision check at the end
  // counts.
  EXPECT_TRUE(WriteVideoByte(ctx, 0xFFFF, 0x55));
  EXPECT_EQ(ctx.display.memory.PlaneByte(3, 0xFFFF), 0x55);
  EXPECT_FALSE(WriteVideoByte(ctx, 0x10000, 0x55));
  EXPECT_FALSE(WriteVideoByte(ctx, 0xFFFFFFFF, 0x55));
  EXPECT_EQ(ReadVideoByte(ctx, 0x10000), 0);
  EXPECT_EQ(ctx.display.revision, revision + 1);
}

}  // namespace
}  // namespace dvx
