#pragma once
// The calc layer's part of the Context.
#include "forms/forms_context.h"

namespace dvx {

struct CalcContext : FormsContext {};

}  // namespace dvx
