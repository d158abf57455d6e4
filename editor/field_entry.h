#pragma once
// Typing into a text-placed field: the input classes and edit masks, insert
// and overwrite, Backspace and Delete inside a mask's segments, the cursor
// passing over literal positions, and each field's text made ready when a
// form starts.
#include <cstdint>
#include <string>
#include <string_view>

#include "../forms/fielddef.h"
#include "editor_state.h"

namespace dvx {

// Mask bytes: a separator the user never types over, and an editable place.
inline constexpr char kLiteral = 29;
inline constexpr char kEditable = 19;

// The input class of a display kind (InputClass::None for the kinds a
// control edits and for kinds that take no text).
InputClass InputClassOf(int16_t displayKind);
// The edit mask of a display kind: dates, phone, postal and social-security
// numbers; empty for every other kind.
std::string EditMaskOf(int16_t displayKind);
// Whether keys of this class edit the field's text (Backspace, Delete).
bool IsTextClass(InputClass inputClass);

// Whether position `pos` (1-based) of the mask is a literal.
bool IsLiteral(std::string_view mask, int pos);

// The two characters a two-state field takes: positions 1 and 3 of its FormatText.
std::string TwoChoiceCharacters(const FieldDef& field);

// What a typed character becomes under the field's class, or nothing (-1)
// when the class refuses it. `text` and `cursorPos` give the proper class
// its word starts and the two-choice class the field's current character;
// `allowed` holds the two characters of a two-choice field.
int TypedCharacter(InputClass inputClass, uint8_t key, const std::string& text, int cursorPos,
                   std::string_view allowed);

// Puts `c` at `cursorPos`: in insert mode the rest of the segment moves one
// place right and its last character is lost; in overwrite mode it replaces
// the character there. The text never grows.
void PutCharacter(std::string& text, std::string_view mask, int cursorPos, bool insert, char c);
// Deletes the character at `cursorPos`: the rest of its segment moves one
// place left and a blank fills the segment's end.
void DeleteCharacter(std::string& text, std::string_view mask, int cursorPos);

// Where End puts the cursor: one past the last non-blank character, but not
// past the last character; 1 for an all-blank text.
int EndPosition(const std::string& text);
// The first editable position of a mask (1 when nothing is literal).
int FirstEditable(std::string_view mask);

// Carries a cursor that landed on a literal on past it in the direction it
// moved (`right`), until it is on an editable position or off either end of
// the text. In a date a move right that reaches the year goes on past the
// century digits, unless the host lets them be typed (`passCentury` false).
int PassLiterals(std::string_view mask, int16_t displayKind, int cursorPos, bool right, int length,
                 bool passCentury = true);

// Makes a field's text ready when a form starts: padded or cut to its
// display width, the separators of its mask in place, a scroll bar's value
// taken from its text (a blank text takes the bar's value), a check box's
// "X" or " " (neither: the state it is drawn in).
void PrepareFieldText(FieldDef& field, std::string& text);

}  // namespace dvx
