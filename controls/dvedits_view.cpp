/*
 * Draws the part of the text a NoteRec shows and moves that part after the cursor. FirstLine and
 * FirstCol name the text position at the window's top left cell, BoxRow and BoxCol that cell's
 * 1-based place on the screen. ScrollIntoView only changes the record and raises ctx.notes.redraw,
 * while the four Adjust functions change it and draw at once. They set the new origin before
 * calling ScrollRows or ScrollColumns, which work out from it what has come into view. VisiblePart
 * cuts and pads the text, and the edit cursor is hidden before drawing and not shown again here.
 */
#include "controls/dvedits_view.h"

#include <algorithm>

#include "device/draw.h"
#include "device/mouse.h"
#include "device/screen_copy.h"

namespace dvx {
namespace {

// Screen row (1-based) of line k.
int RowOf(const NoteRec& rec, int k) { return rec.BoxRow - rec.FirstLine + k; }

bool InWindow(const NoteRec& rec, int k) { return k >= rec.FirstLine && k < rec.FirstLine + rec.Rows; }

int16_t Background(const NoteRec& rec) { return static_cast<int16_t>((rec.Colors >> 8) & 0xFF); }

// Draws count columns of lines first.. at the window's column offset.
void DrawColumns(ControlsContext& ctx, const NoteLines& lines, const NoteRec& rec, int first, int count,
                 int offset, int textCol) {
  // One hide covers the whole run of rows. Each string is exactly Width - offset characters long,
  // so the drawing reaches the window's right edge for short lines too.
  MouseHide(ctx);
  for (int k = first; k < first + count; ++k) {
    DrawText(ctx, static_cast<int16_t>(RowOf(rec, k)), static_cast<int16_t>(rec.BoxCol + offset),
             VisiblePart(lines, k, textCol, static_cast<int>(rec.Width) - offset), rec.Colors);
  }
  MouseShow(ctx);
}

// The window's block as ScrollBlock and FillBox take it.
struct Block {
  // byteCol (from 0) and widthBytes count columns of 8 pixels; y and heightRows are in pixels, and
  // h is the height of one text row.
  int16_t byteCol, y, widthBytes, heightRows, h;
};

Block WindowBlock(const ControlsContext& ctx, const NoteRec& rec) {
  const int16_t h = TextCellHeight(ctx);
  return {static_cast<int16_t>(rec.BoxCol - 1), static_cast<int16_t>((rec.BoxRow - 1) * h), rec.Width,
          static_cast<int16_t>(rec.Rows * h), h};
}

// Moves the window's pixels vertically by rows text rows (up when
// negative), clears the rows uncovered and draws the lines now there.
void ScrollRows(ControlsContext& ctx, const NoteLines& lines, const NoteRec& rec, int rows) {
  // FirstLine has already moved when this runs. The cursor goes first, or it would be carried
  // along with the copied pixels.
  HideEditCursor(ctx, ctx.notes.cursor);
  const int n = std::abs(rows);
  // After a move by the window's height or more, no row shown before stays in view, so there is
  // nothing to copy.
  if (n >= rec.Rows) {
    DrawNoteWindow(ctx, lines, rec);
    return;
  }
  const Block b = WindowBlock(ctx, rec);
  MouseHide(ctx);
  ScrollBlock(ctx, b.byteCol, b.y, b.widthBytes, b.heightRows, 0, static_cast<int16_t>(rows * b.h));
  // With 5 rows, rows = -2 uncovers rows 3 and 4 (counted from 0), and rows = 2 uncovers rows 0
  // and 1.
  const int firstRow = rows < 0 ? rec.Rows - n : 0;  // window rows uncovered
  FillBox(ctx, static_cast<int16_t>(b.byteCol * 8), static_cast<int16_t>(b.y + firstRow * b.h),
          static_cast<int16_t>((b.byteCol + b.widthBytes) * 8 - 1),
          static_cast<int16_t>(b.y + (firstRow + n) * b.h - 1), Background(rec));
  MouseShow(ctx);
  DrawColumns(ctx, lines, rec, rec.FirstLine + firstRow, n, 0, rec.FirstCol);
}

// The same sideways by cols characters (left when negative).
void ScrollColumns(ControlsContext& ctx, const NoteLines& lines, const NoteRec& rec, int cols) {
  HideEditCursor(ctx, ctx.notes.cursor);
  const int n = std::abs(cols);
  if (n >= rec.Width) {
    DrawNoteWindow(ctx, lines, rec);
    return;
  }
  const Block b = WindowBlock(ctx, rec);
  MouseHide(ctx);
  // The distance goes in as character columns, whereas ScrollRows gives its distance in pixels.
  ScrollBlock(ctx, b.byteCol, b.y, b.widthBytes, b.heightRows, static_cast<int16_t>(cols), 0);
  // Width 40 and cols = -3 give offset 37: each row gets the 3 characters from FirstCol + 37 on.
  const int offset = cols < 0 ? rec.Width - n : 0;
  for (int k = rec.FirstLine; k < rec.FirstLine + rec.Rows; ++k) {
    DrawText(ctx, static_cast<int16_t>(RowOf(rec, k)), static_cast<int16_t>(rec.BoxCol + offset),
             VisiblePart(lines, k, rec.FirstCol + offset, n), rec.Colors);
  }
  MouseShow(ctx);
}

}  // namespace

std::string VisiblePart(const NoteLines& lines, int k, int col, int count) {
  std::string part;
  // A negative count would turn into a huge size in the resize below.
  if (count <= 0) return part;
  if (k >= 1 && k < static_cast<int>(lines.size()) && col >= 1) {
    const std::string& line = lines[static_cast<size_t>(k)];
    // substr throws when its start lies past the end, so a line too short to reach col is left to
    // the padding.
    if (static_cast<size_t>(col - 1) < line.size())
      part = line.substr(static_cast<size_t>(col - 1), static_cast<size_t>(count));
  }
  part.resize(static_cast<size_t>(count), ' ');
  return part;
}

void DrawNoteWindow(ControlsContext& ctx, const NoteLines& lines, const NoteRec& rec) {
  HideEditCursor(ctx, ctx.notes.cursor);
  DrawColumns(ctx, lines, rec, rec.FirstLine, rec.Rows, 0, rec.FirstCol);
}

void DrawNoteLine(ControlsContext& ctx, const NoteLines& lines, const NoteRec& rec, int k) {
  if (!InWindow(rec, k)) return;
  HideEditCursor(ctx, ctx.notes.cursor);
  DrawColumns(ctx, lines, rec, k, 1, 0, rec.FirstCol);
}

void DrawNoteLineFrom(ControlsContext& ctx, const NoteLines& lines, const NoteRec& rec, int k, int col) {
  // FirstCol 11, Width 40 and col 15 give offset 4 and 36 characters to draw; a col left of the
  // window draws the whole row.
  const int offset = std::max(col, static_cast<int>(rec.FirstCol)) - rec.FirstCol;
  if (!InWindow(rec, k) || offset >= rec.Width) return;
  HideEditCursor(ctx, ctx.notes.cursor);
  DrawColumns(ctx, lines, rec, k, 1, offset, rec.FirstCol + offset);
}

void ScrollIntoView(ControlsContext& ctx, NoteRec& rec) {
  const NoteRec before = rec;
  // FirstCol 1, Width 40 and CurCol 50 give FirstCol 11, which puts the cursor in the window's
  // last column.
  if (rec.CurCol >= rec.FirstCol + rec.Width) rec.FirstCol = static_cast<int16_t>(rec.CurCol - rec.Width + 1);
  if (rec.CurCol < rec.FirstCol) rec.FirstCol = static_cast<int16_t>(std::max(1, rec.CurCol - rec.Width));
  if (rec.CurLine >= rec.FirstLine + rec.Rows)
    rec.FirstLine = static_cast<int16_t>(rec.CurLine - rec.Rows + 1);
  if (rec.CurLine < rec.FirstLine) rec.FirstLine = rec.CurLine;
  if (rec.FirstCol != before.FirstCol || rec.FirstLine != before.FirstLine) ctx.notes.redraw = true;
}

void DownAdjust(ControlsContext& ctx, const NoteLines& lines, NoteRec& rec) {
  // The limit is the array's capacity, not LastLine, so the cursor may go below the last line of
  // text.
  rec.CurLine = static_cast<int16_t>(std::min(static_cast<int>(rec.CurLine), Capacity(lines)));
  // Rows by which the cursor lies below the window: FirstLine 1, Rows 5 and CurLine 6 give 1. The
  // text then moves up, hence -n below.
  const int n = rec.CurLine - (rec.FirstLine + rec.Rows - 1);
  if (n <= 0) return;
  rec.FirstLine = static_cast<int16_t>(rec.FirstLine + n);
  ScrollRows(ctx, lines, rec, -n);
}

void UpAdjust(ControlsContext& ctx, const NoteLines& lines, NoteRec& rec) {
  rec.CurLine = std::max<int16_t>(rec.CurLine, 1);
  const int n = rec.FirstLine - rec.CurLine;
  if (n <= 0) return;
  rec.FirstLine = static_cast<int16_t>(rec.FirstLine - n);
  ScrollRows(ctx, lines, rec, n);
}

void LeftAdjust(ControlsContext& ctx, const NoteLines& lines, NoteRec& rec) {
  rec.CurCol = std::max<int16_t>(rec.CurCol, 1);
  const int n = rec.FirstCol - rec.CurCol;
  if (n <= 0) return;
  rec.FirstCol = static_cast<int16_t>(rec.FirstCol - n);
  ScrollColumns(ctx, lines, rec, n);
}

void RightAdjust(ControlsContext& ctx, const NoteLines& lines, NoteRec& rec) {
  rec.CurCol = std::min<int16_t>(rec.CurCol, kMaxNoteLine - 1);
  // FirstCol 1, Width 40 and CurCol 41 give 1, the first column past the right edge.
  const int n = rec.CurCol - rec.FirstCol - rec.Width + 1;
  if (n <= 0) return;
  rec.FirstCol = static_cast<int16_t>(rec.FirstCol + n);
  ScrollColumns(ctx, lines, rec, -n);
}

int16_t CursorX(const NoteRec& rec) {
  return static_cast<int16_t>((rec.BoxCol - rec.FirstCol + rec.CurCol - 1) * 8);
}

int16_t CursorYBelow(const ControlsContext& ctx, const NoteRec& rec) {
  // The cursor's 1-based row times the cell height is already the top of the next row: row 5 at
  // height 16 gives 80.
  return static_cast<int16_t>((rec.BoxRow - rec.FirstLine + rec.CurLine) * TextCellHeight(ctx));
}

}  // namespace dvx
