#pragma once
// Word wrapping of the notes editor's lines: splitting lines longer than the
// wrap width (and at paragraph marks), pulling words up into short lines,
// and inserting and deleting lines, all free of the screen. They work on
// the caller's lines and record and the editor's kept values; a change that
// needs the window drawn again sets NotesState::redraw.
#include <string>
#include <string_view>

#include "dvedits_record.h"
#include "dvedits_state.h"

namespace dvx {

// Blanks put between two joined pieces of a paragraph: 2 after a sentence
// end (".", "!", "?"), 0 after a blank or an empty piece, 1 otherwise.
int JoinBlanks(std::string_view piece);

// Inserts text as line k, moving lines k..LastLine down. Refused, with
// Status 2 and nothing changed, when it would push the array's last line
// off (or k lies outside the array): no text is ever dropped.
bool InsertTextLine(NoteLines& lines, NoteRec& rec, int k, std::string text);

// Removes line k (k <= LastLine), moving the lines after it up; a line
// removed from above LastLine is kept for undelete.
void DeleteTextLine(NoteLines& lines, NoteRec& rec, NotesState& state, int k);

// Wraps from line k on: a line longer than WrapWidth, or holding a paragraph
// mark, gives its tail to the next line (a new line when that one starts a
// paragraph), and so on down. Moves the cursor with text it carries along.
void WrapLine(NoteLines& lines, NoteRec& rec, NotesState& state, int k);

// Fills short lines from line k on with words from the lines below, within
// the paragraph; returns the line at which it stopped.
int PullUp(NoteLines& lines, NoteRec& rec, NotesState& state, int k);

// WrapLine and PullUp over every line from k to LastLine.
void WrapAll(NoteLines& lines, NoteRec& rec, NotesState& state, int k = 1);

}  // namespace dvx
