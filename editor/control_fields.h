#pragma once
// The fields whose keys belong to a control or to the list and button
// rules: notes (5), scrolling text (6), scroll bars (22, 23), choice lists
// (19), check boxes (20) and push buttons (21). EditForm enters, leaves,
// skips and hit-tests them itself; what their controls do plugs in here.
#include <string>

#include "editor/editor_context.h"

namespace dvx {

// Field entry of a notes, scrolling-text or scroll-bar field: hands the
// field to its control and returns the mode EditForm is in while the field
// has the focus. Until a control takes such a field it stays in plain mode
// with nothing to type into, so the keys that move the focus pass it.
EditMode StartControl(EditorContext& ctx, FormValues& values, FieldDefs& fields, EditState& state);

// The column of ChoiceLists whose row 0 names `field` ("25, 26"), or -1.
int ChoiceColumnOf(const ChoiceLists& lists, int field);

}  // namespace dvx
