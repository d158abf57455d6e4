#pragma once
// The notes editor's word moves (Ctrl+Left, Ctrl+Right), free of the screen.
#include "dvedits_record.h"

namespace dvx {

// Whether c separates words: " ^*()[]-=+,.<>/\".
bool IsWordDelimiter(char c);

// To the first character of the word before the cursor, across lines.
void WordLeft(const NoteLines& lines, NoteRec& rec);
// To the first character of the next word, or just past the end of the
// line when it is the last.
void WordRight(const NoteLines& lines, NoteRec& rec);

}  // namespace dvx
