#pragma once
// The choice lists a host is given as JSON (--choices): an array of
// columns, each an array of texts in UTF-8.
#include <nlohmann/json.hpp>
#include <string>

#include "darvex/context.h"

namespace dvx {

// Fills `lists` from the JSON; false with `error` when it is no array of
// arrays of texts. An empty array leaves the lists as they are.
bool ChoiceListsFromJson(const nlohmann::json& json, ChoiceLists& lists, std::string& error);

}  // namespace dvx
