/*
 * Describes each stored member of a field record by name, offset, type and a pointer to the
 * member, so that other code can loop over a record instead of naming its members. The table is
 * checked at compile time for gaps and overlaps. The comparison picks the member pointer by the
 * entry's type, so type and pointer must agree.
 */
#include "forms/field_members.h"

#include <bit>

namespace dvx {
namespace {

// These three helpers set the one pointer that fits the type and leave the others null.
constexpr FieldMember Word(std::string_view name, size_t offset, int16_t FieldDef::*member) {
  return {name, offset, MemberType::Word, member, nullptr, nullptr};
}
constexpr FieldMember Text(std::string_view name, size_t offset, std::array<char, 8> FieldDef::*member) {
  return {name, offset, MemberType::Text, nullptr, member, nullptr};
}
constexpr FieldMember Real(std::string_view name, size_t offset, double FieldDef::*member) {
  return {name, offset, MemberType::Real, nullptr, nullptr, member};
}

constexpr std::array<FieldMember, 18> kMembers = {{
    Word("DataPos", 0, &FieldDef::DataPos),
    Word("Row", 2, &FieldDef::Row),
    Word("LeftCol", 4, &FieldDef::LeftCol),
    Word("RightCol", 6, &FieldDef::RightCol),
    Word("DataLen", 8, &FieldDef::DataLen),
    Word("Kind", 10, &FieldDef::Kind),
    Text("FormatText", 12, &FieldDef::FormatText),
    Word("LargeStep", 20, &FieldDef::LargeStep),
    Word("SmallStep", 22, &FieldDef::SmallStep),
    Text("Name", 24, &FieldDef::Name),
    Word("Decimals", 32, &FieldDef::Decimals),
    Word("ThumbPos", 34, &FieldDef::ThumbPos),
    Word("Skip", 36, &FieldDef::Skip),
    Word("Bottom", 38, &FieldDef::Bottom),
    Real("MinValue", 40, &FieldDef::MinValue),
    Real("MaxValue", 48, &FieldDef::MaxValue),
    Text("CurrencyText", 56, &FieldDef::CurrencyText),
    Word("Attr", 64, &FieldDef::Attr),
}};

// The members lie end to end and fill the record.
constexpr bool EndToEnd() {
  // Each offset must equal the sum of the sizes before it: Kind at 10 takes 2 bytes, so FormatText
  // starts at 12 and, with 8 bytes, LargeStep at 20. Attr at 64 ends the record at 66.
  size_t next = 0;
  for (const FieldMember& m : kMembers) {
    if (m.offset != next) return false;
    next += MemberSize(m.type);
  }
  return next == kFieldDefSize;
}
static_assert(EndToEnd(), "the members fill the 66-byte record end to end");

}  // namespace

std::span<const FieldMember> FieldMembers() { return kMembers; }

bool SameMember(const FieldDef& a, const FieldDef& b, const FieldMember& member) {
  switch (member.type) {
    case MemberType::Word:
      return a.*member.word == b.*member.word;
    case MemberType::Text:
      return a.*member.text == b.*member.text;
    case MemberType::Real:
      // Comparing bits makes 0.0 and -0.0 different, and a NaN equal to itself when its bits
      // match.
      return std::bit_cast<uint64_t>(a.*member.real) == std::bit_cast<uint64_t>(b.*member.real);
  }
  return false;
}

}  // namespace dvx
