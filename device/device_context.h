#pragma once
// The device part of the one Context: the emulated PC and the settings table
// it reads. Every device operation takes it as its first argument; the
// layers above extend it (FormsContext, CalcContext, ...) and a host creates
// the complete dvx::Context.
#include "device/display.h"
#include "device/display_settings.h"
#include "device/files.h"

namespace dvx {

struct DeviceContext {
  DisplaySettings settings;
  FileErrorState fileError;
  Display display;
};

}  // namespace dvx
