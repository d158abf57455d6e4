#include "editor/editform.h"

#include <algorithm>
#include <string>

#include "calc/dvxcalc.h"
#include "calc/print_fields.h"
#include "calc/stored_forms.h"
#include "calc/values.h"
#include "controls/controls_edit_cursor.h"
#include "device/backend.h"
#include "device/draw.h"
#include "device/key_codes.h"
#include "device/keyboard.h"
#include "device/keys.h"
#include "device/mouse.h"
#include "editor/buttons.h"
#include "editor/choice_list.h"
#include "editor/control_fields.h"
#include "editor/field_entry.h"
#include "editor/field_messages.h"
#include "editor/field_value.h"
#include "editor/navigation.h"

namespace dvx {
namespace {

// MouseButtons when a control reported a press outside itself.
constexpr int16_t kPressOutside = 1000;

// Everything one call works on.
struct Call {
  EditorContext& ctx;
  FormValues& values;
  FieldDefs& fields;
  EditState& state;
  int16_t& action;
  EditorState& ed;
  int16_t h;
  Navigation nav;
  std::string key;
  bool released = false;  // the mouse let go of a button in this call

  FieldDef& Field(int i) { return fields[static_cast<size_t>(i)]; }
  FieldDef& Current() { return Field(state.CurField); }
  std::string& Text() { return values(state.CurField, column::Text); }
  bool InPage(int i) const { return i > state.PageStart && i <= ed.lastField; }
};

int16_t Word(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

bool IsButtonClass(InputClass inputClass) {
  return inputClass == InputClass::Box || inputClass == InputClass::Button;
}

// The cursor.

void SetCursorHeight(Call& c) { SetCursorShape(c.ctx, c.ed.cursor, c.state.InsertMode != 0); }

void HideCursor(Call& c) { HideEditCursor(c.ctx, c.ed.cursor); }

void Blink(Call& c) {
  const int16_t x = Word((c.ed.startCol + c.state.CursorPos - 2) * 8);
  BlinkStep(c.ctx, c.ed.cursor, x, Word(c.h * c.Current().Row), c.ed.cursorColour);
}

// Start and entry.

void Initialise(Call& c) {
  EditState& s = c.state;
  c.ed.mouseCaptured = false;
  c.ed.messageText.clear();
  c.ed.buttons.face.image.clear();
  c.ed.choice.items.clear();
  s.FormChanged = 0;
  c.ctx.notes.insert = s.InsertMode != 0 ? -1 : 1;
  s.PrevField = 0;
  if (s.CurField <= s.PageStart) s.CurField = Word(s.PageStart + 1);
  PrepareRecord(c.values, c.fields);
  const int upper = static_cast<int>(c.fields.size()) - 1;
  c.ed.lastField = std::clamp(s.PageStart + c.Field(s.PageStart).FieldCount(), int{s.PageStart}, upper);
  c.ed.pixelFields = false;
  const int last = std::min(LastFieldIndex(c.fields), upper);
  for (int i = 1; i <= last; ++i) {
    const FieldDef& f = c.Field(i);
    if (f.Kind != kind::PageHeader && IsPixelPlaced(f)) c.ed.pixelFields = true;
  }
  HideCursor(c);
  if (c.ed.lastField > s.PageStart) {
    int first = s.PageStart + 1, lastOfPage = c.ed.lastField;
    PrintFields(c.ctx, first, lastOfPage, c.values, c.fields);
  }
  c.ed.textRows = Word(c.ctx.settings[setting::TextRows]);
}

// Returns true when the pass over no-stop fields changed the page.
bool EnterField(Call& c) {
  EditState& s = c.state;
  EditorState& ed = c.ed;
  HideCursor(c);
  RemoveFocusFrame(c.ctx);
  if (!ed.mouseCaptured && (s.CurField > s.PrevField ? PassForward(c.nav) : PassBackward(c.nav))) return true;
  if (!c.InPage(s.CurField)) s.CurField = Word(s.PageStart + 1);
  const FieldDef& f = c.Current();
  const int16_t background = GetPixel(c.ctx, Word(f.LeftCol * 8 - 1), Word(c.h * f.Row - 1));
  ed.fieldAttr = static_cast<int16_t>(background * 256 + f.Attr);
  ed.cursorColour = CursorColourOp(ed.fieldAttr);
  EnterButtonField(c.ctx, c.fields, s.CurField, ed.mouseCaptured);
  s.ListOpen = 0;
  ed.mode = EditMode::Plain;
  s.PrevField = s.CurField;
  s.Changed = 0;
  ed.startCol = f.LeftCol;
  s.MouseButtons = 0;
  ed.savedValue = c.Text();
  s.CursorPos = 1;
  ed.savedCursor = 1;
  ed.firstKeyClears = true;
  ed.dateTyping = {};
  ed.displayKind = ResolvedKind(f);
  ed.inputClass = InputClassOf(ed.displayKind);
  ed.editMask = EditMaskOf(ed.displayKind);
  // The saved position follows, so that Left or Backspace from the phone's
  // first digit counts as a move and passes the "(" instead of resting on it.
  if (ed.displayKind == kind::Phone) s.CursorPos = ed.savedCursor = 2;
  if (f.Kind == kind::Notes || ed.displayKind == kind::ScrollText || ed.displayKind == kind::HScrollBar ||
      ed.displayKind == kind::VScrollBar)
    ed.mode = StartControl(c.ctx, c.values, c.fields, s);
  if (ed.displayKind == kind::Choice && c.ctx.settings[setting::FieldColouredLists] != 0) {
    c.ctx.settings[setting::ListColours] = ed.fieldAttr;
    c.ctx.settings[setting::ListHighlight] = f.Attr * 256 + background;
  }
  // Only a page on which no field takes the focus rests on a no-stop field.
  if (f.Skip != 0) ed.inputClass = InputClass::None;
  return false;
}

// Input.

void RemoveMessage(Call& c) {
  EditorState& ed = c.ed;
  if (ed.messageText.empty()) return;
  ShowMessage(c.ctx, c.ctx.message, "", ed.messageRow);
  ed.messageText.clear();
}

// keyKnown: the call's key is already in c.key.
void ReadInput(Call& c, bool keyKnown) {
  EditState& s = c.state;
  if (s.ListOpen != 0) {
    // A message shown when the list opened goes first.
    if (c.ed.messageText.empty()) {
      RunChoiceList(c.ctx, c.Current(), s, c.key);
    } else {
      RemoveMessage(c);
    }
    return;
  }
  // A control draws the key it reads at once; a message over the field goes
  // first, or putting back what it covered would hide what the key drew.
  if (c.ed.mode != EditMode::Plain && KeyPeek(c.ctx) != 0) RemoveMessage(c);
  if (ReadControlInput(c.ctx, c.fields, s, c.key) || c.ed.mode != EditMode::Plain) return;
  if (!IsPixelPlaced(c.Current())) Blink(c);
  if (!keyKnown) c.key = ReadKey(c.ctx);
  // A button the mouse holds is pressed as Enter presses it.
  // Not while a key is held: that key keeps the press from being
  // dispatched, and an Enter made every call would never let the host rest.
  if (c.ed.mouseCaptured && IsButtonClass(InputClassOf(c.ed.displayKind)) && !c.ed.buttons.drawnPressed &&
      KeyIsDown(c.ctx) == 0)
    c.key = "\r";
  int16_t status = 0, x = 0, y = 0;
  MousePressInfo(c.ctx, button::Left, status, s.MousePresses, x, y);
  MouseState(c.ctx, s.MouseX, s.MouseY, s.MouseButtons);
  // A click let go before this call saw it (a tap, a quick click) counts
  // as a press where it happened; the next call sees the release.
  if (s.MousePresses != 0 && (s.MouseButtons & button::Left) == 0) {
    s.MouseX = x;
    s.MouseY = y;
    s.MouseButtons = static_cast<int16_t>(s.MouseButtons | button::Left);
  }
  if (s.MousePresses != 0) {
    s.MouseRow = Word(s.MouseY / c.h + 1);
    s.MouseCol = Word(s.MouseX / 8 + 1);
  }
}

// Returns true when the call ends here (a plain check box let go).
bool PixelFieldMouse(Call& c) {
  EditState& s = c.state;
  if (!c.ed.mouseCaptured && (s.MouseButtons == button::Left || s.MouseButtons == kPressOutside)) {
    const int hit = PixelFieldAt(c.nav, s.MouseX, s.MouseY);
    if (hit != 0 && c.Field(hit).Skip == 0) {
      s.CurField = Word(hit);
      c.ed.mouseCaptured = true;
    }
  } else if (c.ed.mouseCaptured && s.MouseButtons == 0) {
    const bool button = IsButtonClass(InputClassOf(c.ed.displayKind));
    // A click let go before its press was drawn: the press comes first,
    // the release in the next call.
    if (button && !c.ed.buttons.drawnPressed && c.key == "\r") return false;
    c.ed.mouseCaptured = false;
    if (button) {
      c.released = true;
      return ReleaseByMouse(c.ctx, c.fields, s, c.key);
    }
  }
  return false;
}

void TextFieldMouse(Call& c) {
  EditState& s = c.state;
  c.ed.clickPending = false;
  HideCursor(c);
  const int hit = TextFieldAt(c.nav, s.MouseRow, s.MouseCol);
  if (hit == s.CurField) {
    const int16_t k = c.Current().Kind;
    if (k == kind::Choice) {
      c.key = "\r";
    } else if (k == kind::TwoState) {
      c.key = " ";
    } else if (k != kind::ScrollText && k != kind::Notes) {
      s.CursorPos = Word(s.MouseCol - c.ed.startCol + 1);
    }
    c.ed.firstKeyClears = false;
  } else if (hit != 0) {
    c.ed.mode = EditMode::Plain;
    s.CurField = Word(hit);
  } else {
    c.ed.leaveRequested = true;
    s.CurField = s.PrevField;
  }
}

// Editing the text.

void Redraw(Call& c, int from) {
  const std::string& text = c.Text();
  if (from < 1 || static_cast<size_t>(from) > text.size()) return;
  MouseHide(c.ctx);
  DrawText(c.ctx, c.Current().Row, Word(c.ed.startCol + from - 1),
           std::string_view(text).substr(static_cast<size_t>(from - 1)), c.ed.fieldAttr);
  MouseShow(c.ctx);
  c.state.Changed = -1;
}

bool IsNumberKind(int16_t k) { return k >= kind::Integer && k <= kind::Currency; }
bool IsDateKind(int16_t k) { return k == kind::Date || k == kind::EuroDate; }

// The century digits are positions 7 and 8 of a date, the year's last two 9 and 10.
void NoteDateTyping(EditorState& ed, int cursorPos) {
  if (!IsDateKind(ed.displayKind)) return;
  if (cursorPos == 7 || cursorPos == 8) ed.dateTyping.century = true;
  if (cursorPos == 9 || cursorPos == 10) ed.dateTyping.year = true;
}

// Returns true when the key is refused: the call ends with it in KeyCode.
bool TypeKey(Call& c) {
  EditState& s = c.state;
  EditorState& ed = c.ed;
  const FieldDef& f = c.Current();
  std::string& text = c.Text();
  const auto key = static_cast<uint8_t>(s.KeyCode);
  const int typed = TypedCharacter(ed.inputClass, key, text, s.CursorPos, TwoChoiceCharacters(f));
  if (typed < 0) return true;
  if (ed.firstKeyClears && IsNumberKind(ed.displayKind)) {
    text.assign(text.size(), ' ');
    s.CursorPos = 1;
  }
  PutCharacter(text, ed.editMask, s.CursorPos, s.InsertMode != 0, static_cast<char>(typed));
  NoteDateTyping(ed, s.CursorPos);
  Redraw(c, 1);
  if (ed.inputClass == InputClass::TwoChoice) {
    CalcFields(c.ctx, s.PageStart, s.CurField, c.values, c.fields);
    if (key == ' ') --s.CursorPos;
  }
  if (ed.displayKind != kind::Choice) ++s.CursorPos;
  return false;
}

void Backspace(Call& c) {
  EditState& s = c.state;
  --s.CursorPos;
  std::string& text = c.Text();
  if (s.CursorPos < 1 || static_cast<size_t>(s.CursorPos) > text.size() ||
      IsLiteral(c.ed.editMask, s.CursorPos))
    return;
  if (s.InsertMode != 0) {
    DeleteCharacter(text, c.ed.editMask, s.CursorPos);
  } else {
    text[static_cast<size_t>(s.CursorPos - 1)] = ' ';
  }
  Redraw(c, s.CursorPos);
}

void Delete(Call& c) {
  DeleteCharacter(c.Text(), c.ed.editMask, c.state.CursorPos);
  Redraw(c, c.state.CursorPos);
}

// The message window over the current field; it goes as its help goes.
void ShowFieldMessage(Call& c, std::string_view text, size_t helpLength) {
  EditorState& ed = c.ed;
  ed.messageText = text;
  ed.messageRow = MessageRow(c.Current(), helpLength, c.ctx.settings[setting::ScreenHeight], ed.textRows);
  ShowMessage(c.ctx, c.ctx.message, ed.messageText, ed.messageRow);
}

void Help(Call& c) {
  if (!c.ed.messageText.empty()) return;
  const std::string& help = c.values(c.state.CurField, column::Help);
  ShowFieldMessage(c, help.empty() ? kNoHelp : help, help.size());
}

// The key map of plain mode. Returns true when the call ends here.
bool Dispatch(Call& c) {
  EditState& s = c.state;
  EditorState& ed = c.ed;
  const int16_t code = s.KeyCode;
  const bool text = IsTextClass(ed.inputClass);
  if (code == key_code::Backspace) {
    if (text) Backspace(c);
    return false;
  }
  if (code >= key_code::FirstPrintable && code <= key_code::LastPrintable) {
    if (ed.inputClass == InputClass::List) return OpenChoiceList(c.ctx, c.Current(), s, c.Text(), c.key);
    if (IsButtonClass(ed.inputClass)) return PressByOwnKey(c.ctx, c.Field(s.PrevField), s, c.released);
    return !text || TypeKey(c);
  }
  switch (code) {
    case key_code::Left:
      --s.CursorPos;
      break;
    case key_code::Right:
      ++s.CursorPos;
      break;
    case key_code::Home:
      s.CursorPos = Word(FirstEditable(ed.editMask));
      break;
    case key_code::End:
      s.CursorPos = Word(EndPosition(c.Text()));
      break;
    case key_code::Ins:
      s.InsertMode = static_cast<int16_t>(~s.InsertMode);
      SetCursorHeight(c);
      break;
    case key_code::Del:
      if (text) Delete(c);
      break;
    case key_code::Up:
      MoveUp(c.nav);
      break;
    case key_code::Down:
      MoveDown(c.nav);
      break;
    case key_code::Enter:
      if (ed.inputClass == InputClass::List) {
        OpenChoiceList(c.ctx, c.Current(), s, c.Text(), c.key);
      } else if (IsButtonClass(ed.inputClass)) {
        PressByEnter(c.ctx, c.values, c.fields, s, s.PrevField, ed.mouseCaptured);
      } else {
        ++s.CurField;
      }
      break;
    case key_code::Tab:
      ++s.CurField;
      break;
    case key_code::ShiftTab:
      --s.CurField;
      break;
    case key_code::CtrlHome:
      s.CurField = Word(s.PageStart + 1);
      break;
    case key_code::CtrlEnd:
      s.CurField = Word(ed.lastField);
      break;
    case key_code::PgUp:
      s.CurField = s.PageStart;
      break;
    case key_code::PgDn:
      s.CurField = Word(ed.lastField + 1);
      break;
    case key_code::F1:
      Help(c);
      break;
    default:
      // A button's own function key presses it; any other key is only
      // reported to the caller.
      return IsButtonClass(ed.inputClass) && PressByOwnKey(c.ctx, c.Field(s.PrevField), s, c.released);
  }
  return false;
}

// The exit keys of the active control: turning it off and asking for the
// leave lets the key map move the focus by the key in this same call.
void ControlKeys(Call& c) {
  if (!c.key.empty()) RemoveMessage(c);
  switch (ControlExitKey(c.ctx, c.fields, c.state)) {
    case ControlExit::Help:
      Help(c);
      break;
    case ControlExit::Leave:
      c.ed.mode = EditMode::Plain;
      c.ed.leaveRequested = true;
      break;
    case ControlExit::Stay:
      break;
  }
}

// A cursor moved past either end of the text goes to the neighbouring field;
// one that landed on a literal goes on past it.
void NormaliseCursor(Call& c) {
  EditState& s = c.state;
  EditorState& ed = c.ed;
  if (s.CursorPos == ed.savedCursor) return;
  HideCursor(c);
  const bool right = s.CursorPos > ed.savedCursor;
  while (s.CurField == s.PrevField) {
    const int length = static_cast<int>(c.Text().size());
    if (s.CursorPos > length) {
      ++s.CurField;
      s.CursorPos = 1;
    } else if (s.CursorPos < 1) {
      --s.CurField;
      s.CursorPos = 1;
    } else if (IsLiteral(ed.editMask, s.CursorPos)) {
      s.CursorPos = Word(
          PassLiterals(ed.editMask, ed.displayKind, s.CursorPos, right, length, !c.ctx.dates.typeCentury));
      continue;
    }
    break;
  }
  ed.savedCursor = s.CursorPos;
}

// The leaving work. Returns true when the value was refused: the focus
// stays and the call ends.
bool LeaveField(Call& c) {
  EditState& s = c.state;
  EditorState& ed = c.ed;
  RemoveMessage(c);
  // A press outside every field keeps the focus, and the rectangle.
  if (!ed.leaveRequested) EraseCheckBoxRectangle(c.ctx, c.fields);
  if (LeaveControl(c.ctx, c.values, c.fields, s)) SetCursorHeight(c);
  if (s.Changed == 0) return false;
  s.FormChanged = -1;
  const int left = s.PrevField;
  if (IsDateKind(ed.displayKind))
    CompleteCentury(c.values(left, column::Text), c.ctx.dates, ed.dateTyping,
                    ThisYear(c.ctx.evaluator.today));
  const int16_t result = StoreFieldValue(left, c.values, c.fields);
  if (result != store_result::Stored) {
    std::swap(c.values(left, column::Text), ed.savedValue);
    ed.dateTyping = {};  // the text is the one it had on entry again
  }
  const FieldDef& f = c.Field(left);
  if (f.Kind != kind::Notes && f.Kind != kind::ScrollText) {
    HideCursor(c);
    int first = left, last = left;
    PrintFields(c.ctx, first, last, c.values, c.fields);
  }
  if (result == store_result::Stored) {
    CalcFields(c.ctx, s.PageStart, left, c.values, c.fields);
    return false;
  }
  ed.messageText = RefusalText(result, ed.savedValue, f);
  ed.messageRow =
      MessageRow(f, c.values(left, column::Help).size(), c.ctx.settings[setting::ScreenHeight], ed.textRows);
  ShowMessage(c.ctx, c.ctx.message, ed.messageText, ed.messageRow);
  Beep(c.ctx);
  ed.startCol = f.LeftCol;
  s.CursorPos = 1;
  ed.firstKeyClears = true;
  s.CurField = s.PrevField;
  s.KeyCode = 0;
  return true;
}

}  // namespace

void EditForm(EditorContext& ctx, FormValues& values, FieldDefs& fields, EditState& state, int16_t& action) {
  if (action == -2) {
    RemoveFocusFrame(ctx);
    return;
  }
  if (action == -1) ForgetFocusMarks(ctx);
  if (fields.size() < 2 || state.PageStart < 0 || static_cast<size_t>(state.PageStart) >= fields.size())
    return;
  const auto h = static_cast<int16_t>(std::max<int32_t>(ctx.settings[setting::CharHeight], 1));
  Call c{ctx, values, fields, state, action, ctx.editor, h, Navigation{fields, state, ctx.editor, action, h},
         {}};
  EditorState& ed = ctx.editor;

  if (action < 2) Initialise(c);
  if (ed.lastField <= state.PageStart) return;  // a page without fields
  if (action < 3) {
    ClearPresses(ctx);
    state.PrevField = 0;
    action = 3;
    SetCursorHeight(c);
  }
  if (state.CurField != state.PrevField && EnterField(c)) return;
  ResumeControl(ctx, values, fields, state);
  ed.leaveRequested = false;
  // The end of a press by a key is looked for before the key is read, so
  // that a key typed meanwhile waits for the next call.
  if (ed.buttons.keyPress && !ed.buttons.pressPending && ed.pixelFields &&
      ReleaseByKey(ctx, fields, state, c.key))
    return;
  ReadInput(c, !c.key.empty());  // a release by PgUp or PgDn goes on to change page
  const int16_t beforeMouse = state.CurField;
  if (state.ListOpen == 0 && ed.pixelFields && PixelFieldMouse(c)) return;
  if ((state.MousePresses != 0 || ed.clickPending) && !ed.mouseCaptured) TextFieldMouse(c);
  // A key read in the call in which the mouse moved the focus belongs to the
  // field the mouse chose, which is entered only in the next call: it waits
  // for it there rather than being typed with the rules of the field left.
  if (state.CurField != beforeMouse && !c.key.empty()) {
    UnreadKey(ctx, c.key);
    c.key.clear();
  }
  state.KeyCode = KeyCode(c.key);
  // The keys of an open list are the list's: Enter and Escape close it.
  const bool listCall = state.ListOpen != 0;
  if (listCall && CloseChoiceList(ctx, state, c.Text())) {
    ed.inputClass = InputClass::Free;  // the next Enter moves on, typing edits the choice
    Redraw(c, 1);
  }
  if (ed.mode != EditMode::Plain) ControlKeys(c);
  const int16_t focus = state.CurField;
  bool dispatched = false;
  if (state.KeyCode != 0 && !listCall && ed.mode == EditMode::Plain && !ControlTakesKey(ctx, state.KeyCode) &&
      !(state.MouseButtons != 0 && KeyIsDown(ctx) != 0)) {
    HideCursor(c);
    if (Dispatch(c)) return;
    ed.firstKeyClears = false;
    dispatched = true;
  }
  NormaliseCursor(c);
  // A key that moves the focus while the mouse holds a field lets it go:
  // the release must not report the key of a field the user never pressed.
  if (dispatched && ed.mouseCaptured && state.CurField != focus) {
    CancelPress(ctx, fields);
    ed.mouseCaptured = false;
  }
  if ((state.CurField != state.PrevField || ed.leaveRequested) && LeaveField(c)) return;
  CheckPage(c.nav);
}

bool FinishEditing(EditorContext& ctx, FormValues& values, FieldDefs& fields, EditState& state) {
  if (fields.size() < 2 || state.CurField <= 0 || static_cast<size_t>(state.CurField) >= fields.size() ||
      state.CurField != state.PrevField)
    return true;
  int16_t action = 3;
  const auto h = static_cast<int16_t>(std::max<int32_t>(ctx.settings[setting::CharHeight], 1));
  Call c{ctx, values, fields, state, action, ctx.editor, h, Navigation{fields, state, ctx.editor, action, h},
         {}};
  return !LeaveField(c);
}

void ShowFormMessage(EditorContext& ctx, FormValues& values, FieldDefs& fields, EditState& state,
                     std::string_view text) {
  if (fields.size() < 2 || state.CurField <= 0 || static_cast<size_t>(state.CurField) >= fields.size())
    return;
  int16_t action = 3;
  const auto h = static_cast<int16_t>(std::max<int32_t>(ctx.settings[setting::CharHeight], 1));
  Call c{ctx, values, fields, state, action, ctx.editor, h, Navigation{fields, state, ctx.editor, action, h},
         {}};
  HideCursor(c);
  RemoveMessage(c);
  if (!text.empty()) ShowFieldMessage(c, text, 0);
}

}  // namespace dvx
