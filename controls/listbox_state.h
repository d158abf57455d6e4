#pragma once
// What the list box keeps between calls; one list box is open at a time.
#include <cstdint>
#include <vector>

#include "listbox_place.h"
#include "scrollb_record.h"

namespace dvx {

// Where the screen under the list went.
enum class ListSave { None, Memory, Offscreen };

struct ListBoxState {
  ListPlacement place;
  int16_t lastVisible = 0;  // the item shown in the bottom row
  int16_t previousSelection = 0;
  int16_t previousRow = 0;
  int16_t count = 0;
  int16_t hotKeyCount = 0;
  bool hasBar = false;
  ListSave save = ListSave::None;
  SavedArea savedArea;
  std::vector<uint8_t> background;  // the screen under the list, ListSave::Memory (kept while closed)
  ScrollBar bar;
  bool noSelectionFrame = false;  // the frame marking "nothing chosen" is shown
  bool pressArmed = false;        // an item was pressed; its release counts
  uint32_t lastReleaseTick = 0;
  bool itemClick = false;
  bool barClick = false;
};

}  // namespace dvx
