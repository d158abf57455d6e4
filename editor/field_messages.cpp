#include "editor/field_messages.h"

#include <algorithm>
#include <cmath>

#include "calc/dates.h"
#include "calc/number_text.h"
#include "calc/numbers.h"
#include "calc/stored_forms.h"
#include "calc/text_helpers.h"
#include "calc/values.h"

namespace dvx {
namespace {

// Three horizontal lines and a right-pointing triangle of code page 437.
constexpr const char* kPointer = "  \xC4\xC4\xC4\x10(";

std::string LimitText(double v, int16_t k) {
  if (k == kind::Date || k == kind::EuroDate) {
    // Limits are held as doubles; rounding and clamping bring a day number into the 16-bit range
    // first.
    const int day = static_cast<int>(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
    return k == kind::Date ? DaysToDate(day) : DaysToEuroDate(day);
  }
  return NumberText(v);
}

bool IsDate(int16_t k) { return k == kind::Date || k == kind::EuroDate; }

// The refused text's value: a day number for a date, else the number read.
ParsedNumber ValueOf(const std::string& refused, int16_t k) {
  if (!IsDate(k)) return ParseNumber(refused);
  const int16_t day = k == kind::Date ? DateToDays(refused) : EuroDateToDays(refused);
  return {day == kBadDay ? int16_t{-1} : int16_t{0}, static_cast<double>(day)};
}

// A value within the field's range that its stored type cannot hold: the
// blank sentinel of an integer or a long, or a number beyond a single's.
bool IsBlankSentinel(double v, int16_t k) {
  if (k == kind::Long) return std::nearbyint(v) == kBlankLong;
  return k != kind::Single && k != kind::Double && k != kind::Currency && std::floor(v) == kBlankInteger;
}

}  // namespace

std::string RefusalReason(int16_t storeResult, const std::string& refused, const FieldDef& field) {
  const int16_t k = ResolvedKind(field);
  const std::string shown =
      TrimBlanks(refused.substr(std::min(refused.find_first_not_of(' '), refused.size())));
  const ParsedNumber n = ValueOf(refused, k);
  if (storeResult != store_result::ValueRefused || n.error != 0)
    return shown + (IsDate(k) ? " is no date" : " is not a number");
  // Without the blank NumberText keeps for a sign: the words read as a sentence.
  auto text = [k](double v) { return IsDate(k) ? LimitText(v, k) : BareNumberText(v); };
  if (n.value > field.MaxValue)
    return text(n.value) + " is above the field's maximum " + text(field.MaxValue);
  if (n.value < field.MinValue)
    return text(n.value) + " is below the field's minimum " + text(field.MinValue);
  if (IsBlankSentinel(n.value, k)) return text(n.value) + " is reserved for a blank field";
  return text(n.value) + " is beyond what the field can hold";
}

std::string RefusalText(int16_t storeResult, const std::string& refused, const FieldDef& field) {
  if (storeResult != store_result::ValueRefused) return "Invalid Date!" + (kPointer + refused) + ")";
  const ParsedNumber n = ValueOf(refused, ResolvedKind(field));
  // The range would contain the sentinel: say what is wrong with it instead.
  const std::string second = n.error == 0 && n.value >= field.MinValue && n.value <= field.MaxValue
                                 ? RefusalReason(storeResult, refused, field)
                                 : RangeText(field);
  return "Value out of range!" + (kPointer + refused) + ")\r" + second;
}

std::string RangeText(const FieldDef& field) {
  const int16_t k = ResolvedKind(field);
  return LimitText(field.MinValue, k) + " .. " + LimitText(field.MaxValue, k);
}

int16_t MessageRow(const FieldDef& field, size_t helpLength, int screenHeight, int textRows) {
  if (field.Kind < kind::Box) return static_cast<int16_t>(field.Row + 2);
  // Row is in pixels here. With 30 text rows and 130 characters of help the result is 30 - 2 - 6 =
  // 22.
  if (field.Row <= screenHeight / 2)
    return static_cast<int16_t>(textRows - static_cast<int>(helpLength / 64) - 6);
  return 5;
}

}  // namespace dvx
