#pragma once
// The notes editor's window on the screen: drawing lines, keeping the cursor
// in view, and the smooth arrow-key scrolls that move the pixels already
// shown (ScrollBlock) and draw only what comes into view.
#include <cstdint>
#include <string>

#include "controls_context.h"
#include "dvedits_record.h"

namespace dvx {

// count characters of line k from column col on, padded with blanks.
std::string VisiblePart(const NoteLines& lines, int k, int col, int count);

// The whole window, every row Width characters from FirstCol on.
void DrawNoteWindow(ControlsContext& ctx, const NoteLines& lines, const NoteRec& rec);
// Line k's visible part at its row, when it is in the window.
void DrawNoteLine(ControlsContext& ctx, const NoteLines& lines, const NoteRec& rec, int k);
// Line k's columns from col to the window's right edge.
void DrawNoteLineFrom(ControlsContext& ctx, const NoteLines& lines, const NoteRec& rec, int k, int col);

// The cursor brought into the window by moving it; requests a full redraw
// when it moved.
void ScrollIntoView(ControlsContext& ctx, NoteRec& rec);

// The arrow keys' scrolls: clamp the cursor, then move the window to it.
void DownAdjust(ControlsContext& ctx, const NoteLines& lines, NoteRec& rec);
void UpAdjust(ControlsContext& ctx, const NoteLines& lines, NoteRec& rec);
void LeftAdjust(ControlsContext& ctx, const NoteLines& lines, NoteRec& rec);
void RightAdjust(ControlsContext& ctx, const NoteLines& lines, NoteRec& rec);

// Pixel column and the row below the cell of the cursor, as BlinkStep takes them.
int16_t CursorX(const NoteRec& rec);
int16_t CursorYBelow(const ControlsContext& ctx, const NoteRec& rec);

}  // namespace dvx
