#include "editor/notes_field.h"

#include <algorithm>

#include "controls/controls_edit_cursor.h"
#include "controls/dvedits.h"
#include "device/draw.h"
#include "device/key_codes.h"
#include "device/keyboard.h"
#include "device/keys.h"
#include "device/mouse.h"
#include "device/text_screen.h"

namespace dvx {
namespace {

constexpr int16_t kStart = 1;
constexpr int16_t kFinish = 5;

int16_t Word(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// The window and wrap width of a field, in its colours.
NoteRec RecordFor(const FieldDef& f, int16_t colours, int16_t insert) {
  NoteRec rec;
  // Both ends count: rows 5 to 9 give 5 rows, columns 10 to 40 a width of 31 and a wrap width of
  // 30.
  rec.Rows = Word(f.Bottom - f.Row + 1);
  rec.Width = Word(f.RightCol - f.LeftCol + 1);
  rec.WrapWidth = Word(rec.Width - 1);
  rec.Colors = colours;
  rec.Reserved = 0;
  rec.FirstCol = rec.CurCol = rec.FirstLine = rec.CurLine = 1;
  rec.Presses = 0;
  rec.InsertFlag = insert;
  rec.Changed = 0;
  return rec;
}

// Lines count from 1; 0 means that no line up to lastLine holds text. The scan starts no higher
// than the array's capacity.
int16_t LastNonEmptyLine(const NoteLines& lines, int16_t lastLine) {
  int k = std::min<int>(lastLine, Capacity(lines));
  while (k >= 1 && lines[static_cast<size_t>(k)].empty()) --k;
  return static_cast<int16_t>(std::max(k, 0));
}

}  // namespace

void StartNotesField(EditorContext& ctx, const FormValues& values, const FieldDefs& fields,
                     const EditState& state) {
  const FieldDef& f = fields[static_cast<size_t>(state.CurField)];
  NotesFieldState& n = ctx.editor.controls.notes;
  // The record spells insert mode as -1 or 1, the form as -1 or 0; LeaveNotesField turns it back.
  n.rec = RecordFor(f, ctx.editor.fieldAttr, state.InsertMode != 0 ? -1 : 1);
  n.lines = NoteLinesFor(ctx, values(state.CurField, column::Text), n.rec.WrapWidth);
  LocateCursor(ctx, f.Row, f.LeftCol);
  n.action = kStart;
  n.key.clear();
}

void ReadNotesInput(EditorContext& ctx, EditState& state, std::string& key) {
  NotesFieldState& n = ctx.editor.controls.notes;
  // Taken before the editor acts on this key and replaces it: after A then B, the call that reads
  // B reports A.
  n.reported = KeyCode(n.key);
  NotesEditor(ctx, n.lines, n.key, n.action, n.rec);
  // The editor counts only presses outside its window: they leave the
  // field, so the key it read with one is for the field that comes next.
  if (n.rec.Presses != 0) {
    UnreadKey(ctx, n.key);
    n.key.clear();
  }
  state.MousePresses = n.rec.Presses;
  state.MouseRow = n.rec.ClickRow;
  state.MouseCol = n.rec.ClickCol;
  MouseState(ctx, state.MouseX, state.MouseY, state.MouseButtons);
  key = n.key;
}

ControlExit NotesExitKey(EditorContext& ctx, EditState& state) {
  NotesFieldState& n = ctx.editor.controls.notes;
  // This key has been read but not acted on, so CurLine is still the line it would move from.
  const int16_t read = KeyCode(n.key);
  ControlExit exit = ControlExit::Stay;
  switch (read) {
    case key_code::Tab:
    case key_code::ShiftTab:
    case key_code::CtrlEnd:
    case key_code::CtrlHome:
      exit = ControlExit::Leave;
      break;
    case key_code::Down:
      if (n.rec.CurLine >= Capacity(n.lines)) exit = ControlExit::Leave;
      break;
    case key_code::Up:
      if (n.rec.CurLine <= 1) exit = ControlExit::Leave;
      break;
    case key_code::F1:
      exit = ControlExit::Help;
      break;
    default:
      break;
  }
  if (exit == ControlExit::Leave) {
    n.key.clear();  // the key map moves the focus by it; the editor never sees it
  } else {
    state.KeyCode = n.reported;
  }
  return exit;
}

void LeaveNotesField(EditorContext& ctx, FormValues& values, EditState& state) {
  NotesFieldState& n = ctx.editor.controls.notes;
  n.action = kFinish;
  NotesEditor(ctx, n.lines, n.key, n.action, n.rec);
  n.key.clear();
  state.Changed = n.rec.Changed != 0 ? -1 : 0;
  if (state.Changed != 0) {
    const int16_t last = LastNonEmptyLine(n.lines, n.rec.LastLine);
    values(state.PrevField, column::Text) = NoteLinesText(n.lines, last, n.rec.WrapWidth);
    n.rec.LastLine = last;
  }
  if (state.CurField != state.PrevField) NoteLines().swap(n.lines);
  state.InsertMode = n.rec.InsertFlag == -1 ? -1 : 0;
}

void DrawNotesField(EditorContext& ctx, int field, const FormValues& values, const FieldDefs& fields) {
  const FieldDef& f = fields[static_cast<size_t>(field)];
  // The last pixel of the field's first cell: with cells 16 high, row 5 and column 10 give (79,
  // 79).
  const int16_t background = GetPixel(ctx, Word(8 * f.LeftCol - 1), Word(TextCellHeight(ctx) * f.Row - 1));
  // The editor's kept values belong to a notes field that may be active:
  // they come back as they were, the cursor the drawing took off aside.
  NotesState kept = ctx.notes;
  HideEditCursor(ctx, ctx.notes.cursor);
  kept.cursor = ctx.notes.cursor;
  NoteRec rec = RecordFor(f, Word(f.Attr + 256 * background), ctx.notes.insert == 0 ? 1 : ctx.notes.insert);
  NoteLines lines = NoteLinesFor(ctx, values(field, column::Text), rec.WrapWidth);
  LocateCursor(ctx, f.Row, f.LeftCol);
  std::string key;
  int16_t action = kStart;
  NotesEditor(ctx, lines, key, action, rec);
  ctx.notes = std::move(kept);
}

}  // namespace dvx
