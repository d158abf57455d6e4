#include "editor/control_fields.h"

#include <charconv>

#include "device/keyboard.h"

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

void OpenChoiceList(EditorContext& ctx, EditState& state, const std::string& key) {
  if (ChoiceColumnOf(ctx.choiceLists, state.CurField) >= 0) return;
  ++state.CurField;
  if (key.size() == 1 && key[0] != '\r') StuffKeys(ctx, key);
}

}  // namespace dvx
