#pragma once
// What EditForm keeps from one call to the next; only the engine touches it.
#include <cstdint>
#include <string>

#include "../calc/century.h"
#include "../controls/controls_edit_cursor.h"
#include "button_state.h"
#include "choice_state.h"
#include "control_field_state.h"

namespace dvx {

// What a typed key is checked against and converted by.
enum class InputClass {
  None,  // nothing can be typed (a field its control has not taken, a page of no-stop fields)
  Free,
  Proper,
  Upper,
  IntegerChars,
  RealChars,
  MoneyChars,
  TwoChoice,
  List,
  Box,
  Button,
};

// Who has the keyboard while a field has the focus.
enum class EditMode {
  Plain,      // EditForm's own key map
  Notes,      // the notes editor
  Scrolling,  // the scrolling one-line input
  ScrollBar,  // the field's scroll bar
};

struct EditorState {
  EditMode mode = EditMode::Plain;
  int16_t displayKind = 0;  // Kind, or the result kind of a calculated field
  InputClass inputClass = InputClass::None;
  std::string editMask;    // one byte a position; kLiteral marks a separator
  std::string savedValue;  // the text on entry, given back when a value is refused
  int16_t savedCursor = 1;
  bool firstKeyClears = false;
  DateTyping dateTyping;  // which year digits of a date were typed this visit

  int16_t startCol = 1;
  int16_t fieldAttr = 0;     // background * 256 + the field's colour
  int16_t cursorColour = 0;  // XOR colour-op word

  EditCursor cursor;  // the text cursor of text-placed fields

  int lastField = 0;         // of the current page
  bool pixelFields = false;  // the form has fields placed in pixels (IsPixelPlaced)
  int16_t textRows = 25;

  // The message the engine counts as shown (help or a refusal), and its row.
  std::string messageText;
  int16_t messageRow = 0;

  bool mouseCaptured = false;  // a pixel-placed field was pressed and the button is still down
  // The field is left although CurField did not change: a press outside
  // every field, or a control that gave up the focus.
  bool leaveRequested = false;
  // A control reported a press outside itself: the text fields are hit-tested.
  bool clickPending = false;

  ButtonState buttons;
  ChoiceListState choice;

  ControlFieldState controls;  // the control of a notes, scrolling-text or scroll-bar field
};

}  // namespace dvx
