#pragma once
// scrollin: the scrolling one-line input, a box on one text row showing a
// window of a longer fixed-length text, the window sliding sideways under the
// cursor. One operation driven by the box's Action word: -1 draws the field
// only, 0 opens it and runs until the field is left, 1 or 2 open it for
// polling, 3 runs one pass, and 4 comes back once the field is left (Escape,
// a leaving key, or a press outside the box, which reports Key 1000).
#include <cstdint>
#include <string>

#include "controls_context.h"

namespace dvx {

// Character filters of ScrollInputBox::Filter.
namespace scroll_filter {
inline constexpr int16_t None = 0;
inline constexpr int16_t SignedDigits = 1;  // "1234567890- "
inline constexpr int16_t Number = 2;        // "1234567890.^ed+-/ ", either case
inline constexpr int16_t Phone = 3;         // "123456789-() "
inline constexpr int16_t Upper = 4;         // stored in upper case
inline constexpr int16_t Capitalised = 5;   // words capitalised whenever drawn
}  // namespace scroll_filter

// The key code ScrollInputBox::Key reports when a press outside the box left it.
inline constexpr int16_t kPressedOutside = 1000;

// The caller's record, member for member as the engine passes it.
struct ScrollInputBox {
  int16_t First = 1;   // text index (from 1) of the first character shown
  int16_t Width = 1;   // box width in characters
  int16_t MaxLen = 0;  // the text's fixed length
  int16_t Filter = 0;
  int16_t Key = 1;  // in on opening: cursor column in the box; out: the pass's key code
  int16_t EditColour = 0;
  int16_t NormalColour = 0;
  int16_t Action = 1;
  int16_t MouseY = 0;
  int16_t MouseX = 0;
  int16_t CursorCol = 1;  // screen column of the cursor
  int16_t Insert = -1;    // -1 insert, 0 overwrite
  int16_t Changed = 0;    // -1 once the text changed; the caller clears it
};

// Runs the input per box.Action. The box's row and start column are the
// text cursor's position (LocateCursor) when an opening action is called;
// text is cut or padded to box.MaxLen on opening; key receives the key
// string read in the pass. The modal run waits with WaitForEvent between
// passes that found no input, and leaves as by Enter when the host is told
// to stop.
void ScrollInput(ControlsContext& ctx, std::string& text, std::string& key, ScrollInputBox& box);

}  // namespace dvx
