#pragma once
// dvxcalc: the recalculation of calculated fields. Formulas (FormValues
// column 2) were prepared at load time: every field name became a
// 23-character reference, "F", a blank, the field number and blanks.
#include "../forms/fielddef.h"
#include "calc_context.h"

namespace dvx {

// Width of a field reference in a prepared formula, and of the value text
// that takes its place during recalculation.
constexpr size_t kReferenceWidth = 23;

// Recomputes, depth first, every field whose formula refers to field
// `changed`, and then what depends on each of those before going on.
// Fields of a numeric or date kind evaluate their formula with the
// referenced values; other kinds join the referenced texts and quoted
// literals. Results are stored and formatted; the fields on the page whose
// header is `pageStart` are redrawn. A field already being recalculated
// further up the same chain is left as it is, so formulas that depend on
// themselves end instead of recursing for ever.
void CalcFields(CalcContext& ctx, int pageStart, int changed, FormValues& values, FieldDefs& fields);

}  // namespace dvx
