#pragma once
// What the demonstration does on its showcase form after each EditForm
// call: the colour a scroll bar's track shows while it is paged follows the
// scroll bar the user is on, and the two buttons check and clear the six
// day boxes.
#include "calc/calc_context.h"
#include "forms/fielddef.h"

namespace dvx {

// The showcase's numbering, which its form source keeps.
namespace showcase_field {
inline constexpr int ChoiceA = 25;
inline constexpr int ChoiceB = 26;
inline constexpr int Level = 28;     // the horizontal scroll bar
inline constexpr int SetAll = 29;    // the button that reports 's'
inline constexpr int ClearAll = 30;  // the button that reports 'c'
inline constexpr int FirstDay = 34;  // the six day check boxes
inline constexpr int LastDay = 39;
inline constexpr int Bass = 41;  // the three vertical scroll bars
inline constexpr int Middle = 42;
inline constexpr int Treble = 43;
}  // namespace showcase_field

// Fills ChoiceLists with the one column of nine choices fields 25 and 26
// offer ("Choice 1 " to "Choice 9 ").
void SetUpShowcaseChoices(ChoiceLists& lists);

// The reaction to the call just made, by the current field: on a scroll bar
// DisplaySettings entry 100 becomes that bar's paging colour; the letter s
// on field 29 checks the day boxes, c on field 30 clears them, and both
// store and redraw them. Any other key or field changes nothing.
void ReactToShowcaseEdit(CalcContext& ctx, const EditState& state, FormValues& values, FieldDefs& fields);

}  // namespace dvx
