#pragma once
// The members of a field record, in record order, as one table: decoding
// and encoding the 66 bytes, the form sources' raw tables, the decompiler
// and dvk show all go by it, so a member is named in one place.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "fielddef.h"

namespace dvx {

enum class MemberType { Word, Text, Real };

struct FieldMember {
  std::string_view name;  // as in FieldDef: "DataPos", "FormatText", "MinValue"
  size_t offset;          // in the stored record
  MemberType type;
  // The one that matches `type` is set.
  int16_t FieldDef::*word = nullptr;
  std::array<char, 8> FieldDef::*text = nullptr;
  double FieldDef::*real = nullptr;
};

// DataPos .. Attr.
std::span<const FieldMember> FieldMembers();

// The stored size of a member of the type: 2, 8 or 8 bytes.
constexpr size_t MemberSize(MemberType type) { return type == MemberType::Word ? 2 : 8; }

// Whether the member is the same in both records; reals compare bit for bit.
bool SameMember(const FieldDef& a, const FieldDef& b, const FieldMember& member);

}  // namespace dvx
