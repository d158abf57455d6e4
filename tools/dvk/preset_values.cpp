#include "tools/dvk/preset_values.h"

#include <algorithm>
#include <set>

#include "calc/number_text.h"
#include "calc/stored_forms.h"
#include "calc/text_helpers.h"
#include "calc/values.h"
#include "controls/dvedits_record.h"
#include "device/cp437.h"
#include "device/whole_file.h"
#include "editor/field_entry.h"
#include "editor/field_value.h"
#include "forms/ascii_case.h"
#include "host/preset_value.h"

namespace dvk {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

namespace {

bool ReadText(const std::string& file, const char* option, std::string& text, std::string& error) {
  if (std::string reason = dvx::ReadInputFile(file, text); !reason.empty()) {
    error = std::string(option) + ": " + file + ": " + reason;
    return false;
  }
  return true;
}

}  // namespace

bool ReadJson(const std::string& file, const char* option, Json& json, std::string& error) {
  std::string text;
  if (!ReadText(file, option, text, error)) return false;
  json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    error = std::string(option) + ": " + file + " is not JSON";
    return false;
  }
  return true;
}

// --values keeps the file's order, as a user typing them would; a key
// written twice is named, not silently given its last value.
bool ReadValues(const std::string& file, OrderedJson& json, std::string& error) {
  std::string text;
  if (!ReadText(file, "--values", text, error)) return false;
  std::set<std::string> keys;
  std::string twice;
  json = OrderedJson::parse(
      text,
      [&](int depth, OrderedJson::parse_event_t event, OrderedJson& parsed) {
        if (depth == 1 && event == OrderedJson::parse_event_t::key &&
            !keys.insert(parsed.get<std::string>()).second && twice.empty())
          twice = parsed.get<std::string>();
        return true;
      },
      false);
  if (json.is_discarded()) {
    error = "--values: " + file + " is not JSON";
    return false;
  }
  if (!twice.empty()) {
    error = "--values: " + twice + ": given twice";
    return false;
  }
  return true;
}

// Each preset value, in the file's order, is stored as the user's typing
// would be, and what is calculated from it follows; the first one the form
// refuses ends the run.
bool PresetValues(dvx::Context& ctx, const OrderedJson& json, LoadedForm& form, std::string& error) {
  if (!json.is_object()) {
    error = "--values: not a JSON object of field names and values";
    return false;
  }
  std::set<int> given;
  for (const auto& [key, value] : json.items()) {
    const int i = dvx::PresetField(form.fields, key);
    if (i == 0) {
      error = "--values: no field " + key;
      return false;
    }
    if (!given.insert(i).second) {
      error = "--values: " + key + ": names a field given before";
      return false;
    }
    if (std::string reason = dvx::PresetValue(ctx, i, Json(value), form.values, form.fields);
        !reason.empty()) {
      error = "--values: " + key + ": " + reason;
      return false;
    }
  }
  return true;
}

}  // namespace dvk
