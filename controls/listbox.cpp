#include "controls/listbox.h"

#include <algorithm>

#include "controls/listbox_draw.h"
#include "controls/scrollb.h"
#include "device/backend.h"
#include "device/draw.h"
#include "device/fonts.h"
#include "device/key_codes.h"
#include "device/keyboard.h"
#include "device/keys.h"
#include "device/mouse.h"
#include "device/saved_area.h"

namespace dvx {
namespace {

// Two releases on items fewer ticks apart than this are a double click.
constexpr uint32_t kDoubleClickTicks = 6;
constexpr uint32_t kLongAgo = 1000;
// The letters of the scan codes 16 to 50, for the Alt+letter hot keys.
constexpr std::string_view kLetterRows = "QWERTYUIOP    ASDFGHJKL     ZXCVBNM";
constexpr uint16_t kDottedLine = 0x5555;

int16_t W(int value) { return static_cast<int16_t>(value); }

// One call's arguments together with the list's kept state.
struct Call {
  ControlsContext& ctx;
  ListBoxState& list;
  std::span<const std::string> items;
  int16_t& selection;
  int16_t width;
  int16_t& rows;
  std::string& key;
  std::span<const int16_t> hotKeys;
  int16_t& action;

  int16_t CellHeight() const { return W(ctx.settings[setting::CharHeight]); }
  int FirstVisible() const { return list.lastVisible - rows + 1; }
};

// Whether the rest of a pass follows a step, or the pass ends there.
enum class Outcome { Continue, Return };

int16_t LastFilled(std::span<const std::string> items) {
  for (size_t i = items.size(); i > 0; --i)
    if (!items[i - 1].empty()) return W(static_cast<int>(i));
  return 0;
}

int16_t RowsInUse(std::span<const std::string> items, int16_t rows) {
  const int16_t filled = LastFilled(items);
  return filled > 0 ? std::clamp<int16_t>(rows, 1, filled) : 0;
}

// Saves the screen under the list where the action asks, or where it fits.
void SaveBackground(Call& c, const ScreenArea& area, bool inMemory) {
  const bool memoryFits = c.ctx.freeMemory >= area.BufferBytes();
  const bool offscreenFits = OffscreenHolds(c.ctx, area);
  if (inMemory ? memoryFits : !offscreenFits && memoryFits) {
    SaveArea(c.ctx, c.list.background, area, SavedIn::Memory);
  } else if (offscreenFits) {
    SaveArea(c.ctx, c.list.background, area, SavedIn::Offscreen);
  } else {
    Beep(c.ctx);
  }
}

void RedrawThumb(Call& c) {
  if (c.list.hasBar) MoveThumbV(c.ctx, c.list.bar.Thumb, c.list.bar.X1, c.list.bar.Thumb, c.list.bar.X2);
}

void EraseNoSelectionFrame(Call& c) {
  const ListPlacement& p = c.list.place;
  DrawFocusFrame(c.ctx, p.x1, p.y1, W(p.x2 - p.x1), W(c.CellHeight() - 1), Background(ListColour(c.ctx)));
  c.list.noSelectionFrame = false;
}

void ShowSelection(Call& c);

// The chosen row keeps its highlight but loses its dotted frame.
void GiveUpFocus(Call& c) {
  // A choice made in this pass is shown first, so its row is known.
  ShowSelection(c);
  if (c.selection >= 1 && c.selection <= c.list.count) {
    DrawChosenRow(c.ctx, c.list, c.items, c.width, c.selection, c.list.previousRow,
                  Background(HighlightColour(c.ctx)));
  } else if (c.list.noSelectionFrame) {
    EraseNoSelectionFrame(c);
  }
  RedrawThumb(c);
  c.action = list_action::Done;
}

// Where the list's fill starts: below the rows whose text, drawn next,
// repaints every pixel of them (cells of the character height, the whole
// width of the list on the screen), which need no fill first.
int16_t BelowWholeTextRows(const Call& c) {
  const ListBoxState& s = c.list;
  const ListPlacement& p = s.place;
  const int h = c.CellHeight(), first = c.FirstVisible(), textCol = p.column - 1;
  const int rows = std::min<int>(s.count, s.lastVisible) - first + 1;
  const bool whole = first >= 1 && rows > 0 && h == c.ctx.display.charHeight &&
                     Glyph(h, 0).size() == static_cast<size_t>(h) && textCol >= 1 &&
                     textCol + c.width <= kTextColumns && p.y1 >= 0 &&
                     p.y1 + rows * h <= ScreenHeightPx(c.ctx.display);
  return whole ? W(p.y1 + rows * h) : p.y1;
}

void Open(Call& c) {
  ListBoxState& s = c.list;
  const ListPlacement previous = s.place;
  // The saved background's buffer outlives the list, so a save allocates nothing.
  std::vector<uint8_t> buffer = std::move(s.background.bytes);
  s = ListBoxState{};
  s.background.bytes = std::move(buffer);
  s.count = W(static_cast<int>(c.items.size()));
  s.hotKeyCount = W(static_cast<int>(c.hotKeys.size()));
  // The print cursor is 0-based.
  const auto cursorRow = W(c.ctx.display.cursorRow + 1), cursorCol = W(c.ctx.display.cursorCol + 1);
  s.place = PlaceList(cursorRow, cursorCol, c.rows, LastFilled(c.items), c.width, s.hotKeyCount != 0,
                      c.CellHeight(), W(c.ctx.settings[setting::TextRows]));
  if (c.action == list_action::Reopen) {
    s.place.x1 = previous.x1;
    s.place.y1 = previous.y1;
    s.place.x2 = previous.x2;
    s.place.y2 = previous.y2;
  }
  c.rows = s.place.rows;
  const ListPlacement& p = s.place;
  if (c.action == list_action::OpenMemory || c.action == list_action::OpenOffscreen)
    SaveBackground(c, SavedAreaOf(p.column, c.width, p.y1, p.y2), c.action == list_action::OpenMemory);
  s.hasBar = ListNeedsBar(p.y1, p.y2, s.count, c.rows);
  s.lastVisible = std::min<int16_t>(s.count, std::max(c.selection, c.rows));
  {
    HiddenPointer hidden(c.ctx);
    const int16_t fillTop = BelowWholeTextRows(c);
    if (fillTop <= p.y2) FillBox(c.ctx, p.x1, fillTop, p.x2, p.y2, Background(ListColour(c.ctx)));
    DrawBox(c.ctx, W(p.x1 - 1), W(p.y1 - 1), W(p.x2 + 1), W(p.y2 + 1), 0);
  }
  DrawListRows(c.ctx, s, c.items, c.width, c.rows, 0);
  s.lastReleaseTick = Ticks(c.ctx) - kLongAgo;
  if (!s.hasBar) return;
  ScrollBar& bar = s.bar;
  bar.X1 = W(p.x2 + 1);
  bar.X2 = W(p.x2 + 19);
  bar.Y1 = W(p.y1 - 1);
  bar.Y2 = W(p.y2 + 1);
  bar.Thumb = W(bar.Y1 + 16);
  bar.PageStep = W(c.rows - 2);
  bar.LineStep = 1;
  bar.Value = c.selection;
  bar.MinValue = 1;
  bar.MaxValue = s.count;
  bar.Entry = 1;
  bar.Blink = 0;
  bar.Scale = static_cast<float>(ScrollScale(bar.Y1, bar.Y2, 1, s.count));
  const DisplaySettings& d = c.ctx.settings;
  DrawScrollBar(c.ctx, bar.X1, bar.Y1, bar.X2, bar.Y2, bar_orientation::Vertical, W(d[setting::ListBarLight]),
                W(d[setting::ListBarFace]), W(d[setting::ListBarDark]), W(d[setting::ListTrack]));
  ScrollColours(c.ctx, bar, bar_orientation::Vertical);
}

void Recount(Call& c) {
  ListBoxState& s = c.list;
  s.count = W(static_cast<int>(c.items.size()));
  c.rows = RowsInUse(c.items, c.rows);
  if (c.selection > s.count) c.selection = s.count;
  // The rows shown start at item 1 or later, however many there now are.
  s.lastVisible = std::min<int16_t>(s.count, std::max(s.lastVisible, c.rows));
  s.noSelectionFrame = false;
  DrawListRows(c.ctx, s, c.items, c.width, c.rows, 0);
  s.previousSelection = c.selection;
  s.previousRow = W(s.place.top + c.selection - c.FirstVisible());
  if (c.selection != 0)
    DrawChosenRow(c.ctx, s, c.items, c.width, c.selection, s.previousRow, Foreground(HighlightColour(c.ctx)));
  c.action = list_action::Poll;
}

// The pointer for this pass: a press counted since the last pass is taken
// where it happened, even when the button is already up again.
void ReadPointer(Call& c, int16_t& x, int16_t& y, int16_t& buttons) {
  int16_t status = 0, presses = 0;
  MousePressInfo(c.ctx, 1, status, presses, x, y);
  if (presses == 0) {
    MouseState(c.ctx, x, y, buttons);
  } else {
    buttons = static_cast<int16_t>(status | button::Left);
  }
}

enum class ListPart { Outside, Item, Bar };

ListPart ListPartAt(const ListBoxState& s, int16_t x, int16_t y) {
  const ListPlacement& p = s.place;
  const int barWidth = s.hasBar ? 19 : 0;
  if (y <= p.y1 || y >= p.y2 || x <= p.x1 || x >= p.x2 + barWidth) return ListPart::Outside;
  return x < p.x2 ? ListPart::Item : ListPart::Bar;
}

// A left press: an item chosen, the bar taken, or a press elsewhere.
Outcome Press(Call& c, int16_t x, int16_t y) {
  ListBoxState& s = c.list;
  switch (ListPartAt(s, x, y)) {
    case ListPart::Item:
      c.selection = W(std::max(1, y / std::max<int>(c.CellHeight(), 1) + 1 - s.place.top + c.FirstVisible()));
      s.pressArmed = true;
      s.itemClick = true;
      return Outcome::Continue;
    case ListPart::Bar:
      s.barClick = true;
      s.itemClick = false;
      return Outcome::Continue;
    case ListPart::Outside:
      break;
  }
  if (s.hotKeyCount != 0) GiveUpFocus(c);
  return Outcome::Return;
}

void Release(Call& c) {
  ListBoxState& s = c.list;
  s.pressArmed = false;
  const uint32_t now = Ticks(c.ctx);
  if (now - s.lastReleaseTick < kDoubleClickTicks) c.key.assign(1, static_cast<char>(key_code::Enter));
  s.lastReleaseTick = now;
}

void Bar(Call& c, int16_t x, int16_t y, int16_t buttons) {
  ListBoxState& s = c.list;
  int16_t barButtons = s.itemClick ? 0 : buttons;
  VScrollBar(c.ctx, barButtons, x, y, "", s.bar, 0);
  if (s.barClick && barButtons != 0) c.selection = W(s.bar.Value);
  if (buttons == 0) s.barClick = false;
}

// The next item after the chosen one whose first letter is the key's,
// round from the end to the start.
void FirstLetter(Call& c, int16_t code) {
  const int count = c.list.count;
  if (count == 0) return;
  const auto upper = [](int ch) { return ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch; };
  const int wanted = upper(code);
  const int from = c.selection >= 1 && c.selection <= count ? c.selection : 1;
  for (int k = 1; k <= count; ++k) {
    const int item = (from - 1 + k) % count + 1;
    const std::string& text = c.items[static_cast<size_t>(item - 1)];
    if (!text.empty() && upper(static_cast<uint8_t>(text[0])) == wanted) {
      c.selection = W(item);
      return;
    }
  }
}

// Alt with a letter that one of the form's hot keys holds: the letter goes
// back to the caller and the list is done, a modal one too.
Outcome HotKey(Call& c, int16_t code) {
  const char letter = kLetterRows[static_cast<size_t>(-code - 16)];
  if (letter == ' ' || std::find(c.hotKeys.begin(), c.hotKeys.end(), letter) == c.hotKeys.end())
    return Outcome::Continue;
  c.key = std::string(1, letter);
  if (c.selection != 0) {
    GiveUpFocus(c);
  } else if (c.list.noSelectionFrame) {
    EraseNoSelectionFrame(c);
  }
  c.action = list_action::Done;
  return Outcome::Return;
}

Outcome Key(Call& c, int16_t code) {
  const bool hasHotKeys = c.list.hotKeyCount != 0;
  int16_t& sel = c.selection;
  switch (code) {
    case key_code::Up:
      if (sel - 1 >= 1) --sel;
      return Outcome::Continue;
    case key_code::Down:
      sel = W(sel + 1);
      return Outcome::Continue;
    case key_code::PgUp:
      sel = W(std::max(sel - c.rows + 1, 1));
      return Outcome::Continue;
    case key_code::PgDn:
      sel = W(sel + c.rows - 1);
      return Outcome::Continue;
    case key_code::End:
      sel = c.list.count;
      return Outcome::Continue;
    case key_code::Home:
      sel = 1;
      return Outcome::Continue;
    case key_code::Enter:
    case key_code::Escape:
      c.action = list_action::Done;
      return Outcome::Continue;
    case key_code::Tab:
    case key_code::ShiftTab:
      if (!hasHotKeys) return Outcome::Continue;
      if (sel == 0 && c.list.noSelectionFrame) {
        EraseNoSelectionFrame(c);
        RedrawThumb(c);
        c.action = list_action::Done;
      } else {
        GiveUpFocus(c);
      }
      return Outcome::Return;
    default:
      break;
  }
  if (code > key_code::Space && code <= 254) {
    FirstLetter(c, code);
  } else if (hasHotKeys && code <= key_code::AltFirst && code >= key_code::AltLast) {
    return HotKey(c, code);
  }
  return Outcome::Continue;
}

// The choice drawn where it now is, scrolling the rows when it left them.
void ShowSelection(Call& c) {
  ListBoxState& s = c.list;
  if (c.selection == 0) {
    if (!s.noSelectionFrame) {
      DrawFocusFrame(c.ctx, s.place.x1, s.place.y1, W(s.place.x2 - s.place.x1), W(c.CellHeight() - 1),
                     Background(HighlightColour(c.ctx)));
      s.noSelectionFrame = true;
    }
    return;
  }
  if (s.count == 0) return;
  c.selection = std::clamp<int16_t>(c.selection, 1, s.count);
  // A pass with no rows (the closing call of a list that saved nothing) shows nothing.
  if (c.selection == s.previousSelection || c.rows < 1) return;
  s.bar.Value = c.selection;
  bool scrolled = false;
  if (c.selection > s.lastVisible) {
    s.lastVisible = c.selection;
    scrolled = true;
  }
  // Above the rows shown: it becomes the top row. (The top row itself
  // needs no scrolling.)
  if (c.selection < c.FirstVisible()) {
    s.lastVisible = W(c.selection + c.rows - 1);
    scrolled = true;
  }
  const auto row = W(s.place.top + c.selection - c.FirstVisible());
  if (s.noSelectionFrame) {
    // The frame of "nothing chosen" sits on the top row.
    s.noSelectionFrame = false;
    if (!scrolled && row != s.place.top)
      DrawListItem(c.ctx, s, c.items, c.width, W(c.FirstVisible()), s.place.top, ListColour(c.ctx));
  }
  if (row != s.previousRow && s.previousRow >= s.place.top && s.previousRow <= s.place.bottom) {
    DrawListItem(c.ctx, s, c.items, c.width, W(s.previousRow - s.place.top + c.FirstVisible()), s.previousRow,
                 ListColour(c.ctx));
  }
  if (scrolled) DrawListRows(c.ctx, s, c.items, c.width, c.rows, row);
  DrawChosenRow(c.ctx, s, c.items, c.width, c.selection, row, Foreground(HighlightColour(c.ctx)));
  s.previousSelection = c.selection;
  s.previousRow = row;
}

void Pass(Call& c) {
  ListBoxState& s = c.list;
  c.key = ReadKey(c.ctx);
  int16_t x = 0, y = 0, buttons = 0;
  ReadPointer(c, x, y, buttons);
  if ((buttons & button::Right) != 0) c.key.assign(1, static_cast<char>(key_code::Escape));
  if (buttons == button::Left && Press(c, x, y) == Outcome::Return) return;
  if (buttons == 0 && s.pressArmed) Release(c);
  if (s.hasBar) Bar(c, x, y, buttons);
  if (Key(c, KeyCode(c.key)) == Outcome::Return) return;
  ShowSelection(c);
}

// Passes until the user is done, waiting for input between them. A press
// outside a list without hot keys only ends its own pass.
void RunModal(Call& c) {
  for (;;) {
    Pass(c);
    if (c.action != list_action::Modal) return;
    if (c.ctx.stopRequested) {
      // The window closed or the script ended: the list is cancelled.
      c.key.assign(1, static_cast<char>(key_code::Escape));
      c.action = list_action::Done;
      return;
    }
    if (c.key.empty()) WaitForEvent(c.ctx);
  }
}

}  // namespace

void ListBox(ControlsContext& ctx, std::span<const std::string> items, int16_t& selection, int16_t width,
             int16_t& rows, std::string& key, std::span<const int16_t> hotKeys, int16_t& action) {
  Call c{ctx, ctx.listBox, items, selection, width, rows, key, hotKeys, action};
  if (action < list_action::Poll) {
    Open(c);
    if (action == list_action::DrawOnly) return;
    if (action != list_action::Modal) action = list_action::Poll;
  } else if (action == list_action::Close && ctx.listBox.background.in != SavedIn::Nowhere) {
    RestoreArea(ctx, ctx.listBox.background);
    return;
  } else if (action == list_action::Recount) {
    Recount(c);
  }
  if (action == list_action::Modal) {
    RunModal(c);
  } else {
    Pass(c);
  }
}

void DrawFocusFrame(DeviceContext& ctx, int16_t x, int16_t y, int16_t w, int16_t h, int16_t colour) {
  HiddenPointer hidden(ctx);
  DrawStyledLine(ctx, W(x + 1), y, W(x + w - 1), y, colour, kDottedLine);
  DrawStyledLine(ctx, W(x + 1), W(y + h), W(x + w - 1), W(y + h), colour, kDottedLine);
  DrawStyledLine(ctx, x, W(y + 1), x, W(y + h - 1), colour, kDottedLine);
  DrawStyledLine(ctx, W(x + w), W(y + 1), W(x + w), W(y + h - 1), colour, kDottedLine);
}

}  // namespace dvx
