#pragma once
// A notes field (kind::Notes) in EditForm: the notes editor has the keyboard and
// the mouse while the field has the focus. The editor acts on each key one
// call after it read it, so EditForm reports a key one call late.
#include <string>

#include "editor_context.h"

namespace dvx {

// Field entry: the editor's record and lines from the field and its text.
void StartNotesField(EditorContext& ctx, const FormValues& values, const FieldDefs& fields,
                     const EditState& state);

// One call's input: the editor acts on the key it read last time and reads
// the next into key; the mouse as the editor saw it goes into state.
void ReadNotesInput(EditorContext& ctx, EditState& state, std::string& key);

// The keys that give the focus back (Tab, Shift-Tab, Ctrl-Home, Ctrl-End,
// Up on the first line, Down on the array's last) and F1. While the
// editor keeps the keyboard, KeyCode becomes the key it acted on.
ControlExit NotesExitKey(EditorContext& ctx, EditState& state);

// The leaving work of PrevField: Changed, the text rebuilt from the lines
// with a paragraph mark after each, InsertMode taken back.
void LeaveNotesField(EditorContext& ctx, FormValues& values, EditState& state);

// Drawn without the focus: the text wrapped into the field's window.
void DrawNotesField(EditorContext& ctx, int field, const FormValues& values, const FieldDefs& fields);

}  // namespace dvx
