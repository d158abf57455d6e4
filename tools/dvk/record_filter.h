#pragma once
// --where NAME=VALUE: the records whose field NAME holds VALUE, compared as
// the field's value (a number as a number, a date as a date, a check box as
// true or false), not as the text the form shows.
#include <string>

#include "darvex/context.h"

namespace dvk {

struct RecordFilter {
  int field = 0;      // 0: every record
  std::string value;  // as typed, UTF-8
};

// The filter of "NAME=VALUE" for the form; false with the reason for
// "dvk: " when there is no "=" or no such field.
bool ParseWhere(const dvx::FieldDefs& fields, const std::string& where, RecordFilter& filter,
                std::string& error);

// Whether the record `values` passes the filter.
bool RecordMatches(const RecordFilter& filter, const dvx::FieldDefs& fields, const dvx::FormValues& values);

}  // namespace dvk
