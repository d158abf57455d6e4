/*
 * Runs the pop-up list of a choice field from opening to closing. Opening copies the field's
 * column of choices into the editor's state and picks the starting selection; each later pass
 * hands that state to the list box, which updates selection and action in place. Closing has the
 * list box take the list down, copies the chosen text out and empties the items. Selections count
 * from 1, while the items are indexed from 0.
 */
#include "editor/choice_list.h"

#include <algorithm>
#include <span>

#include "calc/text_helpers.h"
#include "controls/listbox.h"
#include "device/backend.h"
#include "device/display.h"
#include "device/key_codes.h"
#include "device/keyboard.h"
#include "device/mouse.h"
#include "device/text_screen.h"
#include "editor/control_fields.h"
#include "editor/field_messages.h"
#include "editor/message.h"

namespace dvx {
namespace {

// Columns the list needs beyond its choices: its frame and its scroll bar.
constexpr int16_t kListMargin = 5;
// The list box counts its choices and its selection in 16 bits.
constexpr size_t kMostChoices = 32767;

// A list too long to show is refused with a message, never drawn broken.
void RefuseLongList(EditorContext& ctx, const FieldDef& field, EditState& state) {
  EditorState& ed = ctx.editor;
  ctx.editor.choice.items.clear();
  state.KeyCode = 0;
  Beep(ctx);
  if (!ed.messageText.empty()) return;  // one message at a time
  ed.messageText = kTooManyChoices;
  ed.messageRow = MessageRow(field, 0, ctx.settings[setting::ScreenHeight], ed.textRows);
  ShowMessage(ctx, ctx.message, ed.messageText, ed.messageRow);
}

// Clamps where a plain cast would wrap: 40,000 becomes 32,767, not -25,536.
int16_t W(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// Blanks fill the choice up to the field's length so that it can equal the field's text: "Work" at
// length 12 gets eight blanks.
std::string Fitted(std::string_view choice, size_t length) {
  std::string fitted(length, ' ');
  PutLeft(fitted, choice);
  return fitted;
}

}  // namespace

ListCell ChoiceListCell(const FieldDef& field, int16_t longest, int16_t count, int16_t textRows) {
  ListCell cell{field.Row, W(field.RightCol + 1)};
  // With a longest choice of 20, the last column that fits is 80 - 20 - 5 = 55; a field ending at
  // column 60 would start the list at 61, so it moves to 55 and one row down.
  const int widest = kTextColumns - longest - kListMargin;
  if (cell.col > widest) {
    cell.col = W(widest);
    cell.row = W(field.Row + 1);
  }
  // On 25 rows, a list of 6 choices due at row 23 moves up to 25 - 6 - 2 = 17. The minimum keeps a
  // short list from moving down, the maximum keeps a long one from starting above row 1.
  if (cell.row > textRows - 4) cell.row = W(std::min<int>(cell.row, std::max(1, textRows - count - 2)));
  return cell;
}

bool OpenChoiceList(EditorContext& ctx, const FieldDef& field, EditState& state, const std::string& text,
                    const std::string& key) {
  const bool enter = key.size() == 1 && key[0] == '\r';
  const int column = ChoiceColumnOf(ctx.choiceLists, state.CurField);
  if (column < 0) {
    ++state.CurField;
    if (!enter) StuffKeys(ctx, key);
    return false;
  }
  ChoiceListState& list = ctx.editor.choice;
  list.items.clear();
  // Row 0 holds the field numbers, so choices start at row 1 and end at the first empty entry.
  for (int row = 1; row <= ctx.choiceLists.Rows(); ++row) {
    const std::string& choice = ctx.choiceLists(row, column);
    if (choice.empty()) break;
    list.items.push_back(choice);
  }
  if (list.items.size() > kMostChoices) {
    RefuseLongList(ctx, field, state);
    return true;
  }
  list.longest = 0;
  list.selection = 1;
  const size_t length = static_cast<size_t>(std::max<int16_t>(field.DataLen, 0));
  // Going backwards lets the first of several equal choices win: with matches at 4 and 2, the
  // selection is set to 4, then to 2.
  for (size_t i = list.items.size(); i > 0; --i) {
    const std::string& choice = list.items[i - 1];
    list.longest = std::max(list.longest, W(static_cast<int>(choice.size())));
    if (Fitted(choice, length) == text) list.selection = W(static_cast<int>(i));
  }
  state.ListOpen = -1;
  list.action =
      ctx.settings[setting::ListSaveOption] != 0 ? list_action::OpenMemory : list_action::OpenOffscreen;
  if (enter) {
    // An Enter left in KeyCode would meet the closing test of CloseChoiceList.
    state.KeyCode = 0;
    return false;
  }
  StuffKeys(ctx, key);
  return true;
}

void RunChoiceList(EditorContext& ctx, const FieldDef& field, EditState& state, std::string& key) {
  ChoiceListState& list = ctx.editor.choice;
  state.MousePresses = 0;
  // A negative action means the list is not on the screen yet, so the cursor is placed only for
  // the opening pass.
  if (list.action < 0) {
    const ListCell cell =
        ChoiceListCell(field, list.longest, W(static_cast<int>(list.items.size())), ctx.editor.textRows);
    LocateCursor(ctx, cell.row, cell.col);
  }
  auto rows = W(ctx.settings[setting::ListRows]);
  ListBox(ctx, list.items, list.selection, list.longest, rows, key, {}, list.action);
  ctx.settings[setting::ListRows] = rows;
  MouseState(ctx, state.MouseX, state.MouseY, state.MouseButtons);
}

bool CloseChoiceList(EditorContext& ctx, EditState& state, std::string& text) {
  if (state.KeyCode != key_code::Enter && state.KeyCode != key_code::Escape) return false;
  ChoiceListState& list = ctx.editor.choice;
  state.ListOpen = 0;
  // Throwaway variables take what the closing call writes, so the ListRows setting stays as the
  // last pass left it.
  int16_t rows = 0, action = list_action::Close;
  std::string key;
  ListBox(ctx, list.items, list.selection, list.longest, rows, key, {}, action);
  // An empty list chooses nothing: the value stays.
  const bool chosen = state.KeyCode == key_code::Enter && list.selection >= 1 &&
                      static_cast<size_t>(list.selection) <= list.items.size();
  if (chosen) {
    // The text must be copied before the items are cleared below.
    PutLeft(text, list.items[static_cast<size_t>(list.selection - 1)]);
  } else if (state.KeyCode == key_code::Escape) {
    state.KeyCode = 0;
  }
  list.items.clear();
  return chosen;
}

}  // namespace dvx
