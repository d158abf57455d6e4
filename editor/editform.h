#pragma once
// editform: EditForm, the form editing engine. A host calls it over and over;
// each call handles at most one event (a key, a mouse press or release, a
// blink of the cursor) and returns, never waiting. Between calls the host
// reads EditState (KeyCode, CurField, PrevField, Changed), may change values
// and redraw them with PrintFields, and waits with WaitForEvent after a call
// that found no input.
//
// Action: 1 or below starts the form (every field is prepared and the page
// drawn; -1 first forgets the screen the focus marks were saved from), -2
// only puts back what a push button's focus frame covers and returns, 2
// enters CurField again without drawing the page, 3 and above goes on.
// EditForm leaves it at 3, and sets it to 1 when it moves to another page.
#include <cstdint>
#include <string_view>

#include "../forms/fielddef.h"
#include "editor_context.h"

namespace dvx {

void EditForm(EditorContext& ctx, FormValues& values, FieldDefs& fields, EditState& state, int16_t& action);

// A host ending the form (Escape, the window closed, the script's end) calls
// this once, so that what was typed into the field with the focus is stored
// as if the focus had moved on. False when the value was refused: the field
// keeps its earlier value and the refusal is shown.
bool FinishEditing(EditorContext& ctx, FormValues& values, FieldDefs& fields, EditState& state);

// A host's message over the form (a file printed, a source that does not
// compile): shown in the message window as a field's help is, in place of
// any message shown, and gone when the field with the focus is left. An
// empty text only removes the message shown.
void ShowFormMessage(EditorContext& ctx, FormValues& values, FieldDefs& fields, EditState& state,
                     std::string_view text);

}  // namespace dvx
