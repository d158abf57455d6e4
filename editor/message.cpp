/*
 * Shows a short text in a window over the screen and later puts back what it covered. ShowMessage
 * has MessageLines break the text, works out the window from the longest line and the line count,
 * saves the area, and then draws. An empty text goes to RemoveMessage instead. A MessageState has
 * room for one saved area, so a window has to be removed before the next is shown with the same
 * state.
 */
#include "editor/message.h"

#include <algorithm>

#include "device/backend.h"
#include "device/device_context.h"
#include "device/draw.h"
#include "device/mouse.h"
#include "device/saved_area.h"

namespace dvx {
namespace {

constexpr char kLineBreak = 13;
constexpr std::string_view kCutMark = "...";
// Memory a saved area must leave free.
constexpr int32_t kMemoryReserve = 1000;

// Limits a coordinate or setting to 16 bits, so a value out of range stops at the end of the range
// and does not wrap round.
int16_t Word(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// Light falls on the top and left edges, or on the bottom and right when sunken. The right and
// bottom lines come last and so own the corners they share with the other two.
void DrawBevel(DeviceContext& ctx, int x1, int y1, int x2, int y2, bool raised) {
  auto light = Word(ctx.settings[setting::LightEdge]);
  auto dark = Word(ctx.settings[setting::DarkEdge]);
  if (!raised) std::swap(light, dark);
  DrawLine(ctx, Word(x1), Word(y1), Word(x2), Word(y1), light);
  DrawLine(ctx, Word(x1), Word(y1), Word(x1), Word(y2), light);
  DrawLine(ctx, Word(x2), Word(y1), Word(x2), Word(y2), dark);
  DrawLine(ctx, Word(x1), Word(y2), Word(x2), Word(y2), dark);
}

// Without a window shown there is no saved area to restore, so the call does nothing.
void RemoveMessage(DeviceContext& ctx, MessageState& message) {
  if (!message.shown) return;
  RestoreArea(ctx, message.under);
  message.shown = false;
}

}  // namespace

std::vector<std::string> MessageLines(std::string_view text) {
  std::vector<std::string> lines;
  // Positions are 0-based here: a line runs from `start` up to the blank or
  // line break at `end`, which is dropped.
  const size_t length = text.size();
  // A text shorter than 64 characters is its own width, which leaves only character 13 to break
  // it.
  const size_t w = std::min(kMessageWidth, length);
  size_t start = 0;
  while (start < length) {
    size_t end = start + w;
    size_t brk = text.find(kLineBreak, start);
    if (brk != std::string_view::npos && brk < end) {
      end = brk;
    } else if (end < length) {
      while (text[end] != ' ' && end > start) --end;
      if (end == start) {
        // No blank to break at: the word is broken at the width.
        lines.emplace_back(text.substr(start, w));
        // Nothing is dropped here, unlike at a blank: 70 letters give lines of 64 and 6.
        start += w;
        continue;
      }
    }
    lines.emplace_back(text.substr(start, end - start));
    // Steps over the blank or break. Two breaks in a row give an empty line, but one at the very
    // end adds none.
    start = end + 1;
  }
  if (lines.size() > kMessageLines) {
    lines.resize(kMessageLines);
    std::string& last = lines.back();
    // Keeps at most 61 characters, so the line with its mark still fits in 64.
    last = last.substr(0, std::min(last.size(), kMessageWidth - kCutMark.size()));
    last += kCutMark;
  }
  return lines;
}

void ShowMessage(DeviceContext& ctx, MessageState& message, std::string_view text, int16_t& row) {
  if (text.empty()) {
    RemoveMessage(ctx, message);
    return;
  }
  std::vector<std::string> lines = MessageLines(text);
  size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  const int count = static_cast<int>(lines.size());
  const int width = static_cast<int>(longest) + 2;
  // Centres on column 40: 11 characters give width 13 and c = 34.
  const int c = 40 - width / 2;
  int bottom = row + count + 1;
  if (bottom >= ctx.settings[setting::TextRows]) {
    // With 30 text rows, row 27 and two lines give bottom 30, so row becomes 21 and bottom 24,
    // above the row asked for.
    row = Word(row - count - 4);
    bottom = row + count + 1;
  }
  const int h = ctx.settings[setting::CharHeight];
  const int a = h == 8 ? 2 : 0;
  const int y1 = h * row - h - a;
  int y2 = h * bottom - a;
  if (h > 8) y2 -= 4;
  const int x1 = c * 8;
  const int x2 = (width + c - 1) * 8;

  // Wider than the box, to take in the bevel from x1 - 12 and the shadow up to x2 + 5.
  const ScreenArea area{Word(c - 1), Word(y1), Word(width + 3), Word((bottom - row + 1) * h + 7)};
  const bool inMemory = ctx.settings[setting::ListSaveOption] != 0;
  if (inMemory && ctx.freeMemory < area.BufferBytes() + kMemoryReserve) {
    Beep(ctx);
    return;
  }
  // Must come before any drawing, or the window itself would be saved and put back.
  SaveArea(ctx, message.under, area, inMemory ? SavedIn::Memory : SavedIn::Offscreen);

  HiddenPointer hidden(ctx);
  const auto frame = Word(ctx.settings[setting::MessageFrame]);
  const auto fill = Word(ctx.settings[setting::MessageFill]);
  FillBox(ctx, Word(x1 - 12), Word(y1), Word(x2), Word(y2), fill);
  DrawBevel(ctx, x1 - 12, y1, x2, y2, true);
  DrawBevel(ctx, x1 - 9, y1 + 6, x2 - 3, y2 - 3, false);
  DrawBox(ctx, Word(x1 - 8), Word(y1 + 7), Word(x2 - 4), Word(y2 - 4), frame);
  // The shadow is two strips, below and to the right, each starting a little in from the box's
  // corner.
  FillBox(ctx, Word(x1), Word(y2 + 1), Word(x2 + 4), Word(y2 + 5), 0);
  FillBox(ctx, Word(x2 + 1), Word(y1 + 8), Word(x2 + 5), Word(y2 + 5), 0);
  // Text colour in the low byte, background in the high byte.
  const auto colour = Word((frame & 0xFF) + 256 * (fill & 0xFF));
  for (int i = 0; i < count; ++i)
    DrawText(ctx, Word(row + i + 1), Word(c + 1), lines[static_cast<size_t>(i)], colour);
  message.shown = true;
}

}  // namespace dvx
