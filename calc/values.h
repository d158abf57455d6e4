#pragma once
// Every field value exists twice: as the text shown and edited (FormValues
// column 0 of its row, at the field's display width) and as its stored form
// in the record string. These convert between the two.
#include <cstdint>

#include "../forms/fielddef.h"

namespace dvx {

// Results of StoreFieldValue.
namespace store_result {
inline constexpr int16_t Stored = 0;
inline constexpr int16_t ValueRefused = -1;  // no number, or outside MinValue..MaxValue or its stored type
inline constexpr int16_t NotADate = -2;      // date text that names no calendar date
}  // namespace store_result

// Checks field `field`'s displayed text, rewrites it in canonical form and
// packs its stored form into the record string. On a refusal neither the text
// nor the record changes.
int16_t StoreFieldValue(int field, FormValues& values, const FieldDefs& fields);

// Rebuilds the displayed texts of fields first..last from the record
// string; `last` 0 means the last field of the last page. A page header in
// the range is stepped over to the field after it.
void FormatFields(int first, int last, FormValues& values, const FieldDefs& fields);

}  // namespace dvx
