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

// A field named in --values: its number as a string, or its name on any page.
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

namespace {

// A value as a message shows it: JSON, cut when long.
std::string Shown(const OrderedJson& value) {
  constexpr size_t kLongest = 40;
  std::string text = value.dump();
  if (text.size() <= kLongest) return text;
  size_t cut = kLongest;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
  return text.substr(0, cut) + "...";
}

// Characters of a UTF-8 text (its bytes that start one).
size_t CharacterCount(const std::string& utf8) {
  return static_cast<size_t>(std::count_if(
      utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The text a JSON value stands for in field f, or the reason it cannot.
bool PresetText(const dvx::FieldDef& f, const OrderedJson& value, std::string& text, std::string& reason) {
  if (value.is_boolean()) {
    text = value.get<bool>() ? "X" : " ";
    reason = "true and false are a check box's values";
    return f.Kind == dvx::kind::Box && f.MinValue != 0;
  }
  if (value.is_number()) {
    text = dvx::BareNumberText(value.get<double>());
  } else if (value.is_string()) {
    const std::string utf8 = value.get<std::string>();
    text = dvx::Utf8ToCp437(utf8);
    if (text.size() != CharacterCount(utf8)) {
      reason = "holds a character the form's character set lacks";
      return false;
    }
    if (f.Kind == dvx::kind::Notes) std::replace(text.begin(), text.end(), '\n', dvx::kParagraphMark);
  } else if (!value.is_null()) {
    reason = "a value is a number, a text, true, false or null";
    return false;
  }
  return true;
}

}  // namespace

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
    const int i = FieldOf(form.fields, key);
    if (i == 0) {
      error = "--values: no field " + key;
      return false;
    }
    if (!given.insert(i).second) {
      error = "--values: " + key + ": names a field given before";
      return false;
    }
    std::string text, reason;
    if (!PresetText(form.fields[static_cast<size_t>(i)], value, text, reason)) {
      error = "--values: " + key + ": " + Shown(value) + ": " + reason;
      return false;
    }
    const dvx::ValueVerdict verdict = dvx::StoreValue(ctx, i, text, form.values, form.fields);
    if (!verdict.stored) {
      error = "--values: " + key + ": " + (verdict.ruleNamesValue ? "" : Shown(value) + ": ") +
              dvx::Cp437ToUtf8(verdict.rule);
      return false;
    }
  }
  return true;
}

}  // namespace dvk
