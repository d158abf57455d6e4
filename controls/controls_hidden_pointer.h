#pragma once
// Keeps the mouse pointer hidden while a control draws: the drawing
// services write video memory directly, under the pointer's image.
#include "../device/mouse.h"

namespace dvx {

class HiddenPointer {
 public:
  explicit HiddenPointer(DeviceContext& ctx) : ctx_(ctx) { MouseHide(ctx_); }
  ~HiddenPointer() { MouseShow(ctx_); }
  HiddenPointer(const HiddenPointer&) = delete;
  HiddenPointer& operator=(const HiddenPointer&) = delete;

 private:
  DeviceContext& ctx_;
};

}  // namespace dvx
