/*
 * Converts field records to and from their stored bytes, and implements the bounds-checked text
 * tables and the searches over a form's records. Both conversions walk the same member table, so
 * they agree on every offset. The tables answer an index outside their bounds with a spare string,
 * and the searches limit the counts they read from headers to the size of the array.
 */
#include "forms/fielddef.h"

#include <algorithm>
#include <cstring>

#include "forms/ascii_case.h"
#include "forms/field_members.h"
#include "forms/little_endian.h"

namespace dvx {
FieldDef DecodeFieldDef(std::span<const uint8_t, kFieldDefSize> bytes) {
  FieldDef f;
  for (const FieldMember& m : FieldMembers()) {
    const uint8_t* at = bytes.data() + m.offset;
    switch (m.type) {
      case MemberType::Word:
        f.*m.word = LoadWord(at);
        break;
      case MemberType::Text:
        std::memcpy((f.*m.text).data(), at, 8);
        break;
      case MemberType::Real:
        f.*m.real = LoadDouble(at);
        break;
    }
  }
  return f;
}

void EncodeFieldDef(const FieldDef& f, std::span<uint8_t, kFieldDefSize> bytes) {
  for (const FieldMember& m : FieldMembers()) {
    uint8_t* at = bytes.data() + m.offset;
    switch (m.type) {
      case MemberType::Word:
        StoreWord(at, f.*m.word);
        break;
      case MemberType::Text:
        std::memcpy(at, (f.*m.text).data(), 8);
        break;
      case MemberType::Real:
        StoreDouble(at, f.*m.real);
        break;
    }
  }
}

void SetFixedText(std::array<char, 8>& member, std::string_view text) {
  // Filling first supplies the padding: "AB" becomes AB and six blanks.
  member.fill(' ');
  std::copy_n(text.begin(), std::min<size_t>(text.size(), 8), member.begin());
}

std::string FieldDef::TrimmedName() const {
  std::string name(Name.begin(), Name.end());
  // For a name of blanks only, the search gives npos; adding 1 wraps to 0 and the whole string is
  // erased.
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

void ChoiceLists::Redim(int rowUpperBound, int columnUpperBound) {
  // A bound of -1 means no rows or columns, which makes the product below 0 cells.
  rows_ = std::max(rowUpperBound, -1);
  columns_ = std::max(columnUpperBound, -1);
  cells_.assign(static_cast<size_t>(rows_ + 1) * static_cast<size_t>(columns_ + 1), std::string());
}

std::string& FormValues::operator()(int row, int column) {
  // The spare string is cleared on each such access, so an earlier stray write cannot be read
  // back.
  if (row < 0 || row > UpperBound() || column < 0 || column > 2) return (outside_.clear(), outside_);
  return rows_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

const std::string& FormValues::operator()(int row, int column) const {
  return const_cast<FormValues&>(*this)(row, column);
}

bool ChoiceLists::Inside(int row, int column) const {
  return row >= 0 && row <= rows_ && column >= 0 && column <= columns_;
}

size_t ChoiceLists::Index(int row, int column) const {
  // Cells are stored column by column. With rows 0 to 4, row 2 of column 1 is at 1 * 5 + 2 = 7.
  return static_cast<size_t>(column) * static_cast<size_t>(rows_ + 1) + static_cast<size_t>(row);
}

std::string& ChoiceLists::operator()(int row, int column) {
  if (!Inside(row, column)) return (outside_.clear(), outside_);
  return cells_[Index(row, column)];
}

const std::string& ChoiceLists::operator()(int row, int column) const {
  return const_cast<ChoiceLists&>(*this)(row, column);
}

int FindField(std::string_view name, const FieldDefs& fields) {
  if (fields.empty()) return 0;
  std::array<char, 8> wanted;
  wanted.fill(' ');
  // Brings the name into the stored form, so whole eight-byte arrays can be compared: "postalcode"
  // becomes POSTALCO. Stored names are compared as they are.
  for (size_t i = 0; i < std::min<size_t>(name.size(), 8); ++i) wanted[i] = UpperAscii(name[i]);
  // Page 1 only; a damaged count is bounded by the array.
  int count = std::min<int>(fields[0].FieldCount(), static_cast<int>(fields.size()) - 1);
  for (int i = 1; i <= count; ++i)
    if (fields[static_cast<size_t>(i)].Name == wanted) return i;
  return 0;
}

// Hops from page header to page header. With counts 3 at index 0 and 2 at index 4, the fields end
// at 3 and then at 6; if record 7 has a count of 0, or the array ends, the result is 6.
int LastFieldIndex(const FieldDefs& fields) {
  const int upper = static_cast<int>(fields.size()) - 1;
  if (upper < 0) return 0;
  int header = 0;
  for (;;) {
    // A damaged count can neither reach past the array nor walk backwards.
    int count = std::max<int>(fields[static_cast<size_t>(header)].FieldCount(), 0);
    int last = std::min(header + count, upper);
    int next = last + 1;
    // A header in the last slot would have no fields behind it, hence the strict comparison. Each
    // hop moves forward by at least one record, so the loop ends.
    if (next < upper && fields[static_cast<size_t>(next)].FieldCount() != 0) {
      header = next;
    } else {
      return last;
    }
  }
}

}  // namespace dvx
