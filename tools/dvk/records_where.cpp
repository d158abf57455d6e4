#include "tools/dvk/records_where.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "host/preset_value.h"
#include "records/record_columns.h"
#include "tools/dvk/records_import.h"

namespace dvk {
namespace {

// The value a condition compares with: a number as a number for a field of
// numbers (300.0 is 300, whatever the field would let be typed), otherwise
// as an import's CSV cell gives it.
nlohmann::json WhereValue(const dvx::FieldDef& field, const std::string& text) {
  const std::optional<dvx::SqlType> type = dvx::ColumnType(field);
  if (type == dvx::SqlType::Integer || type == dvx::SqlType::Real || type == dvx::SqlType::Numeric) {
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    if (!text.empty() && end == text.c_str() + text.size() && std::isfinite(number)) return number;
  }
  return PresetForm(field, nlohmann::json(text), true);
}

// --where NAME=VALUE as a condition on the field's value: VALUE is stored
// into a blank record as a preset would be, and the column's value it
// gives is what the records' must equal.
std::string Condition(dvx::Context& ctx, const dvx::RecordForm& form, const LoadedForm& blank,
                      const std::string& text, dvx::RecordCondition& condition) {
  const size_t equals = text.find('=');
  if (equals == std::string::npos) return "--where " + text + ": not NAME=VALUE";
  const std::string name = text.substr(0, equals);
  const int field = dvx::PresetField(blank.fields, name);
  for (size_t i = 0; i < form.columns.size(); ++i) {
    if (form.columns[i].field != field || field == 0) continue;
    LoadedForm scratch = blank;
    const nlohmann::json value =
        WhereValue(scratch.fields[static_cast<size_t>(field)], text.substr(equals + 1));
    if (std::string reason = dvx::PresetValue(ctx, field, value, scratch.values, scratch.fields);
        !reason.empty())
      return "--where " + name + ": " + reason;
    condition = {i, ColumnValue(form.columns[i], scratch.values, scratch.fields)};
    return "";
  }
  return "--where: no field " + name + " with a value";
}

}  // namespace

std::string WhereConditions(dvx::Context& ctx, const dvx::RecordForm& form, const LoadedForm& blank,
                            const std::vector<std::string>& wheres, dvx::RecordSelection& selection) {
  for (const std::string& text : wheres) {
    dvx::RecordCondition condition;
    if (std::string error = Condition(ctx, form, blank, text, condition); !error.empty()) return error;
    selection.where.push_back(std::move(condition));
  }
  return "";
}

}  // namespace dvk
