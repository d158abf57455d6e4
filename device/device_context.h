#pragma once
// The device part of the one Context: the emulated PC and the settings table
// it reads. Every device operation takes it as its first argument; the
// layers above extend it (FormsContext, CalcContext, ...) and a host creates
// the complete dvx::Context.
#include <cstdint>
#include <memory>

#include "backend.h"
#include "clock.h"
#include "cursor.h"
#include "display.h"
#include "display_settings.h"
#include "files.h"
#include "keyboard.h"
#include "mouse.h"

namespace dvx {

inline constexpr int32_t kDefaultFreeMemory = 400 * 1024;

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
  // Bells rung so far, so tests and batch runs can see them.
  uint32_t beeps = 0;
  // Bytes free for saved screen areas and texts. Generous by default; a
  // test lowers it to reach the "not enough memory" paths.
  int32_t freeMemory = kDefaultFreeMemory;
};

}  // namespace dvx
