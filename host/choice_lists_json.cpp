#include "host/choice_lists_json.h"

#include <algorithm>

#include "device/cp437.h"

namespace dvx {

bool ChoiceListsFromJson(const nlohmann::json& json, ChoiceLists& lists, std::string& error) {
  size_t rows = 0;
  bool good = json.is_array();
  for (const nlohmann::json& column : json) {
    good = good && column.is_array();
    if (!good) break;
    rows = std::max(rows, column.size());
    for (const nlohmann::json& entry : column) good = good && entry.is_string();
  }
  if (!good) {
    error = "--choices: not a JSON array of columns, each an array of texts";
    return false;
  }
  if (json.empty() || rows == 0) return true;
  lists.Redim(static_cast<int>(rows) - 1, static_cast<int>(json.size()) - 1);
  for (size_t c = 0; c < json.size(); ++c)
    for (size_t r = 0; r < json[c].size(); ++r)
      lists(static_cast<int>(r), static_cast<int>(c)) = Utf8ToCp437(json[c][r].get<std::string>());
  return true;
}

}  // namespace dvx
