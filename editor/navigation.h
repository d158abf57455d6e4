#pragma once
// Where the focus goes: passing over fields that never take it, the field
// above and below on the screen, the next and previous page, and the field
// under a mouse press.
#include <cstdint>

#include "../forms/fielddef.h"
#include "editor_state.h"

namespace dvx {

// The state a move reads and changes, in one place.
struct Navigation {
  const FieldDefs& fields;
  EditState& state;
  EditorState& editor;
  int16_t& action;
  int16_t charHeight;
};

// Passes over no-stop fields from CurField: forward or backward, changing
// page when the pass runs off the page. On a page where no field takes the
// focus the pass rests on its first field. Returns true when the page
// changed: Action is then 1 and the call ends.
bool PassForward(Navigation& nav);
bool PassBackward(Navigation& nav);

// The page check: CurField beyond the last field goes to the next page, at
// or before the page header to the previous one. True when the page changed.
bool CheckPage(Navigation& nav);

// Up and Down: the nearest field above or below that covers the cursor's
// column; when none does, the nearest row above or below and on it the
// field with the lowest left column.
void MoveUp(Navigation& nav);
void MoveDown(Navigation& nav);

// The first field of the page, in field order, placed in pixels whose
// rectangle holds the pixel (x, y), with y past the top edge; 0 for none.
int PixelFieldAt(const Navigation& nav, int16_t x, int16_t y);
// The first field of the page placed in text cells that takes the focus
// and covers text cell (row, col); 0 for none.
int TextFieldAt(const Navigation& nav, int16_t row, int16_t col);

// Whether a field is placed in pixels: check boxes, toggle areas, push
// buttons, scroll bars, and any code past them (kind::Box and above).
inline bool IsPixelPlaced(const FieldDef& f) { return f.Kind >= kind::Box; }

}  // namespace dvx
