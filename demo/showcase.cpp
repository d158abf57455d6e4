/*
 * Prepares the choice list of the showcase form and answers each edit step by the field that is
 * current afterwards. A scroll bar only changes one display setting, which then stays until
 * another scroll bar becomes current. A button passes a mark to SetDays, which writes it to every
 * day box, stores it and redraws the boxes.
 */
#include "demo/showcase.h"

#include <string>

#include "calc/print_fields.h"
#include "calc/values.h"
#include "device/display_settings.h"

namespace dvx {
namespace {

constexpr int kChoices = 9;
constexpr int16_t kSetKey = 's';
constexpr int16_t kClearKey = 'c';

// The record keeps what the boxes show.
void SetDays(CalcContext& ctx, const char* mark, FormValues& values, FieldDefs& fields) {
  for (int i = showcase_field::FirstDay; i <= showcase_field::LastDay; ++i) {
    values(i, column::Text) = mark;
    StoreFieldValue(i, values, fields);
  }
  int first = showcase_field::FirstDay, last = showcase_field::LastDay;
  PrintFields(ctx, first, last, values, fields);
}

}  // namespace

void SetUpShowcaseChoices(ChoiceLists& lists) {
  // Upper bounds again: rows 0 to 9 and the single column 0, with row 0 naming the fields served,
  // "25, 26".
  lists.Redim(kChoices, 0);
  lists(0, 0) = std::to_string(showcase_field::ChoiceA) + ", " + std::to_string(showcase_field::ChoiceB);
  for (int i = 1; i <= kChoices; ++i) lists(i, 0) = "Choice " + std::to_string(i) + " ";
}

void ReactToShowcaseEdit(CalcContext& ctx, const EditState& state, FormValues& values, FieldDefs& fields) {
  DisplaySettings& settings = ctx.settings;
  switch (state.CurField) {
    case showcase_field::Level:
      settings[setting::TrackHighlight] = 4;
      break;
    case showcase_field::Bass:
      settings[setting::TrackHighlight] = 5;
      break;
    case showcase_field::Middle:
      settings[setting::TrackHighlight] = 6;
      break;
    case showcase_field::Treble:
      settings[setting::TrackHighlight] = 2;
      break;
    case showcase_field::SetAll:
      // Only the lower-case letter counts; 'S' or another key leaves the boxes alone.
      if (state.KeyCode == kSetKey) SetDays(ctx, "X", values, fields);
      break;
    case showcase_field::ClearAll:
      if (state.KeyCode == kClearKey) SetDays(ctx, " ", values, fields);
      break;
    default:
      break;
  }
}

}  // namespace dvx
