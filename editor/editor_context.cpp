#include "editor/editor_context.h"

#include "editor/control_fields.h"

namespace dvx {

// PrintFields draws the control fields through the editor, which knows
// their controls.
EditorContext::EditorContext() { paintControlField = &PaintControlField; }

}  // namespace dvx
