#include "editor/scroll_text_field.h"

#include <algorithm>

#include "controls/controls_edit_cursor.h"
#include "controls/scrollin.h"
#include "device/draw.h"
#include "device/key_codes.h"
#include "device/keyboard.h"
#include "device/mouse.h"
#include "device/text_screen.h"

namespace dvx {
namespace {

constexpr int16_t kDrawOnly = -1;
constexpr int16_t kOpen = 1;
constexpr int16_t kLeft = 4;  // the input's Action once it has left the field

int16_t Word(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

ScrollInputBox BoxFor(const FieldDef& f, int16_t filter, int16_t colours) {
  ScrollInputBox box;
  box.First = f.Bottom;
  box.Width = Word(f.RightCol - f.LeftCol + 1);
  box.MaxLen = f.DataLen;
  box.Filter = filter;
  box.Key = 1;
  box.EditColour = box.NormalColour = colours;
  return box;
}

// The window drawn where the field is, which also takes the input's cursor off.
void DrawBox(EditorContext& ctx, const FieldDef& f, std::string& text, ScrollInputBox& box) {
  LocateCursor(ctx, f.Row, f.LeftCol);
  box.Action = kDrawOnly;
  std::string key;
  ScrollInput(ctx, text, key, box);
}

}  // namespace

void StartScrollTextField(EditorContext& ctx, const FormValues& values, const FieldDefs& fields,
                          EditState& state) {
  const FieldDef& f = fields[static_cast<size_t>(state.CurField)];
  ScrollTextFieldState& t = ctx.editor.controls.scrollText;
  t.box = BoxFor(f, f.Decimals, ctx.editor.fieldAttr);
  t.box.Action = kOpen;
  t.box.Insert = state.InsertMode != 0 ? -1 : 0;
  t.box.Changed = 0;
  t.text = values(state.CurField, column::Text);
  state.MousePresses = 0;
  LocateCursor(ctx, f.Row, f.LeftCol);
  t.leftExits = 0;
}

void ReadScrollTextInput(EditorContext& ctx, const FieldDefs& fields, EditState& state, std::string& key) {
  const FieldDef& f = fields[static_cast<size_t>(state.CurField)];
  ScrollTextFieldState& t = ctx.editor.controls.scrollText;
  ScrollInput(ctx, t.text, key, t.box);
  // Presses inside the box are the input's own; they are counted off here
  // so that none is taken for a click once the field is left.
  int16_t status = 0, presses = 0, x = 0, y = 0;
  MousePressInfo(ctx, button::Left, status, presses, x, y);
  state.MousePresses = 0;
  const int16_t h = TextCellHeight(ctx);
  // The input follows the button that is down; a click let go before this
  // call saw it lands where it was pressed.
  const int16_t row = Word(y / h + 1), col = Word(x / 8 + 1);
  const bool quickClickOutside =
      presses != 0 && (row != f.Row || col < f.LeftCol || col > f.RightCol) && t.box.Key != kPressedOutside;
  if (quickClickOutside) {
    t.box.MouseX = x;
    t.box.MouseY = y;
  } else if (t.box.Key != kPressedOutside || presses == 0) {
    return;
  }
  // The press left the field: a key read with it is for the field that comes next.
  UnreadKey(ctx, key);
  key.clear();
  state.MouseButtons = kPressedOutside;
  state.MouseY = t.box.MouseY;
  state.MouseX = t.box.MouseX;
  state.MouseRow = Word(state.MouseY / h + 1);
  state.MouseCol = Word(state.MouseX / 8 + 1);
  ctx.editor.clickPending = true;
  state.MousePresses = presses;
  state.MouseX = x;
  state.MouseY = y;
}

ControlExit ScrollTextExitKey(EditorContext& ctx, const FieldDefs& fields, EditState& state) {
  ScrollTextFieldState& t = ctx.editor.controls.scrollText;
  const FieldDef& f = fields[static_cast<size_t>(state.CurField)];
  switch (state.KeyCode) {
    case key_code::Down:
    case key_code::Up:
    case key_code::Tab:
    case key_code::CtrlEnd:
    case key_code::ShiftTab:
    case key_code::CtrlHome:
    case key_code::Enter:
      return ControlExit::Leave;
    case key_code::Right:
      if (t.box.CursorCol == f.RightCol && t.box.First == f.DataLen + f.LeftCol - f.RightCol) {
        state.CursorPos = f.DataLen;  // the Right the key map sees steps past the end
        return ControlExit::Leave;
      }
      break;
    case key_code::Left:
      if (t.box.CursorCol == f.LeftCol && t.box.First == 1 && ++t.leftExits >= 2) return ControlExit::Leave;
      break;
    case key_code::F1:
      return ControlExit::Help;
    default:
      break;
  }
  // PgUp, PgDn and Escape end the input too: the key map then acts on them.
  return t.box.Action == kLeft ? ControlExit::Leave : ControlExit::Stay;
}

void LeaveScrollTextField(EditorContext& ctx, FormValues& values, FieldDefs& fields, EditState& state) {
  ScrollTextFieldState& t = ctx.editor.controls.scrollText;
  FieldDef& f = fields[static_cast<size_t>(state.PrevField)];
  if (t.box.Action != kLeft) DrawBox(ctx, f, t.text, t.box);
  state.Changed = t.box.Changed != 0 ? -1 : 0;
  if (state.Changed != 0) values(state.PrevField, column::Text) = t.text;
  if (state.CurField != state.PrevField) std::string().swap(t.text);
  f.Bottom = t.box.First;
  state.InsertMode = t.box.Insert != 0 ? -1 : 0;
}

void DrawScrollTextField(EditorContext& ctx, int field, const FormValues& values, const FieldDefs& fields) {
  const FieldDef& f = fields[static_cast<size_t>(field)];
  const int16_t background = GetPixel(ctx, Word(8 * f.LeftCol - 1), Word(TextCellHeight(ctx) * f.Row - 1));
  ScrollInputBox box = BoxFor(f, 0, Word(f.Attr + 256 * background));
  // A copy: the values are the host's, and the input pads the text it draws.
  std::string text = values(field, column::Text);
  DrawBox(ctx, f, text, box);
}

}  // namespace dvx
