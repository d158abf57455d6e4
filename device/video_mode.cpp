/*
 * Puts the display into a BIOS mode that its adapter has. SelectAdapter stores the adapter first
 * and ends in SetVideoMode, which resets memory, registers, text and cursor; SetTextRows later
 * divides the same screen anew. A mode set or a new row count raises the revision.
 */
#include "device/video_mode.h"

namespace dvx {
namespace {

bool HasMode(Adapter adapter, int16_t mode) {
  switch (mode) {
    case video_mode::Text:
      return true;
    case video_mode::Ega:
      return adapter == Adapter::VgaColour || adapter == Adapter::EgaColour;
    case video_mode::Vga:
      return adapter == Adapter::VgaColour;
    default:
      return false;
  }
}

int16_t TextModeCharHeight(Adapter adapter) {
  switch (adapter) {
    case Adapter::VgaColour:
      return 16;
    case Adapter::Cga:
      return 8;
    default:
      return 14;
  }
}

}  // namespace

void SelectAdapter(DeviceContext& ctx, Adapter adapter) {
  Display& d = ctx.display;
  d.adapter = adapter;
  d.detectedVideo = 0;
  // No mode is current until the set below, which cannot be refused, since HasMode grants text
  // mode to any adapter.
  d.mode = -1;
  SetVideoMode(ctx, video_mode::Text);
}

bool SetVideoMode(DeviceContext& ctx, int16_t mode) {
  Display& d = ctx.display;
  if (!HasMode(d.adapter, mode)) return false;
  d.mode = mode;
  d.memory.Clear();
  d.registers = {};
  d.text.fill(TextCell{});
  d.cursorRow = 0;
  d.cursorCol = 0;
  switch (mode) {
    case video_mode::Ega:
      d.charHeight = 14;
      d.textRows = 25;
      break;
    case video_mode::Vga:
      d.charHeight = 16;
      d.textRows = 30;
      break;
    default:
      d.charHeight = TextModeCharHeight(d.adapter);
      d.textRows = kTextScreenRows;
      break;
  }
  d.palette = ModePalette(mode);
  d.dac = ModeDac(d.adapter, mode);
  ++d.revision;
  return true;
}

bool SetTextRows(DeviceContext& ctx, int16_t rows) {
  Display& d = ctx.display;
  int16_t height = 0;
  // 43 rows of 8 pixels take 344 of the 350 lines; 60 rows take all 480. A height still 0 means no
  // match.
  if (d.mode == video_mode::Ega && (rows == 25 || rows == 43)) height = rows == 25 ? 14 : 8;
  if (d.mode == video_mode::Vga && (rows == 30 || rows == 60)) height = rows == 30 ? 16 : 8;
  if (height == 0) return d.mode == video_mode::Text && rows == kTextScreenRows;
  d.charHeight = height;
  d.textRows = rows;
  // Going from 43 rows to 25, a cursor at row index 40 moves up to 24.
  if (d.cursorRow >= rows) d.cursorRow = static_cast<int16_t>(rows - 1);
  ++d.revision;
  return true;
}

}  // namespace dvx
