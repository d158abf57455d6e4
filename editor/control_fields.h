#pragma once
// The fields whose keys belong to a control or to the list and button
// rules: notes, scrolling text, scroll bars, choice lists, check boxes and
// push buttons. EditForm enters, leaves, skips and hit-tests them itself;
// what their controls do plugs in here.
#include <string>

#include "editor_context.h"

namespace dvx {

// Field entry of a notes, scrolling-text or scroll-bar field: hands the
// field to its control and returns the mode EditForm is in while the field
// has the focus.
EditMode StartControl(EditorContext& ctx, FormValues& values, FieldDefs& fields, EditState& state);

// A notes or scrolling-text field that kept the focus after its control
// gave it up (its leaving key found no field to go to, a press outside hit
// none) gets its control back, so the field never goes dead.
void ResumeControl(EditorContext& ctx, FormValues& values, FieldDefs& fields, EditState& state);

// Reads this call's input through the current field's control, which puts
// the key it read into key; false when EditForm reads it itself. A
// scroll-bar field's bar reads it in every mode.
bool ReadControlInput(EditorContext& ctx, FieldDefs& fields, EditState& state, std::string& key);

// The exit keys of the active control, on the KeyCode just made.
ControlExit ControlExitKey(EditorContext& ctx, const FieldDefs& fields, EditState& state);

// Whether the current field's control has acted on the key already, so the
// key map leaves it alone (a scroll-bar field in plain mode).
bool ControlTakesKey(const EditorContext& ctx, int16_t code);

// The leaving work of a control field, by PrevField's kind: Changed and the
// field's text from the control. False for a field of another kind.
bool LeaveControl(EditorContext& ctx, FormValues& values, FieldDefs& fields, EditState& state);

// PrintFields' drawing of notes, scrolling-text and scroll-bar fields
// (CalcContext::paintControlField); the context is an EditorContext.
void PaintControlField(CalcContext& ctx, int field, const FormValues& values, FieldDefs& fields);

// The column of ChoiceLists whose row 0 names `field` ("25, 26"), or -1.
int ChoiceColumnOf(const ChoiceLists& lists, int field);

}  // namespace dvx
