#pragma once
// The forms layer's part of the Context.
#include "device/device_context.h"
#include "forms/fielddef.h"

namespace dvx {

struct FormsContext : DeviceContext {
  ChoiceLists choiceLists;
};

}  // namespace dvx
