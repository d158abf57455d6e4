#pragma once
// What the list box keeps between calls; one list box is open at a time.
#include <cstdint>

#include "../device/saved_area.h"
#include "listbox_place.h"
#include "scrollb_record.h"

namespace dvx {

struct ListBoxState {
  ListPlacement place;
  int16_t lastVisible = 0;  // the item shown in the bottom row
  int16_t previousSelection = 0;
  int16_t previousRow = 0;
  int16_t count = 0;
  int16_t hotKeyCount = 0;
  bool hasBar = false;
  SavedArea background;  // the screen under the list
  ScrollBar bar;
  bool noSelectionFrame = false;  // the frame marking "nothing chosen" is shown
  bool pressArmed = false;        // an item was pressed; its release counts
  uint32_t lastReleaseTick = 0;
  bool itemClick = false;
  bool barClick = false;
};

}  // namespace dvx
