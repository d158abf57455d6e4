#pragma once
// listbox: a pop-up list of choices over the screen, one item a text
// row, the chosen item in the highlight colours with a dotted frame, and a
// vertical scroll bar on its right when there are more items than rows. The
// user moves the choice with the arrow and paging keys, the first letter of
// an item, a click on an item or the scroll bar; Enter or a double click
// accepts, Escape or the right button cancels. Given the form's hot keys it
// also gives up the focus on Tab, Shift+Tab, a press outside it and those
// Alt+letter keys, handing the key back.
//
// The caller calls ListBox again and again with an action word (list_action)
// until it comes back as Done; the list's working state between calls is
// ControlsContext::listBox. Colours and sizes come from DisplaySettings: 76
// the list's text colour word, 78 the highlight's (its foreground also the
// dotted frame), 88/87/89/98 the bar's light, face, dark and track, 100 its
// paging highlight, 71 the cell height, 85 the text rows, 72 the off-screen
// save area.
#include <cstdint>
#include <span>
#include <string>

#include "controls_context.h"

namespace dvx {

namespace list_action {
inline constexpr int16_t DrawOnly = -3;       // open and draw, nothing else
inline constexpr int16_t OpenOffscreen = -2;  // open, the screen under it saved in video memory
inline constexpr int16_t OpenMemory = -1;     // open, the screen under it saved in a memory buffer
inline constexpr int16_t Modal = 0;           // open and run until done
inline constexpr int16_t Open = 1;            // open without saving, then poll
inline constexpr int16_t Reopen = 2;          // open at the previous box, then poll
inline constexpr int16_t Poll = 3;            // one pass
inline constexpr int16_t Done = 4;            // given back: Enter, Escape, double click, focus given up
inline constexpr int16_t Close = 5;           // put back the screen under the list
inline constexpr int16_t Recount = 6;         // the items changed: count them again
}  // namespace list_action

// items: the choices, items[0] being choice 1. selection: the chosen item,
// 1-based, 0 for none yet. width: an item's width in characters. rows: the
// rows wanted; the rows in use come back. key: the key of the last pass
// (empty, one character, or character 0 and a scan code), Enter after a
// double click, Escape after the right button, the hot key's letter. hotKeys:
// the character codes of the form's hot keys, or none. action: list_action.
// An opening action puts the list's top-left cell at the print cursor
// (LocateCursor, device/text_screen.h), which the caller places first.
//
// An empty list (no items) draws its frame and chooses nothing. A background
// that cannot be saved where asked (the memory buffer needs ctx.freeMemory,
// the off-screen area holds a limited number of bytes) is saved in the other
// place; with neither the bell rings and the list opens without a save.
void ListBox(ControlsContext& ctx, std::span<const std::string> items, int16_t& selection, int16_t width,
             int16_t& rows, std::string& key, std::span<const int16_t> hotKeys, int16_t& action);

// The dotted frame around a row: four lines of pattern 5555h just inside the
// rectangle (x, y)-(x + w, y + h), corners left out.
void DrawFocusFrame(DeviceContext& ctx, int16_t x, int16_t y, int16_t w, int16_t h, int16_t colour);

}  // namespace dvx
