#pragma once
// The pop-up message window of help texts and refused values: the text
// broken into at most four lines, a raised and framed box with a drop
// shadow centred on the screen, and the screen under it saved in memory or
// in the spare display memory until the message is removed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "../device/saved_area.h"

namespace dvx {

struct DeviceContext;

inline constexpr size_t kMessageLines = 4;
inline constexpr size_t kMessageWidth = 64;

struct MessageState {
  bool shown = false;
  SavedArea under;  // the screen the window covers
};

// The lines the window shows: broken at the last blank before 64
// characters or at a character 13 (the blank or the 13 is dropped); a word
// longer than 64 characters is broken at 64. More than four lines are cut
// after the fourth, which then ends in "...".
std::vector<std::string> MessageLines(std::string_view text);

// Shows `text` in the window from text row `row` (moved above when the
// window would reach the last screen row; the caller's row changes too).
// An empty text removes the window shown last and puts back what it
// covered. Without memory for the saved area it beeps and shows nothing.
void ShowMessage(DeviceContext& ctx, MessageState& message, std::string_view text, int16_t& row);

}  // namespace dvx
