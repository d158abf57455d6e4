#pragma once
// A scroll-bar field (kind::HScrollBar, kind::VScrollBar) in EditForm: the bar gets a pass on
// every call while the field has the focus, and its value is the field's
// Attr. The bar is part of the form's picture; only its thumb is drawn.
#include <cstdint>
#include <string>

#include "editor_context.h"

namespace dvx {

// Field entry: the bar's record from the field, its colours read back from
// the picture, and the value it starts with remembered.
void StartScrollBarField(EditorContext& ctx, const FieldDefs& fields, EditState& state);

// One pass of the bar with this call's pointer, buttons and key (read into
// key); the value and the thumb go back into the field. A press outside the
// bar is handed on as MouseButtons 1000, to be hit-tested.
void ReadScrollBarInput(EditorContext& ctx, FieldDefs& fields, EditState& state, std::string& key);

// Tab and Shift-Tab give the focus back; F1 shows the help.
ControlExit ScrollBarExitKey(EditState& state);

// Whether the bar took the key, so the key map must not act on it too: its
// arrows, Home, End, PgUp and PgDn move the value whatever the mode.
bool ScrollBarTakesKey(int16_t code);

// The leaving work of PrevField: Changed when the value moved, the bar
// drawn without the focus, the field's text the value.
void LeaveScrollBarField(EditorContext& ctx, FormValues& values, FieldDefs& fields, EditState& state);

// Drawn without the focus: the thumb moved to where the value puts it.
void DrawScrollBarField(EditorContext& ctx, FieldDef& field);

}  // namespace dvx
