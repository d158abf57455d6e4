// A typed value as a field stores it. The first bytes describe one field
// (any kind code, a result kind, decimals, widths, limits, a currency
// symbol, a scroll position); the rest is the text typed into it, which
// ParseNumber reads as well. Checks that storing keeps every length, that a
// refused value changes nothing, that the shown text keeps the field's
// width, and that a stored text, date or masked value shown again stores
// the same.
#include <cmath>
#include <limits>

#include "calc/numbers.h"
#include "calc/stored_forms.h"
#include "calc/values.h"
#include "fuzz/fuzz_support.h"

namespace {

using dvx::fuzz::Check;

// Kind codes beyond the last, as a damaged form may hold.
constexpr int kKindCodes = 26;

constexpr double kLimits[] = {0,
                              1,
                              -1,
                              99.5,
                              -1e9,
                              1e9,
                              32767,
                              -32768,
                              2147483647.0,
                              1e300,
                              -1e300,
                              3e38,
                              -3e38,
                              0.001,
                              -0.5,
                              std::numeric_limits<double>::infinity()};

double Limit(uint8_t b) { return kLimits[b % std::size(kLimits)]; }

void CheckParseNumber(std::string_view text) {
  const dvx::ParsedNumber n = dvx::ParseNumber(text);
  Check(n.error == 0 || n.error == -1, "ParseNumber's error is neither 0 nor -1");
  if (n.error != 0) {
    Check(n.value == 0, "a refused number is not 0");
    return;
  }
  Check(std::isfinite(n.value), "ParseNumber gave a value that is not finite");
  const dvx::ParsedNumber spaced = dvx::ParseNumber(" " + std::string(text) + " ");
  Check(spaced.error == 0 && spaced.value == n.value, "blanks around a number change it");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dvx::fuzz::ByteReader in(data, size);
  dvx::FieldDefs fields(2);
  dvx::FieldDef& f = fields[1];
  f.Kind = static_cast<int16_t>(in.Byte() % kKindCodes);
  f.Bottom = static_cast<int16_t>(in.Byte() % kKindCodes);
  f.Decimals = static_cast<int8_t>(in.Byte());
  const int width = in.Byte() % 42 - 1;  // -1 and 0 as well: a damaged record
  f.LeftCol = 10;
  f.RightCol = static_cast<int16_t>(10 + width - 1);
  f.DataLen = static_cast<int16_t>(in.Byte() % 24);
  f.DataPos = 1;
  f.MinValue = Limit(in.Byte());
  f.MaxValue = Limit(in.Byte());
  if (in.Byte() % 2 == 1) f.MinValue = -f.MinValue;
  f.Attr = in.Word();
  const uint8_t currency = in.Byte();
  if (currency % 3 == 1) dvx::SetFixedText(f.CurrencyText, "DM");
  if (currency % 3 == 2) dvx::SetFixedText(f.CurrencyText, "\x9c");
  const bool exactText = in.Byte() % 4 == 0;  // otherwise padded or cut to the width
  fields[0].FieldCount() = 1;
  fields[0].RecordLength() = f.DataLen;

  const std::string_view typed = in.Rest();
  CheckParseNumber(typed);

  dvx::FormValues values(1);
  std::string& record = values(0, dvx::column::Text);
  record.assign(static_cast<size_t>(f.DataLen), ' ');
  std::string text(typed);
  if (!exactText) text.resize(static_cast<size_t>(std::max(width, 0)), ' ');
  values(1, dvx::column::Text) = text;

  const int16_t result = dvx::StoreFieldValue(1, values, fields);
  Check(result == dvx::store_result::Stored || result == dvx::store_result::ValueRefused ||
            result == dvx::store_result::NotADate,
        "StoreFieldValue gave no result it has");
  Check(record.size() == static_cast<size_t>(f.DataLen), "storing changed the record's length");
  if (result == dvx::store_result::ValueRefused) {
    Check(values(1, dvx::column::Text) == text, "a refused value changed the text");
    Check(record == std::string(static_cast<size_t>(f.DataLen), ' '), "a refused value changed the record");
  } else {
    Check(values(1, dvx::column::Text).size() == text.size(), "storing changed the text's length");
  }

  const std::string stored = record;
  dvx::FormatFields(1, 1, values, fields);
  Check(record == stored, "showing a value changed the record");
  const int k = dvx::ResolvedKind(f);
  if (k == dvx::kind::Notes || k == dvx::kind::Button) return 0;
  const std::string shown = values(1, dvx::column::Text);
  // A check box shows one character, "X" or " ".
  const size_t shownWidth =
      k == dvx::kind::Box && f.MinValue != 0 ? 1 : static_cast<size_t>(std::max(width, 0));
  if (!exactText && width >= 0 && k != dvx::kind::ScrollText && k != dvx::kind::HScrollBar &&
      k != dvx::kind::VScrollBar)
    Check(shown.size() == shownWidth, "the shown text is not the field's width");

  // Numbers are shown rounded to the field's decimals, so only the others
  // must store the same once shown; and a date only in a field of a date's
  // width (a narrower one cuts the text, a wider day-first one is refused
  // whole) whose area holds the day number (the bytes a record lacks read
  // as blanks, not as a blank date).
  if (result != dvx::store_result::Stored || dvx::IsNumericKind(k)) return 0;
  if (dvx::IsDateKind(k) && (f.DataLen < 2 || width != 10)) return 0;
  Check(dvx::StoreFieldValue(1, values, fields) == dvx::store_result::Stored, "a shown value is refused");
  Check(record == stored, "a shown value stores differently");
  return 0;
}
