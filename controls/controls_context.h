#pragma once
// The controls layer's part of the Context: the working state of each
// control. The device is a virtual base, shared with the forms side.
#include "../device/device_context.h"
#include "dvedits_state.h"
#include "listbox_state.h"
#include "scrollb_state.h"
#include "scrollin_state.h"

namespace dvx {

struct ControlsContext : virtual DeviceContext {
  ScrollInputState scrollInput;
  NotesState notes;
  ScrollBarState scrollBars;
  ListBoxState listBox;
};

}  // namespace dvx
