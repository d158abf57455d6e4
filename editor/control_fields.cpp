/*
 * Routes field entry, input, exit keys, leaving and painting to the notes, scrolling-text or
 * scroll-bar code, and finds the choice column that names a field. The editor's mode ties the
 * calls together: StartControl returns it, input and exit keys are mostly routed by it, and
 * LeaveControl sets it back to Plain. Painting and leaving go by the field's own Kind instead, so
 * they work whatever the mode.
 */
#include "editor/control_fields.h"

#include <charconv>

#include "editor/notes_field.h"
#include "editor/scroll_bar_field.h"
#include "editor/scroll_text_field.h"

namespace dvx {
namespace {

bool IsScrollBarKind(int16_t k) { return k == kind::HScrollBar || k == kind::VScrollBar; }

}  // namespace

EditMode StartControl(EditorContext& ctx, FormValues& values, FieldDefs& fields, EditState& state) {
  const FieldDef& f = fields[static_cast<size_t>(state.CurField)];
  if (f.Kind == kind::Notes) {
    StartNotesField(ctx, values, fields, state);
    return EditMode::Notes;
  }
  // EnterField sets displayKind from the resolved kind before it calls here, so this test relies
  // on that order.
  if (ctx.editor.displayKind == kind::ScrollText) {
    StartScrollTextField(ctx, values, fields, state);
    return EditMode::Scrolling;
  }
  if (IsScrollBarKind(ctx.editor.displayKind)) {
    StartScrollBarField(ctx, fields, state);
    return EditMode::ScrollBar;
  }
  return EditMode::Plain;
}

void ResumeControl(EditorContext& ctx, FormValues& values, FieldDefs& fields, EditState& state) {
  EditorState& ed = ctx.editor;
  // Equal CurField and PrevField mean the field has been entered already; a field just moved to
  // gets its control from EnterField. Scroll bars need no restart, since their input is read in
  // Plain mode too.
  if (ed.mode != EditMode::Plain || state.CurField != state.PrevField) return;
  if (fields[static_cast<size_t>(state.CurField)].Kind == kind::Notes || ed.displayKind == kind::ScrollText)
    ed.mode = StartControl(ctx, values, fields, state);
}

bool ReadControlInput(EditorContext& ctx, FieldDefs& fields, EditState& state, std::string& key) {
  // Tested before the mode: a bar whose mode has dropped to Plain must still get its keys.
  if (IsScrollBarKind(fields[static_cast<size_t>(state.CurField)].Kind)) {
    ReadScrollBarInput(ctx, fields, state, key);
  } else if (ctx.editor.mode == EditMode::Notes) {
    ReadNotesInput(ctx, state, key);
  } else if (ctx.editor.mode == EditMode::Scrolling) {
    ReadScrollTextInput(ctx, fields, state, key);
  } else {
    return false;
  }
  return true;
}

ControlExit ControlExitKey(EditorContext& ctx, const FieldDefs& fields, EditState& state) {
  switch (ctx.editor.mode) {
    case EditMode::Notes:
      return NotesExitKey(ctx, state);
    case EditMode::Scrolling:
      return ScrollTextExitKey(ctx, fields, state);
    case EditMode::ScrollBar:
      return ScrollBarExitKey(state);
    case EditMode::Plain:
      break;
  }
  return ControlExit::Stay;
}

bool ControlTakesKey(const EditorContext& ctx, int16_t code) {
  return IsScrollBarKind(ctx.editor.displayKind) && ScrollBarTakesKey(code);
}

bool LeaveControl(EditorContext& ctx, FormValues& values, FieldDefs& fields, EditState& state) {
  // CurField may already name the field the focus is going to, so the one being left is PrevField.
  const int16_t k = fields[static_cast<size_t>(state.PrevField)].Kind;
  if (k == kind::Notes) {
    LeaveNotesField(ctx, values, state);
  } else if (k == kind::ScrollText) {
    LeaveScrollTextField(ctx, values, fields, state);
  } else if (IsScrollBarKind(k)) {
    LeaveScrollBarField(ctx, values, fields, state);
  } else {
    return false;
  }
  ctx.editor.mode = EditMode::Plain;
  return true;
}

void PaintControlField(CalcContext& calc, int field, const FormValues& values, FieldDefs& fields) {
  // Installed by EditorContext alone, so the context is one.
  auto& ctx = static_cast<EditorContext&>(calc);
  FieldDef& f = fields[static_cast<size_t>(field)];
  if (f.Kind == kind::Notes) {
    DrawNotesField(ctx, field, values, fields);
  } else if (f.Kind == kind::ScrollText) {
    DrawScrollTextField(ctx, field, values, fields);
  } else if (IsScrollBarKind(f.Kind)) {
    DrawScrollBarField(ctx, f);
  }
}

int ChoiceColumnOf(const ChoiceLists& lists, int field) {
  for (int column = 0; column <= lists.Columns(); ++column) {
    const std::string& names = lists(0, column);
    size_t at = 0;
    while (at < names.size()) {
      while (at < names.size() && names[at] == ' ') ++at;
      int number = 0;
      // from_chars skips no blanks itself. For "25, 26" it reads 25 and stops at index 2, the
      // comma; the next round starts at 3, passes the blank and reads 26. The error check keeps an
      // entry without a number from matching field 0.
      auto [end, error] = std::from_chars(names.data() + at, names.data() + names.size(), number);
      if (error == std::errc() && number == field) return column;
      // After a failed parse, end is still where the parse began, so the search goes on to the
      // next comma and a bad entry is passed over.
      const size_t comma = names.find(',', static_cast<size_t>(end - names.data()));
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
  }
  return -1;
}

}  // namespace dvx
