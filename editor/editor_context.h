#pragma once
// The editor layer's part of the Context: EditForm's working state between
// calls and the message window's.
#include "calc/calc_context.h"
#include "controls/controls_context.h"
#include "editor/editor_state.h"
#include "editor/message.h"

namespace dvx {

struct EditorContext : CalcContext, ControlsContext {
  EditorState editor;
  MessageState message;
};

}  // namespace dvx
