#pragma once
// Reading one field of a form source ([[page.field]]) into its record, its
// help and formula lines and its look. The rules that need the other fields
// (overlaps, names, formulas) are the checks' (source_checks.h).
#include <toml++/toml.h>

#include "compiled_form.h"
#include "source_errors.h"

namespace dvx {

void ReadField(const toml::table& table, CompiledField& field, SourceErrors& errors);

// Upper-case letters, digits and _, starting with a letter, at most 8, not
// "F" (loading marks formula references with it).
bool IsFieldName(std::string_view name);

// A record with blank texts and zero words, as every record starts.
FieldDef BlankRecord();

// What a source that says nothing else gets.
inline constexpr int16_t kDefaultMark = 15;
inline constexpr int16_t kDefaultFocus = 12;
inline constexpr int16_t kDefaultSmallStep = 1;
inline constexpr int16_t kDefaultLargeStep = 10;
inline constexpr int16_t kDefaultScrollMax = 100;
int16_t DefaultDecimals(int16_t valueKind);

// The thumb position of a scroll bar showing `value`, as the bar computes it.
int16_t ThumbPosition(int16_t start, int16_t end, double min, double max, double value);

}  // namespace dvx
