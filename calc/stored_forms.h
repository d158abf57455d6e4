#pragma once
// How field values sit in the record string (FormValues row 0, column 0):
// each field's DataLen characters at DataPos, numbers little-endian binary,
// blank numbers as their type's sentinel.
#include <bit>
#include <cstdint>
#include <string_view>

#include "../forms/fielddef.h"

namespace dvx {

// Sentinels of a blank value, by stored type.
constexpr int16_t kBlankInteger = -32767;
constexpr int32_t kBlankLong = -2147483647;
constexpr float kBlankSingle = std::bit_cast<float>(uint32_t{0xFF7FFFFD});  // -3.402823E+38
constexpr double kBlankDouble =
    std::bit_cast<double>(uint64_t{0xFFEFFFFFFFFFFFE2});  // -1.79769313486231E+308

// The kind a field's value has: Kind, or Bottom for a calculated field.
inline int16_t ResolvedKind(const FieldDef& field) {
  return field.Kind == kind::Calculated ? field.Bottom : field.Kind;
}

// The sentinel a blank value of kind `k` is stored as (integers, dates and
// scroll bars the integer one).
double BlankNumber(int k);

// Integer, long, single, double, currency and the two scroll bars.
bool IsNumericKind(int k);
bool IsDateKind(int k);

// Whether `value` can be stored in the type of kind `k` once rounded as
// that kind rounds: 2-byte integers (Integer, Date, EuroDate and the scroll
// bars) take its floor, longs (Long) its nearest integer, ties to even;
// singles (Single) must stay within the single range, doubles (Double,
// Currency) be finite. The blank sentinel
// of an integer or a long is no value: stored, it would read back blank.
// Other kinds store no number, so every value fits.
bool FitsStoredType(int k, double value);

// Stores `value` in the field's area by kind `k`: the 2-byte floor for the
// 2-byte integers, the 4-byte nearest integer for Long, a single for Single,
// the double for Double and Currency. The caller has checked FitsStoredType.
void StoreNumber(FormValues& values, const FieldDef& field, int k, double value);

// The stored numbers. Bytes the record string lacks read as blanks, as in a
// record no value was stored into yet.
int16_t StoredInteger(const FormValues& values, const FieldDef& field);
int32_t StoredLong(const FormValues& values, const FieldDef& field);
float StoredSingle(const FormValues& values, const FieldDef& field);
double StoredDouble(const FormValues& values, const FieldDef& field);

// The field's DataLen stored characters (blanks where the record is short).
std::string StoredText(const FormValues& values, const FieldDef& field);

// Replaces stored characters from DataPos with `bytes`, never more than
// DataLen of them; the rest of the field's area stays as it was. A record
// string too short for the field is first padded with blanks.
void WriteStored(FormValues& values, const FieldDef& field, std::string_view bytes);

// Nearest integer, ties to even (2.5 gives 2, 3.5 gives 4).
double RoundHalfEven(double value);

}  // namespace dvx
