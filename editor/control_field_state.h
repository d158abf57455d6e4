#pragma once
// What EditForm keeps for the control of the current notes, scrolling-text
// or scroll-bar field while it has the focus.
#include <cstdint>
#include <string>

#include "../controls/dvedits_record.h"
#include "../controls/scrollb_record.h"
#include "../controls/scrollin.h"

namespace dvx {

struct NotesFieldState {
  NoteRec rec;
  NoteLines lines;
  int16_t action = 1;
  // The key the editor read in the last call: it acts on it in the next.
  std::string key;
  int16_t reported = 0;  // the code of the key the editor acted on in this call
};

struct ScrollTextFieldState {
  ScrollInputBox box;
  std::string text;
  int16_t leftExits = 0;  // Left pressed with the start of the text at the box's start
};

struct ScrollBarFieldState {
  ScrollBar bar;
  int32_t entryValue = 0;
};

struct ControlFieldState {
  NotesFieldState notes;
  ScrollTextFieldState scrollText;
  ScrollBarFieldState scrollBar;
};

// What an exit-key check asks of EditForm.
enum class ControlExit {
  Stay,   // the control keeps the keyboard
  Help,   // the field's help, the control keeping the keyboard
  Leave,  // the control gives the focus back: the key moves it by the key map
};

}  // namespace dvx
