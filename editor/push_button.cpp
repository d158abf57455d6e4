#include "editor/push_button.h"

#include "device/draw.h"
#include "device/mouse.h"
#include "device/screen_copy.h"
#include "forms/image_buffer_size.h"

namespace dvx {
namespace {

// The face image is kept as a table of 16-bit words that may not reach 32000.
constexpr int32_t kLargestFaceWords = 32000;

int16_t W(int v) { return static_cast<int16_t>(v); }

}  // namespace

void PressButton(FormsContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, ButtonFace& face) {
  const int32_t words = ImageBufferSize(ctx, W(x1 + 3), W(y1 + 3), W(x2 - 3), W(y2 - 3)) / 2;
  // Equality refuses too: a face of 500 words needs at least 1002 bytes free.
  if (ctx.freeMemory / 2 <= words || words >= kLargestFaceWords) {
    face.image.clear();
    return;
  }
  HiddenPointer hidden(ctx);
  DrawBox(ctx, x1, y1, x2, y2, 0);
  // The colours and the face are read before the steps below paint over them.
  face.face = GetPixel(ctx, W(x1 + 4), W(y1 + 4));
  face.shadow = GetPixel(ctx, W(x2 - 1), W(y2 - 2));
  face.highlight = GetPixel(ctx, W(x1 + 1), W(y1 + 2));
  CaptureImage(ctx, W(x1 + 3), W(y1 + 3), W(x2 - 3), W(y2 - 3), face.image);
  PutImage(ctx, W(x1 + 5), W(y1 + 5), face.image);
  // Covers the strips the shifted image leaves bare, offsets 1 to 4. The shadow lines must follow,
  // or this fill would hide them.
  FillBox(ctx, W(x1 + 1), W(y1 + 1), W(x2 - 1), W(y1 + 4), face.face);
  FillBox(ctx, W(x1 + 1), W(y1 + 1), W(x1 + 4), W(y2 - 1), face.face);
  DrawLine(ctx, W(x1 + 1), W(y1 + 1), W(x2 - 1), W(y1 + 1), face.shadow);
  DrawLine(ctx, W(x1 + 1), W(y1 + 1), W(x1 + 1), W(y2 - 1), face.shadow);
}

int16_t ReleaseButton(FormsContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                      const ButtonFace& face) {
  if (face.image.empty()) return 0;
  HiddenPointer hidden(ctx);
  PutImage(ctx, W(x1 + 3), W(y1 + 3), face.image);
  FillBox(ctx, W(x1 + 1), W(y2 - 2), W(x2 - 2), W(y2 - 1), face.shadow);
  FillBox(ctx, W(x2 - 1), W(y1 + 2), W(x2 - 2), W(y2 - 1), face.shadow);
  // The inner line of each pair is one pixel shorter at both ends, which slants the corners.
  DrawLine(ctx, W(x1 + 1), W(y1 + 1), W(x2 - 2), W(y1 + 1), face.highlight);
  DrawLine(ctx, W(x1 + 1), W(y1 + 1), W(x1 + 1), W(y2 - 2), face.highlight);
  DrawLine(ctx, W(x1 + 2), W(y1 + 2), W(x2 - 3), W(y1 + 2), face.highlight);
  DrawLine(ctx, W(x1 + 2), W(y1 + 2), W(x1 + 2), W(y2 - 3), face.highlight);
  return W(static_cast<int>(face.image.size() / 2));
}

}  // namespace dvx
