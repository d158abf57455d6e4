#pragma once
// The values and choice lists a run starts with: --values and --choices of
// dvk run, also read by render and print.
#include <nlohmann/json.hpp>
#include <string>

#include "darvex/context.h"
#include "tools/dvk/form_screen.h"

namespace dvk {

// The JSON file an option names; false with "OPTION: FILE: reason" when it
// cannot be read or is no JSON.
bool ReadJson(const std::string& file, const char* option, nlohmann::json& json, std::string& error);

// A field named in --values: its number as a string, or its name on any
// page; 0 when there is none.
int FieldOf(const dvx::FieldDefs& fields, const std::string& key);

// Stores each value of the object as the user's would be stored, and what
// is calculated from it follows; false with "--values: ..." naming the
// field at the first that the form refuses.
bool PresetValues(dvx::Context& ctx, const nlohmann::json& json, LoadedForm& form, std::string& error);

// The choice lists of --choices: an array of columns, each an array of
// texts; false with the reason when it is not.
bool PresetChoices(const nlohmann::json& json, dvx::ChoiceLists& lists, std::string& error);

}  // namespace dvk
