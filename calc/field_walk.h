#pragma once
// How the calc layer walks a form's fields: numbers that have both a
// definition and a row of values, page headers stepped over.
#include <cstddef>

#include "../forms/fielddef.h"

namespace dvx {

inline bool HasField(int field, const FormValues& values, const FieldDefs& fields) {
  return field >= 1 && field <= values.UpperBound() && static_cast<size_t>(field) < fields.size();
}

// Calls visit(i) for fields first..last. A page header in the range is
// stepped over to the field after it; the walk ends at the first number
// with no field.
template <typename Visit>
void ForEachField(int first, int last, const FormValues& values, const FieldDefs& fields, Visit visit) {
  for (int i = first; i <= last; ++i) {
    if (HasField(i, values, fields) && fields[static_cast<size_t>(i)].Kind == kind::PageHeader) ++i;
    if (!HasField(i, values, fields)) break;
    visit(i);
  }
}

}  // namespace dvx
