#include "calc/dvxcalc.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "calc/evaluate.h"
#include "calc/field_walk.h"
#include "calc/number_text.h"
#include "calc/print_fields.h"
#include "calc/stored_forms.h"
#include "calc/text_helpers.h"
#include "calc/values.h"

namespace dvx {
namespace {

struct Form {
  FormValues& values;
  FieldDefs& fields;

  bool Has(int i) const { return HasField(i, values, fields); }
  const FieldDef& Field(int i) const { return fields[static_cast<size_t>(i)]; }
};

// The field number of the reference at `at` ("F", a blank, digits); 0 when
// it names no field of the form.
int ReferencedField(const Form& form, std::string_view formula, size_t at) {
  double n = RoundHalfEven(ReadNumber(formula.substr(at + 1)));
  if (!(n >= 1 && n <= form.values.UpperBound())) return 0;
  int i = static_cast<int>(n);
  return form.Has(i) ? i : 0;
}

bool IsComparison(char c) { return c == '=' || c == '>' || c == '<'; }

// Whether the reference at `at` stands beside a comparison sign, so that a
// text value must be quoted.
bool InComparison(std::string_view formula, size_t at) {
  for (size_t i = at; i-- > 0;) {
    if (formula[i] != ' ') {
      if (IsComparison(formula[i])) return true;
      break;
    }
  }
  for (size_t i = at + kReferenceWidth; i < formula.size(); ++i) {
    if (formula[i] != ' ') return IsComparison(formula[i]);
  }
  return false;
}

// The text that stands for field n in a numeric formula: its stored value
// as number text, blanks counting as 0; a text field's displayed text.
// `blank` says whether the field holds a blank.
std::string ValueText(const Form& form, int n, std::string_view formula, size_t at, bool& blank) {
  blank = true;
  if (n == 0) return "";
  const FieldDef& f = form.Field(n);
  switch (ResolvedKind(f)) {
    case kind::Integer:
    case kind::Date:
    case kind::EuroDate:
    case kind::HScrollBar:
    case kind::VScrollBar: {
      int16_t v = StoredInteger(form.values, f);
      blank = v == kBlankInteger;
      return NumberText(blank ? 0 : v);
    }
    case kind::Long: {
      int32_t v = StoredLong(form.values, f);
      blank = v == kBlankLong;
      return NumberText(blank ? 0 : v);
    }
    case kind::Single: {
      float v = StoredSingle(form.values, f);
      blank = v == kBlankSingle;
      return NumberText(blank ? 0.0f : v);
    }
    case kind::Double:
    case kind::Currency: {
      double v = StoredDouble(form.values, f);
      blank = v <= kBlankDouble;
      return NumberText(blank ? 0.0 : v);
    }
    default: {
      const std::string& text = form.values(n, column::Text);
      blank = IsBlank(text) != 0;
      return InComparison(formula, at) ? "\"" + text + "\"" : text;
    }
  }
}

// A value text over the reference's 23 characters: left-justified, blank
// padded, cut at 23.
void PutValueText(std::string& formula, size_t at, std::string_view text) {
  std::string cell(kReferenceWidth, ' ');
  PutLeft(cell, text);
  Overwrite(formula, at, cell);
}

// The value a numeric formula gave, kept to 0 when it falls outside the
// field's MinValue..MaxValue or what its stored type holds.
double InRange(double r, const FieldDef& f, int k) {
  if (r < f.MinValue || r > f.MaxValue || !FitsStoredType(k, r)) return 0;
  return r;
}

void Recompute(CalcContext& ctx, Form& form, int e) {
  const FieldDef& f = form.Field(e);
  const int k = ResolvedKind(f);
  const bool numeric = IsNumericKind(k) || IsDateKind(k);
  std::string h = form.values(e, column::Formula);
  std::string joined;
  bool several = false;
  // A number computed from fields that are all blank is blank too, not
  // what 0 gives (a blank date plus 21 is no date in January 1980).
  bool fromBlanks = false;
  bool allBlank = true;
  // Searching on after each replaced reference keeps a value text that
  // happens to hold "F " from being taken for another reference.
  for (size_t at = h.find("F "); at != std::string::npos; at = h.find("F ", at + kReferenceWidth)) {
    const int n = ReferencedField(form, h, at);
    if (numeric) {
      bool blank = true;
      PutValueText(h, at, ValueText(form, n, h, at, blank));
      if (n != 0) {
        fromBlanks = true;
        allBlank = allBlank && blank;
      }
      continue;
    }
    if (!joined.empty()) several = true;
    if (n != 0) joined += TrimBlanks(form.values(n, column::Text));
    size_t open = h.find('"', at);
    if (open != std::string::npos) {
      size_t close = h.find('"', open + 1);
      joined += h.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    }
    PutValueText(h, at, "");
  }

  if (!joined.empty()) {
    // One reference only fills an empty field; a joined text always replaces it.
    if (IsBlank(StoredText(form.values, f)) || several) PutLeft(form.values(e, column::Text), joined);
    StoreFieldValue(e, form.values, form.fields);
    return;
  }
  const bool blank = fromBlanks && allBlank;
  double r = blank ? BlankNumber(k) : InRange(Evaluate(ctx, h), f, k);
  if (numeric && k != kind::HScrollBar && k != kind::VScrollBar) StoreNumber(form.values, f, k, r);
  FormatFields(e, e, form.values, form.fields);
}

bool OnPage(const Form& form, int pageStart, int e) {
  if (pageStart < 0 || static_cast<size_t>(pageStart) >= form.fields.size()) return false;
  return pageStart < e && e <= pageStart + form.Field(pageStart).FieldCount();
}

void Recalculate(CalcContext& ctx, Form& form, int pageStart, int changed, std::vector<int>& chain) {
  std::string key = "F";
  key += NumberText(changed);
  key += ' ';
  const int last = LastFieldIndex(form.fields);
  ForEachField(1, last, form.values, form.fields, [&](int e) {
    if (form.values(e, column::Formula).find(key) == std::string::npos) return;
    if (std::find(chain.begin(), chain.end(), e) != chain.end()) return;
    Recompute(ctx, form, e);
    if (OnPage(form, pageStart, e)) {
      int first = e;
      int to = e;
      PrintFields(ctx, first, to, form.values, form.fields);
    }
    chain.push_back(e);
    Recalculate(ctx, form, pageStart, e, chain);
    chain.pop_back();
  });
}

}  // namespace

void CalcFields(CalcContext& ctx, int pageStart, int changed, FormValues& values, FieldDefs& fields) {
  Form form{values, fields};
  std::vector<int> chain{changed};
  Recalculate(ctx, form, pageStart, changed, chain);
}

}  // namespace dvx
