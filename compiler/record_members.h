#pragma once
// The members of a FieldDef by name, for the `raw` tables of a form source:
// the words a kind does not describe (or an odd library holds) written out
// exactly. DataPos is absent: loading computes it.
#include <cstdint>
#include <span>
#include <string_view>

#include "compiler/source_table.h"
#include "forms/fielddef.h"

namespace dvx {

enum class MemberType { Word, Text, Real };

struct RecordMember {
  std::string_view name;  // as in FieldDef: "Row", "FormatText", "MinValue"
  MemberType type;
};

// Row .. Attr in record order.
std::span<const RecordMember> RecordMembers();

bool SameMember(const FieldDef& a, const FieldDef& b, const RecordMember& member);
void CopyMember(FieldDef& to, const FieldDef& from, const RecordMember& member);

// Applies a raw table to a record: words are integers -32768..32767, texts
// strings of at most 8 characters (blank padded), reals a number or the
// double's bits as a string "0x" and 16 hex digits. `allowed` says which
// members the table may set.
void ApplyRawMembers(SourceTable& raw, FieldDef& record, bool (*allowed)(std::string_view member));

// A member's value as TOML text, exactly as ApplyRawMembers reads it back.
std::string RawMemberText(const FieldDef& record, const RecordMember& member);

}  // namespace dvx
