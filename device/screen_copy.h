#pragma once
// Moving and saving rectangles of the screen as raw plane bytes, and
// capturing and putting pixel images.
//
// Saved-buffer layout (CopyScreenArea and CaptureImage alike): a 16-bit
// little-endian word with the width in pixels, a word with the height in
// rows, then for each row from the top the row's bytes of plane 0, plane 1,
// plane 2 and plane 3; 4 + 4·(bytes a row)·rows bytes in all (ImageBufferSize).
//
// Clipping: only bytes on the current screen are read or written. A save or
// capture keeps the part of the rectangle that lies on the screen (its header
// words give that part's size); a restore of the same rectangle clips it the
// same way, a put skips what falls off the screen, and neither reads further
// than the buffer holds.
#include <cstdint>
#include <vector>

#include "device_context.h"

namespace dvx {

// Moves the contents of byte columns k..k+w-1 (k 0-based), rows y..y+h-1, by
// dx byte columns and dy rows inside that rectangle, all planes; the strip
// the move uncovers keeps its old contents.
void ScrollBlock(DeviceContext& ctx, int16_t byteCol, int16_t y, int16_t widthBytes, int16_t heightRows,
                 int16_t dxBytes, int16_t dyRows);

// Saves (direction 0) the rectangle from byte column byteCol (1-based), row y,
// widthBytes by heightRows, into buffer (resized to the layout above), or puts
// it back (direction not 0) from the buffer. Like the hardware routine it
// leaves the plane selection changed (map mask and read map on plane 3);
// callers call ResetGraphics after it.
void CopyScreenArea(DeviceContext& ctx, int16_t byteCol, int16_t y, int16_t widthBytes, int16_t heightRows,
                    std::vector<uint8_t>& buffer, int16_t direction);

// The same rectangle copied to (direction 0) or from (not 0) the off-screen
// save area in video memory at the segment of DisplaySettings entry 72
// (A800h on the 350-line screen, AA00h on the 480-line one), packed row after
// row from the area's start. Bytes that would fall past the end of video
// memory are not copied; a segment outside A000h..AFFFh copies nothing.
void CopyScreenAreaOffscreen(DeviceContext& ctx, int16_t byteCol, int16_t y, int16_t widthBytes,
                             int16_t heightRows, int16_t direction);

// Copies rowCount rows of widthBytes bytes, all planes, from the second page
// (A800h) at (srcCol 1-based, srcRow) to the visible page at (dstCol, dstRow);
// after each row both move down skip + 1 rows.
void CopyPageRows(DeviceContext& ctx, int16_t srcCol, int16_t srcRow, int16_t widthBytes, int16_t rowCount,
                  int16_t dstCol, int16_t dstRow, int16_t skip);

// Copies the pixels of the rectangle (x1, y1)-(x2, y2) into image (resized to
// ImageBufferSize of the rectangle); rows are packed from the rectangle's
// left edge, the leftmost pixel in the top bit.
void CaptureImage(DeviceContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                  std::vector<uint8_t>& image);

// Draws a captured image with its top-left corner at (x, y), replacing the
// pixels exactly. The size comes from the image's own header words.
void PutImage(DeviceContext& ctx, int16_t x, int16_t y, const std::vector<uint8_t>& image);

}  // namespace dvx
