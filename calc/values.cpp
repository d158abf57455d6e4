/*
 * Converts between the text shown for a field and its bytes in the record string. Storing handles
 * one field: a working copy of the text is checked and rewritten by kind, the record is written,
 * and the copy replaces the shown text if nothing was refused. Formatting runs the other way over
 * a range, reading the record and leaving it unchanged. Both directions choose their branch by
 * ResolvedKind, so a calculated field is handled as the kind of its result.
 */
#include "calc/values.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "calc/dates.h"
#include "calc/field_walk.h"
#include "calc/numbers.h"
#include "calc/stored_forms.h"
#include "calc/text_helpers.h"
#include "forms/ascii_case.h"

namespace dvx {
namespace {

constexpr std::string_view kPhoneMask = "(   )    -    ";
constexpr std::string_view kPostalMask = "     -    ";
constexpr std::string_view kSocialSecurityMask = "   -  -    ";

// Where a mask kind's digits sit in its displayed text: 1-based start
// position and count of each run, in stored order.
struct DigitRun {
  size_t position;
  size_t count;
};
// Each table must match the blanks of its mask. In the phone mask they are positions 2 to 4, 7 to
// 9 and 11 to 14, ten digits in all.
constexpr DigitRun kPhoneRuns[] = {{2, 3}, {7, 3}, {11, 4}};
constexpr DigitRun kPostalRuns[] = {{1, 5}, {7, 4}};
constexpr DigitRun kSocialSecurityRuns[] = {{1, 3}, {5, 2}, {8, 4}};

struct MaskLayout {
  std::string_view mask;
  std::span<const DigitRun> runs;
};

bool MaskOf(int k, MaskLayout& layout) {
  switch (k) {
    case kind::Phone:
      layout = {kPhoneMask, kPhoneRuns};
      return true;
    case kind::Postal:
      layout = {kPostalMask, kPostalRuns};
      return true;
    case kind::SocialSecurity:
      layout = {kSocialSecurityMask, kSocialSecurityRuns};
      return true;
    default:
      return false;
  }
}

// The mask's digits of a displayed text, joined (positions the text lacks
// give nothing).
std::string MaskDigits(std::string_view text, const MaskLayout& layout) {
  std::string out;
  for (const DigitRun& run : layout.runs) {
    // substr throws when its start lies past the end, so a missing run is skipped: "12345" as a
    // postal code has no position 7 and gives its first run alone. Characters are taken as they
    // are, digits or not.
    if (run.position - 1 < text.size()) out += text.substr(run.position - 1, run.count);
  }
  return out;
}

// The displayed text of stored mask digits.
void ShowMaskDigits(std::string& text, std::string_view stored, const MaskLayout& layout) {
  PutLeft(text, layout.mask);
  size_t from = 0;
  for (const DigitRun& run : layout.runs) {
    if (from < stored.size()) Overwrite(text, run.position - 1, stored.substr(from, run.count));
    // Advances even when nothing was left to show, keeping the offsets tied to the layout: the
    // phone runs start at 0, 3 and 6 in the stored digits.
    from += run.count;
  }
}

int16_t StoreNumericValue(const FieldDef& f, int k, std::string& text, FormValues& values) {
  // Blank comes first, so it is accepted even when MinValue..MaxValue excludes the sentinel, and
  // for a scroll bar it wins over Attr.
  if (IsBlank(text)) {
    StoreNumber(values, f, k, BlankNumber(k));
    return store_result::Stored;
  }
  ParsedNumber number;
  // Tests the field's own Kind, not `k`: a calculated field with a scroll-bar result still has its
  // text parsed.
  if (f.Kind == kind::HScrollBar || f.Kind == kind::VScrollBar) {
    number = {0, static_cast<double>(f.Attr)};
  } else {
    number = ParseNumber(text);
  }
  double v = number.value;
  // Must precede FormatNumber and StoreNumber, so that a refusal leaves both text and record
  // alone. The limits apply to the value before rounding.
  if (number.error != 0 || v > f.MaxValue || v < f.MinValue || !FitsStoredType(k, v))
    return store_result::ValueRefused;
  FormatNumber(v, f, text);
  StoreNumber(values, f, k, v);
  return store_result::Stored;
}

// A date refused for any reason is not written: the record keeps the
// earlier day number, as the screen keeps the earlier text.
int16_t StoreDateValue(const FieldDef& f, int k, std::string& text, FormValues& values) {
  NormalizeDate(text);
  int16_t error = store_result::Stored;
  int16_t d = kBlankDay;
  if (text != kBlankDate) {
    d = k == kind::Date ? DateToDays(text) : EuroDateToDays(text);
    // Converting back exposes impossible dates: the day number of 02-30-1990 gives a different
    // text, so the comparison fails.
    std::string c = k == kind::Date ? DaysToDate(d) : DaysToEuroDate(d);
    if (c != text) error = store_result::NotADate;
  }
  // Being out of range replaces an earlier NotADate. The blank day is exempt from the limits.
  if (d > kBlankDay && (d > f.MaxValue || d < f.MinValue)) error = store_result::ValueRefused;
  if (error == store_result::Stored) StoreNumber(values, f, kind::Date, d);
  return error;
}

// The displayed text's width: what FormatFields pads or cuts it to.
size_t DisplayWidth(const FieldDef& f, int k) {
  int w = f.RightCol - f.LeftCol + 1;
  if (k == kind::HScrollBar || k == kind::VScrollBar) w = 6;
  if (k == kind::ScrollText) w = f.DataLen;
  if (k == kind::Box) w = 1;  // "X" or " "
  return static_cast<size_t>(std::max(w, 0));
}

// Whether the stored number reads back as blank, and its value.
bool StoredNumber(const FormValues& values, const FieldDef& f, int k, double& value) {
  switch (k) {
    case kind::Long: {
      int32_t v = StoredLong(values, f);
      value = v;
      return v == kBlankLong;
    }
    case kind::Single: {
      float v = StoredSingle(values, f);
      value = v;
      return v == kBlankSingle;
    }
    case kind::Double:
    case kind::Currency:
      value = StoredDouble(values, f);
      // Less-or-equal, because doubles exist below the sentinel; those read as blank as well.
      return value <= kBlankDouble;
    default: {
      int16_t v = StoredInteger(values, f);
      value = v;
      return v == kBlankInteger;
    }
  }
}

void FormatField(const FieldDef& f, std::string& text, const FormValues& values) {
  const int k = ResolvedKind(f);
  if (k == kind::Notes || k == kind::Button || (k == kind::Box && f.MinValue == 0)) return;
  size_t w = DisplayWidth(f, k);
  // The width is set first because PutLeft and the blank fill work at the text's current length.
  if (text.size() != w) text.assign(w, ' ');
  MaskLayout layout;
  if (IsNumericKind(k)) {
    double value = 0;
    if (StoredNumber(values, f, k, value)) {
      text.assign(text.size(), ' ');
    } else {
      FormatNumber(value, f, text);
    }
  } else if (IsDateKind(k)) {
    int16_t d = StoredInteger(values, f);
    if (d > kBlankDay) {
      PutLeft(text, k == kind::Date ? DaysToDate(d) : DaysToEuroDate(d));
    } else {
      PutLeft(text, kBlankDate);
    }
  } else if (MaskOf(k, layout)) {
    ShowMaskDigits(text, StoredText(values, f), layout);
  } else {
    PutLeft(text, StoredText(values, f));
  }
}

}  // namespace

int16_t StoreFieldValue(int field, FormValues& values, const FieldDefs& fields) {
  if (!HasField(field, values, fields)) return store_result::Stored;
  const FieldDef& f = fields[static_cast<size_t>(field)];
  const int k = ResolvedKind(f);
  // Works on a copy, so a refused value cannot leave a half-rewritten text behind.
  std::string text = values(field, column::Text);
  MaskLayout layout;
  int16_t error = store_result::Stored;

  if (IsNumericKind(k)) {
    error = StoreNumericValue(f, k, text, values);
  } else if (IsDateKind(k)) {
    error = StoreDateValue(f, k, text, values);
  } else if (MaskOf(k, layout)) {
    WriteStored(values, f, MaskDigits(text, layout));
  } else if (k == kind::Notes || k == kind::Button) {
    return store_result::Stored;
  } else if (k == kind::Box) {
    if (f.MinValue != 0) WriteStored(values, f, text);
  } else {
    if (k == kind::ProperText) CapitalizeWords(text);
    if (k == kind::UpperText) UpperCaseAscii(text);
    WriteStored(values, f, text);
  }
  if (error == store_result::Stored) values(field, column::Text) = text;
  return error;
}

void FormatFields(int first, int last, FormValues& values, const FieldDefs& fields) {
  // Row 0 holds the record string itself and must not be formatted as a field's text.
  first = std::max(first, 1);
  if (last == 0) last = LastFieldIndex(fields);
  ForEachField(first, last, values, fields,
               [&](int i) { FormatField(fields[static_cast<size_t>(i)], values(i, column::Text), values); });
}

}  // namespace dvx
