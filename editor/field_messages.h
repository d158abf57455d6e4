#pragma once
// The texts and places of the messages a field shows: a refused value and
// its help.
#include <cstdint>
#include <string>

#include "../forms/fielddef.h"

namespace dvx {

// "Value out of range!" or "Invalid Date!" with the refused text; the range
// follows on a second line for a value out of range, written as the field's
// kind writes it (dates as dates).
// A sentinel the range contains (-32767, the blank integer) says so on the
// second line instead.
std::string RefusalText(int16_t storeResult, const std::string& refused, const FieldDef& field);

// The field's range, "MIN .. MAX", written as its kind writes it.
std::string RangeText(const FieldDef& field);

// Why StoreFieldValue refused the text, as one line for a person: "500 is
// above the field's maximum 100", "-32767 is reserved for a blank field",
// "1e999 is not a number", "02-30-1990 is no date". What the message window
// and the tools' messages both say.
std::string RefusalReason(int16_t storeResult, const std::string& refused, const FieldDef& field);

// The text row a field's message window starts at: two rows below a
// text-placed field; for a pixel-placed one near the bottom of the screen
// when it sits in the upper half, else row 5.
int16_t MessageRow(const FieldDef& field, size_t helpLength, int screenHeight, int textRows);

// F1 on a field without help.
inline constexpr const char* kNoHelp = "No help for this field.";
// A choice field whose column holds more choices than a list can show.
inline constexpr const char* kTooManyChoices = "Too many choices for one list: it holds at most 32767.";

}  // namespace dvx
