#pragma once
// The forms layer's part of the Context.
#include "../device/device_context.h"
#include "fielddef.h"
#include "form_image.h"
#include "pcx.h"

namespace dvx {

// The device part is a virtual base: the controls extend it too, and the
// one Context holds it once.
struct FormsContext : virtual DeviceContext {
  ChoiceLists choiceLists;
  PcxReaderState pcxReader;
  FormImageState formImage;
};

}  // namespace dvx
