#include "editor/control_fields.h"

#include <charconv>

namespace dvx {

EditMode StartControl(EditorContext&, FormValues&, FieldDefs&, EditState&) { return EditMode::Plain; }

int ChoiceColumnOf(const ChoiceLists& lists, int field) {
  for (int column = 0; column <= lists.Columns(); ++column) {
    const std::string& names = lists(0, column);
    size_t at = 0;
    while (at < names.size()) {
      while (at < names.size() && names[at] == ' ') ++at;
      int number = 0;
      auto [end, error] = std::from_chars(names.data() + at, names.data() + names.size(), number);
      if (error == std::errc() && number == field) return column;
      const size_t comma = names.find(',', static_cast<size_t>(end - names.data()));
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
  }
  return -1;
}

}  // namespace dvx
