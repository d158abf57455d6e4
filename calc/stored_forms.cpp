/*
 * Moves field values in and out of the record string as raw bytes. A number is first turned into
 * an unsigned word of its stored width, then written low byte first through WriteStored; reading
 * rebuilds the word from single bytes and reinterprets its bits. Storing takes two calls in order:
 * FitsStoredType judges the value after the kind's own rounding, then StoreNumber applies the same
 * rounding without checking again.
 */
#include "calc/stored_forms.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace dvx {
namespace {

bool HasRecord(const FormValues& values) { return values.UpperBound() >= 0; }

// Byte i of the field's area; a blank where the area or the record ends.
unsigned char StoredByte(const FormValues& values, const FieldDef& field, size_t i) {
  // The length is clamped at zero before the cast, since a negative DataLen would become a huge
  // unsigned size and let the index through.
  if (field.DataPos < 1 || i >= static_cast<size_t>(std::max<int>(field.DataLen, 0)) || !HasRecord(values))
    return ' ';
  const std::string& record = values(0, column::Text);
  size_t at = static_cast<size_t>(field.DataPos - 1) + i;
  return at < record.size() ? static_cast<unsigned char>(record[at]) : ' ';
}

// The little-endian word stored at the start of the field's area.
template <typename Word>
Word ReadWord(const FormValues& values, const FieldDef& field) {
  Word w = 0;
  // Runs from the high byte down, so the bytes 05 00 give 5. Missing bytes count as blanks (0x20):
  // an empty two-byte area reads 0x2020, which is 8224.
  for (size_t i = sizeof(Word); i-- > 0;) w = static_cast<Word>((w << 8) | StoredByte(values, field, i));
  return w;
}

template <typename Word>
void WriteWord(FormValues& values, const FieldDef& field, Word w) {
  char bytes[sizeof(Word)];
  // Shifting fixes the byte order whatever the host's own is: 1234 is 0x04D2 and goes out as D2
  // 04.
  for (size_t i = 0; i < sizeof(Word); ++i) bytes[i] = static_cast<char>((w >> (8 * i)) & 0xFF);
  WriteStored(values, field, std::string_view(bytes, sizeof(Word)));
}

bool IsIntegerStored(int k) {
  return k == kind::Integer || k == kind::Date || k == kind::EuroDate || k == kind::HScrollBar ||
         k == kind::VScrollBar;
}

}  // namespace

bool IsNumericKind(int k) {
  // Relies on the kinds from Integer to Currency having consecutive values with no other kind
  // between them.
  return (k >= kind::Integer && k <= kind::Currency) || k == kind::HScrollBar || k == kind::VScrollBar;
}

bool IsDateKind(int k) { return k == kind::Date || k == kind::EuroDate; }

double BlankNumber(int k) {
  switch (k) {
    case kind::Long:
      return kBlankLong;
    case kind::Single:
      return kBlankSingle;
    case kind::Double:
    case kind::Currency:
      return kBlankDouble;
    default:
      return kBlankInteger;
  }
}

double RoundHalfEven(double value) { return std::nearbyint(value); }

bool FitsStoredType(int k, double value) {
  if (IsIntegerStored(k)) {
    // The floor comes before the range test, so 32767.9 fits as 32767, while -32766.5 becomes
    // -32767, the sentinel, and is refused. A NaN fails these comparisons too.
    double v = std::floor(value);
    return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max() &&
           v != kBlankInteger;
  }
  if (k == kind::Long) {
    double v = RoundHalfEven(value);
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max() &&
           v != kBlankLong;
  }
  if (k == kind::Single) return std::fabs(value) <= std::numeric_limits<float>::max();
  if (k == kind::Double || k == kind::Currency) return std::isfinite(value);
  return true;
}

// Converting an out-of-range double to an integer type is undefined in C++, hence the check
// beforehand. A blank's sentinel lies within its type and needs none.
void StoreNumber(FormValues& values, const FieldDef& field, int k, double value) {
  if (IsIntegerStored(k)) {
    WriteWord(values, field, static_cast<uint16_t>(static_cast<int16_t>(std::floor(value))));
  } else if (k == kind::Long) {
    WriteWord(values, field, static_cast<uint32_t>(static_cast<int32_t>(RoundHalfEven(value))));
  } else if (k == kind::Single) {
    WriteWord(values, field, std::bit_cast<uint32_t>(static_cast<float>(value)));
  } else if (k == kind::Double || k == kind::Currency) {
    WriteWord(values, field, std::bit_cast<uint64_t>(value));
  }
}

int16_t StoredInteger(const FormValues& values, const FieldDef& field) {
  return static_cast<int16_t>(ReadWord<uint16_t>(values, field));
}

int32_t StoredLong(const FormValues& values, const FieldDef& field) {
  return static_cast<int32_t>(ReadWord<uint32_t>(values, field));
}

float StoredSingle(const FormValues& values, const FieldDef& field) {
  return std::bit_cast<float>(ReadWord<uint32_t>(values, field));
}

double StoredDouble(const FormValues& values, const FieldDef& field) {
  return std::bit_cast<double>(ReadWord<uint64_t>(values, field));
}

std::string StoredText(const FormValues& values, const FieldDef& field) {
  std::string out(static_cast<size_t>(std::max<int>(field.DataLen, 0)), ' ');
  if (field.DataPos < 1 || out.empty() || !HasRecord(values)) return out;
  const std::string& record = values(0, column::Text);
  size_t start = static_cast<size_t>(field.DataPos - 1);
  if (start < record.size()) {
    // A record of 6 characters with DataPos 5 and DataLen 4 supplies 2; the other 2 stay the
    // blanks `out` was filled with.
    size_t n = std::min(out.size(), record.size() - start);
    std::memcpy(out.data(), record.data() + start, n);
  }
  return out;
}

// `bytes` must not view the record string itself, because the resize below may move its buffer.
void WriteStored(FormValues& values, const FieldDef& field, std::string_view bytes) {
  if (field.DataPos < 1 || field.DataLen < 1 || !HasRecord(values)) return;
  std::string& record = values(0, column::Text);
  size_t start = static_cast<size_t>(field.DataPos - 1);
  size_t n = std::min(bytes.size(), static_cast<size_t>(field.DataLen));
  // Grows to the end of the written bytes, not of the field's area: 2 bytes at DataPos 1 make an
  // empty record 2 long.
  if (record.size() < start + n) record.resize(start + n, ' ');
  std::memcpy(record.data() + start, bytes.data(), n);
}

}  // namespace dvx
