#pragma once
// A value a host brings to a field instead of the user's typing (a preset,
// a line of an import): the one way such a value is stored, as the user's
// typing would store it.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "darvex/context.h"

namespace dvx {

// The field a value's key names: its number as a string, or its name (any
// case, UTF-8) on any page; 0 when there is none.
int PresetField(const FieldDefs& fields, std::string_view key);

// Stores `value` (a number, a text, true or false for a check box, null
// for blank) into field `field` as the user's typing would (StoreValue),
// and what is calculated from it follows. "" when stored, else why the form
// refused it, in UTF-8: the value and the rule (`"h": "h" refused: takes
// only digits ...`), or a sentence naming the value ("500 is above the
// field's maximum 100"). The field and the record then keep what they held.
std::string PresetValue(CalcContext& ctx, int field, const nlohmann::json& value, FormValues& values,
                        FieldDefs& fields);

}  // namespace dvx
