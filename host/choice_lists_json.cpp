/*
 * Validates the whole JSON before it touches the lists, so a refused one leaves them unchanged.
 * Entry r of JSON column c then goes to lists(r, c), converted from UTF-8 to code page 437.
 */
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
  // The list box counts in 16 bits: a longer list is refused here, whole.
  constexpr size_t kMostChoices = 32767;
  for (size_t c = 0; c < json.size(); ++c) {
    // A list ends at its first empty text, but the search starts at the second entry, so an empty
    // first one does not end it. The first entry is not counted as a choice: four texts then ""
    // put end at index 4, which makes 3 choices. An empty column gives -1, raised to 0.
    const auto end =
        std::find(json[c].begin() + (json[c].empty() ? 0 : 1), json[c].end(), nlohmann::json(""));
    const auto choices = static_cast<size_t>(std::max<std::ptrdiff_t>(end - json[c].begin() - 1, 0));
    if (choices > kMostChoices) {
      error = "--choices: column " + std::to_string(c + 1) + " holds " + std::to_string(choices) +
              " choices; a list holds at most " + std::to_string(kMostChoices);
      return false;
    }
  }
  if (json.empty() || rows == 0) return true;
  lists.Redim(static_cast<int>(rows) - 1, static_cast<int>(json.size()) - 1);
  for (size_t c = 0; c < json.size(); ++c)
    for (size_t r = 0; r < json[c].size(); ++r)
      lists(static_cast<int>(r), static_cast<int>(c)) = Utf8ToCp437(json[c][r].get<std::string>());
  return true;
}

}  // namespace dvx
