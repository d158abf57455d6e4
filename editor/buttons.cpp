#include "editor/buttons.h"

#include "device/draw.h"
#include "device/key_codes.h"
#include "device/keyboard.h"
#include "device/mouse.h"
#include "device/saved_area.h"
#include "editor/push_button.h"

namespace dvx {
namespace {

int16_t W(int v) { return static_cast<int16_t>(v); }

// Byte columns of the screen, counted from 1.
int16_t ByteColumn(int16_t x) { return W(x / 8 + 1); }

// Field 0 means none, so it is refused whatever the size of the list.
bool Exists(const FieldDefs& fields, int i) { return i > 0 && static_cast<size_t>(i) < fields.size(); }

// The inside of a check box inverted, or back (XOR in its mark colour).
void InvertInside(EditorContext& ctx, const FieldDef& f) {
  HiddenPointer hidden(ctx);
  // One pixel in from each edge, which leaves the edge to the focus rectangle, so the two can be
  // drawn and erased in either order.
  FillBox(ctx, W(f.LeftCol + 1), W(f.Row + 1), W(f.RightCol - 1), W(f.Bottom - 1), W(f.LargeStep + rop::Xor));
}

// The check box's focus rectangle, drawn and erased alike (XOR).
void XorRectangle(EditorContext& ctx, const FieldDef& f) {
  HiddenPointer hidden(ctx);
  DrawBox(ctx, f.LeftCol, f.Row, f.RightCol, f.Bottom, W(f.Decimals + rop::Xor));
}

void Press(EditorContext& ctx, const FieldDef& f) {
  // Release has to pass the same rectangle and the same face, which carries the lifted image and
  // colours between the two calls.
  PressButton(ctx, W(f.LeftCol + 1), W(f.Row + 1), W(f.RightCol - 1), W(f.Bottom - 1),
              ctx.editor.buttons.face);
}

void Release(EditorContext& ctx, const FieldDef& f) {
  ReleaseButton(ctx, W(f.LeftCol + 1), W(f.Row + 1), W(f.RightCol - 1), W(f.Bottom - 1),
                ctx.editor.buttons.face);
}

// A press that drew the button pressed draws it back: a push button comes
// out, a plain check box loses its inversion (a toggle keeps its state).
void UndoPressDrawing(EditorContext& ctx, const FieldDef& f) {
  // MinValue 0 marks a plain check box. A toggle holds -1 or -2 there, and its inversion is the
  // lasting sign of its state.
  if (f.Kind == kind::Button) {
    Release(ctx, f);
  } else if (f.MinValue == 0) {
    InvertInside(ctx, f);
  }
}

// A key code as the key string a key read gives.
std::string KeyStringOf(int16_t code) {
  // A negative code becomes a zero byte and the code without its sign: -73 gives the bytes 0 and
  // 73. Code 0 gives an empty string.
  if (code > 0) return std::string(1, static_cast<char>(code));
  if (code < 0) return std::string{'\0', static_cast<char>(-code)};
  return {};
}

void SaveStrips(EditorContext& ctx, const FieldDef& f) {
  ButtonState& b = ctx.editor.buttons;
  const int16_t left = ByteColumn(f.LeftCol), right = ByteColumn(f.RightCol);
  const auto width = W(right - left + 1), side = W(f.Bottom - f.Row + 1 - 8);
  const ScreenArea areas[] = {{left, W(f.Row + 1), width, 3},
                              {left, W(f.Bottom - 3), width, 3},
                              {left, W(f.Row + 4), 2, side},
                              {W(right - 1), W(f.Row + 4), 2, side}};
  for (size_t i = 0; i < b.strips.size(); ++i) SaveArea(ctx, b.strips[i], areas[i], SavedIn::Memory);
}

void DrawButtonFrame(EditorContext& ctx, const FieldDef& f) {
  const int16_t x1 = f.LeftCol, y1 = f.Row, x2 = f.RightCol, y2 = f.Bottom;
  // The edge colours are sampled 2 pixels in from two opposite corners and repeated 3 pixels in,
  // so the frame suits whatever colours the button was drawn with.
  const int16_t highlight = GetPixel(ctx, W(x1 + 2), W(y1 + 2));
  const int16_t shadow = GetPixel(ctx, W(x2 - 2), W(y2 - 2));
  HiddenPointer hidden(ctx);
  DrawBox(ctx, W(x1 + 1), W(y1 + 1), W(x2 - 1), W(y2 - 1), 0);
  DrawLine(ctx, W(x1 + 3), W(y1 + 3), W(x2 - 3), W(y1 + 3), highlight);
  DrawLine(ctx, W(x1 + 3), W(y1 + 3), W(x1 + 3), W(y2 - 3), highlight);
  DrawLine(ctx, W(x1 + 3), W(y2 - 3), W(x2 - 3), W(y2 - 3), shadow);
  DrawLine(ctx, W(x2 - 3), W(y1 + 3), W(x2 - 3), W(y2 - 3), shadow);
}

}  // namespace

void EnterButtonField(EditorContext& ctx, const FieldDefs& fields, int field, bool mouseCaptured) {
  ButtonState& b = ctx.editor.buttons;
  // Entered without the last field being left (Action 2): its rectangle goes.
  if (b.checkBoxField != field) EraseCheckBoxRectangle(ctx, fields);
  const FieldDef& f = fields[static_cast<size_t>(field)];
  // Entering the same box twice must not XOR its rectangle away.
  if (f.Kind == kind::Box && b.checkBoxField != field) {
    XorRectangle(ctx, f);
    b.checkBoxField = field;
  } else if (f.Kind == kind::Button) {
    // Saved before the frame is drawn, or RemoveFocusFrame would put the frame itself back.
    SaveStrips(ctx, f);
    if (!mouseCaptured) DrawButtonFrame(ctx, f);
  }
}

void RemoveFocusFrame(EditorContext& ctx) {
  for (SavedArea& s : ctx.editor.buttons.strips) RestoreArea(ctx, s);
}

void EraseCheckBoxRectangle(EditorContext& ctx, const FieldDefs& fields) {
  ButtonState& b = ctx.editor.buttons;
  if (Exists(fields, b.checkBoxField)) XorRectangle(ctx, fields[static_cast<size_t>(b.checkBoxField)]);
  b.checkBoxField = 0;
}

void ForgetFocusMarks(EditorContext& ctx) {
  ButtonState& b = ctx.editor.buttons;
  b.checkBoxField = 0;
  for (SavedArea& s : b.strips) s = SavedArea{};
}

// Leaves the picture alone; CancelPress also undoes the drawing.
void ClearPresses(EditorContext& ctx) {
  ButtonState& b = ctx.editor.buttons;
  b.drawnPressed = false;
  b.keyPress = false;
  b.pressPending = false;
}

void PressByEnter(EditorContext& ctx, FormValues& values, FieldDefs& fields, EditState& state, int field,
                  bool mouseCaptured) {
  ButtonState& b = ctx.editor.buttons;
  FieldDef& f = fields[static_cast<size_t>(field)];
  if (!mouseCaptured) b.keyPress = true;
  b.pressPending = false;
  // Neither the Enter handed on by a mouse release nor one repeated while the button is down may
  // press again. The release flag is used up by this one call.
  const bool press = !b.mouseReleaseEnter && !b.drawnPressed;
  b.mouseReleaseEnter = false;
  if (f.Kind == kind::Box) {
    if (press) {
      if (f.MinValue != 0) {
        std::string& text = values(field, column::Text);
        // A text that is neither "X" nor " " (a box no value was given)
        // is what the picture shows: checked when its state is -2.
        const bool wasOn = text == "X" || (text != " " && f.MinValue == -2);
        // An empty text with MinValue -2 counts as on, so the press gives " " and -1.
        const bool on = !wasOn;
        text = on ? "X" : " ";
        f.MinValue = on ? -2 : -1;
        // The new state is stored into the record when the box is left.
        state.Changed = -1;
      }
      InvertInside(ctx, f);
      b.pressedButton = field;
      b.drawnPressed = true;
    }
    // A box takes the key code away only when Enter is its own key; a push button always does so.
    if (f.Attr == key_code::Enter) state.KeyCode = 0;
    return;
  }
  if (press) {
    b.drawnPressed = true;
    Press(ctx, f);
    b.pressedButton = field;
  }
  state.KeyCode = 0;
}

bool PressByOwnKey(EditorContext& ctx, const FieldDef& field, EditState& state, bool afterRelease) {
  const int16_t code = state.KeyCode, own = field.Attr;
  const bool printable = code >= key_code::FirstPrintable && code <= key_code::LastPrintable;
  // Own key 'B' (66) also accepts 'b' (98), but an own key 'b' does not accept 'B'.
  const bool lowerOfOwn = own >= 'A' && own <= 'Z' && code == own + ('a' - 'A');
  // Function key codes are negative and fall as the key number rises, so F2 is the upper bound and
  // F10 the lower.
  const bool functionKey = code <= key_code::F2 && code >= key_code::F10;
  if (!((printable && (code == own || lowerOfOwn)) || (functionKey && code == own))) return false;
  ButtonState& b = ctx.editor.buttons;
  state.KeyCode = 0;
  b.keyPress = true;
  // After a mouse release the button was pressed already: the next call
  // only reports its key code, and no Enter may press it again.
  b.pressPending = !afterRelease;
  if (!afterRelease) StuffKeys(ctx, "\r");
  return true;
}

bool ReleaseByMouse(EditorContext& ctx, FieldDefs& fields, EditState& state, std::string& key) {
  ButtonState& b = ctx.editor.buttons;
  const FieldDef& f = fields[static_cast<size_t>(state.CurField)];
  // Kept aside because the flag is cleared before the drawing is undone.
  const bool drawn = b.drawnPressed;
  b.drawnPressed = false;
  b.keyPress = false;
  state.KeyCode = f.Attr;
  if (drawn) UndoPressDrawing(ctx, f);
  // A plain check box ends here with its code in state.KeyCode and key untouched; toggles and push
  // buttons hand their key on as a key string.
  if (f.Kind == kind::Box && f.MinValue == 0) return true;
  // Keeps PressByEnter from pressing the button again when this Enter reaches it.
  if (f.Attr == key_code::Enter) b.mouseReleaseEnter = true;
  key = KeyStringOf(f.Attr);
  return false;
}

void CancelPress(EditorContext& ctx, const FieldDefs& fields) {
  ButtonState& b = ctx.editor.buttons;
  // pressedButton keeps its number after a press ends, so it counts only together with
  // drawnPressed.
  if (b.drawnPressed && Exists(fields, b.pressedButton))
    UndoPressDrawing(ctx, fields[static_cast<size_t>(b.pressedButton)]);
  b.drawnPressed = false;
  b.keyPress = false;
  b.pressPending = false;
}

bool ReleaseByKey(EditorContext& ctx, FieldDefs& fields, EditState& state, std::string& key) {
  ButtonState& b = ctx.editor.buttons;
  const bool held = KeyIsDown(ctx) != 0;
  const bool heldNow = KeyIsDown(ctx) != 0;
  // A held key keeps the press going while its button is the current field. With button 3 pressed
  // and field 4 current, a key down at both readings ends it.
  if (held && !(state.CurField != b.pressedButton && heldNow)) return false;
  const bool drawn = b.drawnPressed;
  b.drawnPressed = false;
  b.keyPress = false;
  state.KeyCode = 0;
  if (Exists(fields, b.pressedButton)) {
    const FieldDef& f = fields[static_cast<size_t>(b.pressedButton)];
    // The code comes from the button that was pressed, which need not be the current field.
    state.KeyCode = f.Attr;
    if (drawn) UndoPressDrawing(ctx, f);
  }
  // Only the paging keys are handed on as a key string; any other code stays in state.KeyCode and
  // the result is true.
  if (state.KeyCode != key_code::PgUp && state.KeyCode != key_code::PgDn) return true;
  key = KeyStringOf(state.KeyCode);
  return false;
}

}  // namespace dvx
