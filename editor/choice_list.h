#pragma once
// A choice field (kind::Choice): its value picked from a pop-up list of the
// choices of its column of ChoiceLists, shown by the list box. Enter takes
// the chosen text, Escape keeps the value.
#include <cstdint>
#include <string>

#include "editor_context.h"

namespace dvx {

// The text cell, 1-based, of the list's top-left corner: beside the field,
// or below it when the list would pass the screen's right edge; moved up
// when it would start in the last four text rows.
struct ListCell {
  int16_t row = 1;
  int16_t col = 1;
};
ListCell ChoiceListCell(const FieldDef& field, int16_t longest, int16_t count, int16_t textRows);

// Enter, a printable key or a press on the current choice field (key: the
// call's key string, `text` the field's). A field no column names is
// passed: CurField + 1, and a printable key is put back into the keyboard
// buffer for the next field. Otherwise the list opens on the choice that
// equals the field's text (choice 1 when none does): Enter is used up
// (KeyCode 0), a printable key goes back into the keyboard buffer as the
// list's first key and the call ends there (the result true). A column of
// more than 32,767 choices is refused: a message says so, with a beep, and
// the list stays closed (the result true).
bool OpenChoiceList(EditorContext& ctx, const FieldDef& field, EditState& state, const std::string& text,
                    const std::string& key);

// A pass of the open list: placed on its first pass, the key it read in
// `key`, the pointer in MouseX, MouseY and MouseButtons. DisplaySettings
// entry 99 keeps the rows the list box left of it.
void RunChoiceList(EditorContext& ctx, const FieldDef& field, EditState& state, std::string& key);

// Enter or Escape (KeyCode) closes the open list and puts back the screen
// under it. Enter puts the chosen text into `text`, left-justified at its
// length, and returns true; Escape is used up (KeyCode 0). Other keys
// leave the list open.
bool CloseChoiceList(EditorContext& ctx, EditState& state, std::string& text);

}  // namespace dvx
