#pragma once
// Numbers between text and value: reading typed numbers, the picture-mask
// formatter and the display of a number by its field's format.
#include <cstdint>
#include <string>
#include <string_view>

#include "../forms/fielddef.h"

namespace dvx {

// Reads a typed number, dropping what cannot belong to one (blanks, "$",
// ","): "$1,234.50" is 1234.5, " 12 345 " is 12345. Error 0 and the value,
// or -1 and 0 for a magnitude beyond the double range or more than 308
// integer digits.
struct ParsedNumber {
  int16_t error = -1;
  double value = 0;
};
ParsedNumber ParseNumber(std::string_view text);

// Formats `numberText` (a number text, E or D exponent) by a picture mask
// of, in this order: an optional "+" (always show the sign), an optional
// "$$" (floating dollar sign), an optional "**" with an optional "$" (fill
// with asterisks), then "#" digit places, "," and "." (one "," groups the
// integer digits by three). Rounds on the decimal digits of the text, not
// on the binary value. The result has the mask's length; a number too wide
// for it shows "%" and its rightmost characters. An invalid mask gives "".
std::string FormatUsing(std::string_view numberText, std::string_view mask);

// Writes `value` into `text` by the field's format, keeping the text's
// length: free format (Decimals < 0, and the scroll bars) right-justified
// number text; otherwise a mask of the width with Decimals places, grouped
// by thousands, and for currency the floating "$" or the CurrencyText
// symbol in its place.
void FormatNumber(double value, const FieldDef& field, std::string& text);

}  // namespace dvx
