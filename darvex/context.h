#pragma once
// The one Context a host creates and hands, by reference, to every
// operation. It derives from each layer's part, so an operation of any layer
// accepts it; two contexts share nothing.
#include "calc/calc_context.h"
#include "controls/controls_context.h"

namespace dvx {

struct Context : CalcContext, ControlsContext {};

}  // namespace dvx
