#pragma once
// The forms layer's part of the Context.
#include "device/device_context.h"
#include "forms/fielddef.h"
#include "forms/form_image.h"
#include "forms/pcx.h"

namespace dvx {

struct FormsContext : DeviceContext {
  ChoiceLists choiceLists;
  PcxReaderState pcxReader;
  FormImageState formImage;
};

}  // namespace dvx
