#pragma once
// The one Context a host creates and hands, by reference, to every
// operation. It derives from each layer's part, so an operation of any layer
// accepts it; two contexts share nothing.
#include "../editor/editor_context.h"

namespace dvx {

struct Context : EditorContext {};

}  // namespace dvx
