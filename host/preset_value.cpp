/*
 * Puts a value given as JSON into a form's field. PresetField turns a key into a field index, and
 * PresetValue turns the value into the text a user would type and hands it to StoreValue, whose
 * verdict decides. Failures come back as a UTF-8 message, success as "".
 */
#include "host/preset_value.h"

#include <algorithm>

#include "calc/number_text.h"
#include "controls/dvedits_record.h"
#include "device/cp437.h"
#include "editor/field_value.h"
#include "forms/ascii_case.h"

namespace dvx {
namespace {

// A value as a message shows it: JSON, cut when long.
std::string Shown(const nlohmann::json& value) {
  constexpr size_t kLongest = 40;
  std::string text = value.dump();
  if (text.size() <= kLongest) return text;
  // The limit is in bytes, so the cut may fall inside a character: with a two-byte one at bytes 39
  // and 40, it moves back from 40 to 39.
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
bool PresetText(const FieldDef& f, const nlohmann::json& value, std::string& text, std::string& reason) {
  if (value.is_boolean()) {
    // Text and reason are both filled in before the field is tested; the caller looks at the
    // reason only when the result is false.
    text = value.get<bool>() ? "X" : " ";
    reason = "true and false are a check box's values";
    return f.Kind == kind::Box && f.MinValue != 0;
  }
  if (value.is_number()) {
    text = BareNumberText(value.get<double>());
  } else if (value.is_string()) {
    const std::string utf8 = value.get<std::string>();
    text = Utf8ToCp437(utf8);
    // Code page 437 has one byte per character, so a length that differs from the character count
    // shows that something did not convert.
    if (text.size() != CharacterCount(utf8)) {
      reason = "holds a character the form's character set lacks";
      return false;
    }
    if (f.Kind == kind::Notes) std::replace(text.begin(), text.end(), '\n', kParagraphMark);
  } else if (!value.is_null()) {
    // Arrays and objects end up here. A null passes the test above and leaves the text empty.
    reason = "a value is a number, a text, true, false or null";
    return false;
  }
  return true;
}

}  // namespace

int PresetField(const FieldDefs& fields, std::string_view key) {
  const int last = static_cast<int>(fields.size()) - 1;
  if (!key.empty() && key.find_first_not_of("0123456789") == std::string_view::npos) {
    // At most five digits are converted, which keeps std::stoi within an int's range; a longer key
    // such as "123456" becomes 0, which means no field.
    const int n = key.size() <= 5 ? std::stoi(std::string(key)) : 0;
    return n >= 1 && n <= last && fields[static_cast<size_t>(n)].Kind != kind::PageHeader ? n : 0;
  }
  // A key made only of digits never gets this far, so a field with such a name is reached by its
  // number. Among fields of the same name the lowest index wins.
  std::string name = Utf8ToCp437(key);
  UpperCaseAscii(name);
  for (int i = 1; i <= last; ++i) {
    const FieldDef& f = fields[static_cast<size_t>(i)];
    if (f.Kind != kind::PageHeader && f.TrimmedName() == name) return i;
  }
  return 0;
}

std::string PresetValue(CalcContext& ctx, int field, const nlohmann::json& value, FormValues& values,
                        FieldDefs& fields) {
  std::string text, reason;
  // The field index is used unchecked, so it must be one that exists, such as a result of
  // PresetField other than 0.
  if (!PresetText(fields[static_cast<size_t>(field)], value, text, reason))
    return Shown(value) + ": " + reason;
  const ValueVerdict verdict = StoreValue(ctx, field, text, values, fields);
  if (verdict.stored) return "";
  // The value is put in front only when the rule's own text does not already name it.
  return (verdict.ruleNamesValue ? "" : Shown(value) + ": ") + Cp437ToUtf8(verdict.rule);
}

}  // namespace dvx
