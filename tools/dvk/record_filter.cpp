/*
 * Splits a NAME=VALUE text into a field number and the typed value, then tests records against it
 * one at a time. ParseWhere fills the filter that RecordMatches reads. The comparison follows the
 * JSON type of the record's value and, for texts, the field's resolved kind.
 */
#include "tools/dvk/record_filter.h"

#include <charconv>

#include "calc/dates.h"
#include "calc/stored_forms.h"
#include "device/cp437.h"
#include "host/form_json.h"
#include "tools/dvk/preset_values.h"

namespace dvk {
namespace {

bool NumberOf(const std::string& text, double& number) {
  // The whole text has to be a number: from_chars stops at the first character it cannot use, so
  // "12x" leaves ptr short of end and does not match.
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, number);
  return ec == std::errc() && ptr == end;
}

// A date as typed, completed as typing completes it ("7-4-76").
std::string Typed(const RecordFilter& filter) {
  std::string text = dvx::Utf8ToCp437(filter.value);
  text.resize(10, ' ');
  dvx::NormalizeDate(text);
  return text;
}

}  // namespace

bool ParseWhere(const dvx::FieldDefs& fields, const std::string& where, RecordFilter& filter,
                std::string& error) {
  // The first "=" splits, so "A=B=C" is field A with the value "B=C".
  const size_t equals = where.find('=');
  if (equals == std::string::npos) {
    error = "--where: " + where + ": NAME=VALUE";
    return false;
  }
  filter.field = FieldOf(fields, where.substr(0, equals));
  filter.value = where.substr(equals + 1);
  if (filter.field == 0) error = "--where: no field " + where.substr(0, equals);
  return filter.field != 0;
}

bool RecordMatches(const RecordFilter& filter, const dvx::FieldDefs& fields, const dvx::FormValues& values) {
  if (filter.field == 0) return true;
  const dvx::FieldDef& f = fields[static_cast<size_t>(filter.field)];
  const nlohmann::json value = dvx::FieldValueJson(values, filter.field, f);
  // A blank field matches only an empty VALUE ("NAME="). Null is settled here because reading it
  // as a string below would throw.
  if (value.is_null()) return filter.value.empty();
  if (value.is_boolean()) return (filter.value == "true" || filter.value == "Y") == value.get<bool>();
  double number = 0;
  if (value.is_number()) return NumberOf(filter.value, number) && number == value.get<double>();
  const std::string text = dvx::Utf8ToCp437(value.get<std::string>());
  if (dvx::ResolvedKind(f) == dvx::kind::Date) return dvx::DateToDays(text) == dvx::DateToDays(Typed(filter));
  if (dvx::ResolvedKind(f) == dvx::kind::EuroDate)
    return dvx::EuroDateToDays(text) == dvx::EuroDateToDays(Typed(filter));
  return filter.value == value.get<std::string>();
}

}  // namespace dvk
