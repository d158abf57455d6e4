#pragma once
// The values and choice lists a run starts with: --values and --choices of
// dvk run, also read by render and print.
#include <nlohmann/json.hpp>
#include <string>

#include "darvex/context.h"
#include "host/form_screen.h"

namespace dvk {

// The JSON file an option names; false with "OPTION: FILE: reason" when it
// cannot be read or is no JSON.
bool ReadJson(const std::string& file, const char* option, nlohmann::json& json, std::string& error);

// The --values file in the file's order; false with "--values: ..." when
// it cannot be read, is no JSON or gives a key twice.
bool ReadValues(const std::string& file, nlohmann::ordered_json& json, std::string& error);

// Stores each value of the object, in order, as typing would (StoreValue),
// and what is calculated from it follows; false with "--values: FIELD:
// ..." at the first that the form refuses.
bool PresetValues(dvx::Context& ctx, const nlohmann::ordered_json& json, LoadedForm& form,
                  std::string& error);

}  // namespace dvk
