#pragma once
// What the engine keeps while a choice field's list is open.
#include <cstdint>
#include <string>
#include <vector>

namespace dvx {

struct ChoiceListState {
  std::vector<std::string> items;  // the choices of the field's column, choice 1 first
  int16_t selection = 1;
  int16_t longest = 0;  // characters of the longest choice: the list's width
  int16_t action = 0;   // the list box's action word (list_action)
};

}  // namespace dvx
