#pragma once
// What the notes editor keeps between calls: one set for the whole program,
// since one notes field is edited at a time.
#include <cstdint>
#include <string>

#include "controls_edit_cursor.h"

namespace dvx {

struct NotesState {
  int16_t insert = -1;     // -1 insert, 1 overwrite
  int16_t wrapWidth = 0;   // the remembered wrap width
  int16_t printable = 32;  // codes from here on are typed; 0 for one key after Ctrl+P
  EditCursor cursor;
  std::string deletedLine;  // the undelete buffer
  bool redraw = false;      // a full redraw of the window is requested
};

}  // namespace dvx
