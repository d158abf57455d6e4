#pragma once
// Draws fields' current values over the form's picture.
#include "../forms/fielddef.h"
#include "calc_context.h"

namespace dvx {

// Draws fields first..last (last 0: up to the last field of the last page)
// and writes back the range used: first at least 1, last the index drawn
// to. A page header in the range is stepped over to the field after it.
//
// Text-placed fields show their displayed text opaque in their colour
// (Attr) on the background sampled from the picture under the bottom-right
// pixel of their first cell. A check box inverts its interior once per
// change of state and records the state drawn in its MinValue (-1 clear,
// -2 checked); a plain press area and a push button draw nothing. Notes,
// scrolling-text and scroll-bar fields are drawn by the context's
// paintControlField.
void PrintFields(CalcContext& ctx, int& first, int& last, const FormValues& values, FieldDefs& fields);

}  // namespace dvx
