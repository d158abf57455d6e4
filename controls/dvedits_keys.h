#pragma once
// The notes editor's key table: one handler per key, each editing the lines
// and moving the cursor as the key does, drawing what it changed.
#include <string_view>

#include "controls_context.h"
#include "dvedits_record.h"

namespace dvx {

// Acts on one key string (one character, or character 0 and a scan code).
// action is the editor's action word (Esc ends only the modal run). Returns
// false when the key ends the modal run.
bool ProcessNoteKey(ControlsContext& ctx, NoteLines& lines, std::string_view key, int16_t action,
                    NoteRec& rec);

}  // namespace dvx
