#pragma once
// dvedits: the notes editor, word-wrapped paragraphs in a window of text
// cells, driven one key a call by the form engine or run modally.
//
// Actions: 0 modal (start, then read keys until Esc; returns with 0), 1 start
// (window at the text cursor, clipped to the screen, whole text wrapped and
// drawn), 2 redraw (wrap all and draw), 3 process the key passed, read the
// next waiting key into key and poll the mouse, 4 rewrap from the cursor
// line and draw, 5 finish (cursor off, undelete buffer forgotten; action
// becomes 1). Actions 1, 2 and 4 leave key empty and action 3. With action 3
// the caller sees each key one call before the editor acts on it.
//
// Texts come in with paragraph marks (character 20) in line 1 and go out as
// NoteLinesText writes them, so a text survives editing, storing, loading
// and editing again.
#include <cstdint>
#include <string>
#include <string_view>

#include "controls_context.h"
#include "dvedits_record.h"

namespace dvx {

void NotesEditor(ControlsContext& ctx, NoteLines& lines, std::string& key, int16_t& action, NoteRec& rec);

// The capacity in lines for a text of textLength characters wrapped at
// wrapWidth, from the context's free memory: ((free - 2000) / 2 + length) /
// width, at least enough for one page of 25 lines and at most 32767.
int NoteLineCapacity(const DeviceContext& ctx, size_t textLength, int16_t wrapWidth);

// A line array of that capacity with the whole text in line 1, for the
// editor to wrap.
NoteLines NoteLinesFor(const DeviceContext& ctx, std::string_view text, int16_t wrapWidth);

// The lines of a text as the editor wraps them when it starts (the
// paragraph marks kept at the ends of paragraphs' last lines), for showing
// it elsewhere.
NoteLines WrappedNoteLines(const DeviceContext& ctx, std::string_view text, int16_t wrapWidth);

// The stored text of lines 1..lastLine wrapped at wrapWidth: paragraphs,
// each followed by a paragraph mark; the lines the wrap made of one
// paragraph are joined again as the editor joins them (JoinBlanks), so the
// text comes back wrapped as it was.
std::string NoteLinesText(const NoteLines& lines, int16_t lastLine, int16_t wrapWidth);

}  // namespace dvx
