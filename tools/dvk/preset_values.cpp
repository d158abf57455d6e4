#include "tools/dvk/preset_values.h"

#include <algorithm>

#include "calc/dvxcalc.h"
#include "calc/number_text.h"
#include "calc/values.h"
#include "controls/dvedits_record.h"
#include "device/cp437.h"
#include "device/whole_file.h"
#include "editor/field_entry.h"
#include "forms/ascii_case.h"

namespace dvk {

using Json = nlohmann::json;

bool ReadJson(const std::string& file, const char* option, Json& json, std::string& error) {
  std::string text;
  if (std::string reason = dvx::ReadInputFile(file, text); !reason.empty()) {
    error = std::string(option) + ": " + file + ": " + reason;
    return false;
  }
  json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    error = std::string(option) + ": " + file + " is not JSON";
    return false;
  }
  return true;
}

int FieldOf(const dvx::FieldDefs& fields, const std::string& key) {
  const int last = static_cast<int>(fields.size()) - 1;
  if (!key.empty() && key.find_first_not_of("0123456789") == std::string::npos) {
    const int n = key.size() <= 5 ? std::stoi(key) : 0;
    return n >= 1 && n <= last && fields[static_cast<size_t>(n)].Kind != dvx::kind::PageHeader ? n : 0;
  }
  std::string name = dvx::Utf8ToCp437(key);
  dvx::UpperCaseAscii(name);
  for (int i = 1; i <= last; ++i) {
    const dvx::FieldDef& f = fields[static_cast<size_t>(i)];
    if (f.Kind != dvx::kind::PageHeader && f.TrimmedName() == name) return i;
  }
  return 0;
}

bool PresetValues(dvx::Context& ctx, const Json& json, LoadedForm& form, std::string& error) {
  if (!json.is_object()) {
    error = "--values: not a JSON object of field names and values";
    return false;
  }
  for (const auto& [key, value] : json.items()) {
    const int i = FieldOf(form.fields, key);
    if (i == 0) {
      error = "--values: no field " + key;
      return false;
    }
    dvx::FieldDef& f = form.fields[static_cast<size_t>(i)];
    std::string text;
    if (value.is_boolean()) {
      text = value.get<bool>() ? "X" : " ";
    } else if (value.is_number()) {
      text = dvx::BareNumberText(value.get<double>());
    } else if (value.is_string()) {
      text = dvx::Utf8ToCp437(value.get<std::string>());
      if (f.Kind == dvx::kind::Notes) std::replace(text.begin(), text.end(), '\n', dvx::kParagraphMark);
    } else if (!value.is_null()) {
      error = "--values: " + key + ": a value is a number, a text, true, false or null";
      return false;
    }
    std::string& cell = form.values(i, dvx::column::Text);
    cell = text;
    if (f.Kind == dvx::kind::ScrollText) {
      cell.resize(static_cast<size_t>(std::max<int16_t>(f.DataLen, 0)), ' ');
    } else if (f.Kind != dvx::kind::Notes && f.Kind != dvx::kind::Box && f.Kind != dvx::kind::Button) {
      dvx::PrepareFieldText(f, cell);
    }
    if (dvx::StoreFieldValue(i, form.values, form.fields) != dvx::store_result::Stored) {
      error = "--values: " + key + ": the form refuses " + value.dump();
      return false;
    }
    dvx::CalcFields(ctx, 0, i, form.values, form.fields);
  }
  return true;
}

bool PresetChoices(const Json& json, dvx::ChoiceLists& lists, std::string& error) {
  size_t rows = 0;
  bool good = json.is_array();
  for (const Json& column : json) {
    good = good && column.is_array();
    if (!good) break;
    rows = std::max(rows, column.size());
    for (const Json& entry : column) good = good && entry.is_string();
  }
  if (!good) {
    error = "--choices: not a JSON array of columns, each an array of texts";
    return false;
  }
  if (json.empty() || rows == 0) return true;
  lists.Redim(static_cast<int>(rows) - 1, static_cast<int>(json.size()) - 1);
  for (size_t c = 0; c < json.size(); ++c)
    for (size_t r = 0; r < json[c].size(); ++r)
      lists(static_cast<int>(r), static_cast<int>(c)) = dvx::Utf8ToCp437(json[c][r].get<std::string>());
  return true;
}

}  // namespace dvk
