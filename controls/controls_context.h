#pragma once
// The controls layer's part of the Context: the working state of each
// control. The device is a virtual base, shared with the forms side.
#include "controls/list_box_state.h"
#include "controls/notes_state.h"
#include "controls/scroll_bar_state.h"
#include "controls/scrollin_state.h"
#include "device/device_context.h"

namespace dvx {

struct ControlsContext : virtual DeviceContext {
  ScrollInputState scrollInput;
  NotesState notes;
  ScrollBarState scrollBars;
  ListBoxState listBox;
};

}  // namespace dvx
