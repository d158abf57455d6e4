#pragma once
// The device part of the one Context: the emulated PC and the settings table
// it reads. Every device operation takes it as its first argument; the
// layers above extend it (FormsContext, CalcContext, ...) and a host creates
// the complete dvx::Context.
#include <memory>

#include "device/backend.h"
#include "device/clock.h"
#include "device/cursor.h"
#include "device/display.h"
#include "device/display_settings.h"
#include "device/files.h"
#include "device/keyboard.h"
#include "device/mouse.h"

namespace dvx {

struct DeviceContext {
  // One per host and never copied: it holds the whole emulated machine.
  DeviceContext() = default;
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  DisplaySettings settings;
  FileErrorState fileError;
  OpenFiles openFiles;
  Display display;
  Mouse mouse;
  Keyboard keyboard;
  Clock clock;
  CursorState cursor;
  // Never null: the do-nothing backend until a host connects a real one.
  std::shared_ptr<Backend> backend = std::make_shared<Backend>();
  // Set by the backend when the window was closed or the script ended.
  bool stopRequested = false;
};

}  // namespace dvx
