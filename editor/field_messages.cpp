#include "editor/field_messages.h"

#include <algorithm>
#include <cmath>

#include "calc/dates.h"
#include "calc/number_text.h"
#include "calc/stored_forms.h"
#include "calc/values.h"

namespace dvx {
namespace {

// Three horizontal lines and a right-pointing triangle of code page 437.
constexpr const char* kPointer = "  \xC4\xC4\xC4\x10(";

std::string LimitText(double v, int16_t k) {
  if (k == kind::Date || k == kind::EuroDate) {
    const int day = static_cast<int>(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
    return k == kind::Date ? DaysToDate(day) : DaysToEuroDate(day);
  }
  return NumberText(v);
}

}  // namespace

std::string RefusalText(int16_t storeResult, const std::string& refused, const FieldDef& field) {
  if (storeResult != store_result::ValueRefused) return "Invalid Date!" + (kPointer + refused) + ")";
  return "Value out of range!" + (kPointer + refused) + ")\r" + RangeText(field);
}

std::string RangeText(const FieldDef& field) {
  const int16_t k = ResolvedKind(field);
  return LimitText(field.MinValue, k) + " .. " + LimitText(field.MaxValue, k);
}

int16_t MessageRow(const FieldDef& field, size_t helpLength, int screenHeight, int textRows) {
  if (field.Kind < kind::Box) return static_cast<int16_t>(field.Row + 2);
  if (field.Row <= screenHeight / 2)
    return static_cast<int16_t>(textRows - static_cast<int>(helpLength / 64) - 6);
  return 5;
}

}  // namespace dvx
