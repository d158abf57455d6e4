#pragma once
// A scrolling-text field (kind::ScrollText) in EditForm: the scrolling one-line input
// has the keyboard and the mouse while the field has the focus, on a copy
// of the text that the field gets back when it is left.
#include <string>

#include "editor_context.h"

namespace dvx {

// Field entry: the input's record and buffer from the field.
void StartScrollTextField(EditorContext& ctx, const FormValues& values, const FieldDefs& fields,
                          EditState& state);

// One pass of the input, which returns the key it read in key. A press
// outside the box (also a click let go before the call saw it) is handed
// on as MouseButtons 1000 with the pointer's cell and the last press, to be
// hit-tested.
void ReadScrollTextInput(EditorContext& ctx, const FieldDefs& fields, EditState& state, std::string& key);

// The keys that give the focus back (Up, Down, Tab, Shift-Tab, Ctrl-Home,
// Ctrl-End, Enter; Right past the end of the text, a second Left at its
// start; whatever else made the input leave the field) and F1.
ControlExit ScrollTextExitKey(EditorContext& ctx, const FieldDefs& fields, EditState& state);

// The leaving work of PrevField: Changed, the text from the buffer, the
// window's first character kept in the field's Bottom, InsertMode taken back.
void LeaveScrollTextField(EditorContext& ctx, FormValues& values, FieldDefs& fields, EditState& state);

// Drawn without the focus: the part of the text the window shows.
void DrawScrollTextField(EditorContext& ctx, int field, const FormValues& values, const FieldDefs& fields);

}  // namespace dvx
