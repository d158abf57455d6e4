#pragma once
// The editor layer's part of the Context: EditForm's working state between
// calls and the message window's; it installs the drawing of the control
// fields into PrintFields.
#include "../calc/calc_context.h"
#include "../calc/century.h"
#include "../controls/controls_context.h"
#include "editor_state.h"
#include "message.h"

namespace dvx {

struct EditorContext : CalcContext, ControlsContext {
  EditorContext();

  EditorState editor;
  DateEntry dates;  // the host's setting for typed years
  MessageState message;
};

}  // namespace dvx
