/*
 * Turns a form's fields and record into JSON. FieldValueJson reads one stored value back by the
 * field's resolved kind, and both the full report and the preset object are built on it, so a
 * value looks the same in either. Row 0 of the values table holds the record string, and rows from
 * 1 hold the text of the field with that index. Text is converted from code page 437 to UTF-8 on
 * the way out.
 */
#include "host/form_json.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "calc/dates.h"
#include "calc/number_text.h"
#include "calc/stored_forms.h"
#include "calc/text_helpers.h"
#include "calc/values.h"
#include "controls/dvedits_record.h"
#include "device/cp437.h"
#include "forms/field_kinds.h"

namespace dvx {
namespace {

using Json = nlohmann::json;

// A field's text as JSON gives it: a notes field's paragraph marks as line ends.
std::string JsonText(const FieldDef& f, std::string text) {
  // Done before the conversion, while the mark is still a single byte that can be replaced in
  // place.
  if (f.Kind == kind::Notes) std::replace(text.begin(), text.end(), kParagraphMark, '\n');
  return Cp437ToUtf8(text);
}

// A number as JSON gives it back: the engine's digits, not a float's.
Json NumberValue(double v) { return std::strtod(NumberText(v).c_str(), nullptr); }

std::string Hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  // Unsigned, so that a byte from 0x80 up does not shift as a negative number and index outside
  // the digits: 0x9C gives "9c".
  for (unsigned char b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

}  // namespace

Json FieldValueJson(const FormValues& values, int i, const FieldDef& f) {
  // The switch uses the resolved kind, while the notes test looks at the field's own Kind.
  const int16_t k = ResolvedKind(f);
  // Notes keep their text in the table, not in the record string.
  if (f.Kind == kind::Notes) {
    const std::string& text = values(i, column::Text);
    return IsBlank(text) ? Json() : Json(JsonText(f, TrimBlanks(text)));
  }
  switch (k) {
    case kind::Integer:
    case kind::HScrollBar:
    case kind::VScrollBar: {
      const int16_t v = StoredInteger(values, f);
      // Each numeric kind reserves a value for blank, which becomes null, so a blank field can be
      // told from a stored 0.
      return v == kBlankInteger ? Json() : Json(v);
    }
    case kind::Long: {
      const int32_t v = StoredLong(values, f);
      return v == kBlankLong ? Json() : Json(v);
    }
    case kind::Single: {
      const float v = StoredSingle(values, f);
      // The digits are made from the float itself; NumberValue takes a double and would widen it
      // first.
      return v <= kBlankSingle ? Json() : Json(std::strtod(NumberText(v).c_str(), nullptr));
    }
    case kind::Double:
    case kind::Currency: {
      const double v = StoredDouble(values, f);
      return v <= kBlankDouble ? Json() : NumberValue(v);
    }
    case kind::Date:
    case kind::EuroDate: {
      const int16_t d = StoredInteger(values, f);
      // Every day number up to and including kBlankDay counts as blank; later ones become text in
      // the order of the field's own date kind.
      if (d <= kBlankDay) return Json();
      return k == kind::Date ? DaysToDate(d) : DaysToEuroDate(d);
    }
    case kind::Box:
      // A box whose MinValue is 0 stores nothing and gives null; any other is true exactly when
      // its stored text begins with X.
      return f.MinValue == 0 ? Json() : Json(StoredText(values, f).starts_with('X'));  // its one character
    case kind::Button:
      return Json();
    default: {
      const std::string text = StoredText(values, f);
      return IsBlank(text) ? Json() : Json(Cp437ToUtf8(TrimBlanks(text)));
    }
  }
}

Json PresetValuesJson(const FormValues& values, const FieldDefs& fields) {
  // Starts as an object, so a form with no fields to list gives {} and not null.
  Json out = Json::object();
  const int last = LastFieldIndex(fields);
  for (int i = 1; i <= last; ++i) {
    const FieldDef& f = fields[static_cast<size_t>(i)];
    if (f.Kind == kind::PageHeader || f.Kind == kind::Button || (f.Kind == kind::Box && f.MinValue == 0))
      continue;
    const std::string name = Cp437ToUtf8(f.TrimmedName());
    // An unnamed field 4 gets the key "4", which PresetField reads back as a field number.
    const std::string key = name.empty() ? std::to_string(i) : name;
    if (out.contains(key)) continue;  // --values names the first field of a name
    out[key] = FieldValueJson(values, i, f);
  }
  return out;
}

Json FormJson(const DeviceContext& ctx, std::string_view form, const FormValues& values,
              const FieldDefs& fields, const EditState& state) {
  const int last = LastFieldIndex(fields);
  Json list = Json::array();
  for (int i = 1; i <= last; ++i) {
    const FieldDef& f = fields[static_cast<size_t>(i)];
    // Page headers are left out but still use up an index, so the "number" values can have gaps.
    if (f.Kind == kind::PageHeader) continue;
    list.push_back({{"number", i},
                    {"name", Cp437ToUtf8(f.TrimmedName())},
                    {"kind", f.Kind},
                    {"kindName", std::string(FieldKindName(f))},
                    {"text", JsonText(f, values(i, column::Text))},
                    {"value", FieldValueJson(values, i, f)}});
  }
  return {{"form", std::string(form)},
          {"formChanged", state.FormChanged},
          {"beeps", ctx.beeps},
          {"curField", state.CurField},
          {"fields", list},
          {"record", Hex(values(0, column::Text))}};
}

}  // namespace dvx
