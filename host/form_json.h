#pragma once
// A form as a run left it, as JSON: what `dvk run --json` prints for its
// form and `demodvx --json` for each form as it ends.
#include <nlohmann/json.hpp>
#include <string_view>

#include "darvex/context.h"

namespace dvx {

// {"form", "formChanged", "beeps", "curField", "fields": [{"number", "name",
// "kind", "text", "value"}], "record"}: formChanged and curField as the run
// left them, the beeps rung so far, each field's text as shown and its value
// read back from the record (a number, a text, true or false, or null when
// blank or when the kind stores nothing), and the record string in hex.
// Texts are UTF-8, a notes field's paragraph marks line ends.
// The value stored for field `index` in the record: a number, a text (a
// date as the field writes it, a notes field's text), a check box's state,
// or null when blank or when the kind stores nothing.
nlohmann::json FieldValueJson(const FormValues& values, int index, const FieldDef& field);

nlohmann::json FormJson(const DeviceContext& ctx, std::string_view form, const FormValues& values,
                        const FieldDefs& fields, const EditState& state);

// The record's values as the JSON object --values reads: each named field
// by its name (an unnamed one by its number) with its value as FormJson
// gives it, a notes field's text included; fields that store nothing are
// left out.
nlohmann::json PresetValuesJson(const FormValues& values, const FieldDefs& fields);

}  // namespace dvx
