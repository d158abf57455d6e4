#pragma once
// The checks of a form source that look across its fields: every field on
// the screen, no two fields of a page overlapping, names used once, and
// formulas that name only fields loaded with or before them and never
// depend on themselves. Raw fields (kind "raw") are taken as they are.
#include "compiled_form.h"
#include "source_errors.h"

namespace dvx {

void CheckForm(const CompiledForm& form, SourceErrors& errors);

// All pages share one picture, on which every page's control looks are
// drawn: fields of different pages that overlap where one of them draws
// its well show each other's. One warning per pair, at the later field.
void WarnOfOverlapsAcrossPages(const CompiledForm& form, SourceErrors& warnings);

}  // namespace dvx
