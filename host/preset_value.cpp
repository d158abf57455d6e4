#include "host/preset_value.h"

#include <algorithm>

#include "calc/dvxcalc.h"
#include "calc/number_text.h"
#include "calc/values.h"
#include "controls/dvedits_record.h"
#include "device/cp437.h"
#include "editor/field_entry.h"
#include "forms/ascii_case.h"

namespace dvx {

int PresetField(const FieldDefs& fields, std::string_view key) {
  const int last = static_cast<int>(fields.size()) - 1;
  if (!key.empty() && key.find_first_not_of("0123456789") == std::string_view::npos) {
    const int n = key.size() <= 5 ? std::stoi(std::string(key)) : 0;
    return n >= 1 && n <= last && fields[static_cast<size_t>(n)].Kind != kind::PageHeader ? n : 0;
  }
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
  FieldDef& f = fields[static_cast<size_t>(field)];
  std::string text;
  if (value.is_boolean()) {
    text = value.get<bool>() ? "X" : " ";
  } else if (value.is_number()) {
    text = BareNumberText(value.get<double>());
  } else if (value.is_string()) {
    text = Utf8ToCp437(value.get<std::string>());
    if (f.Kind == kind::Notes) std::replace(text.begin(), text.end(), '\n', kParagraphMark);
  } else if (!value.is_null()) {
    return "a value is a number, a text, true, false or null";
  }
  std::string& cell = values(field, column::Text);
  cell = text;
  if (f.Kind == kind::ScrollText) {
    cell.resize(static_cast<size_t>(std::max<int16_t>(f.DataLen, 0)), ' ');
  } else if (f.Kind != kind::Notes && f.Kind != kind::Box && f.Kind != kind::Button) {
    PrepareFieldText(f, cell);
  }
  if (StoreFieldValue(field, values, fields) != store_result::Stored)
    return "the form refuses " + value.dump();
  CalcFields(ctx, 0, field, values, fields);
  return "";
}

}  // namespace dvx
