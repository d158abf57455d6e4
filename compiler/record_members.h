#pragma once
// The members of a FieldDef by name, for the `raw` tables of a form source:
// the words a kind does not describe (or an odd library holds) written out
// exactly. DataPos is absent: loading computes it.
#include <cstdint>
#include <span>
#include <string_view>

#include "../forms/field_members.h"
#include "source_table.h"

namespace dvx {

// Row .. Attr in record order: the members a raw table may hold.
std::span<const FieldMember> RecordMembers();

// Applies a raw table to a record: words are integers -32768..32767, texts
// strings of at most 8 characters (blank padded), reals a number or the
// double's bits as a string "0x" and 16 hex digits. `allowed` says which
// members the table may set.
void ApplyRawMembers(SourceTable& raw, FieldDef& record, bool (*allowed)(const FieldMember& member));

// A member's value as TOML text, exactly as ApplyRawMembers reads it back.
std::string RawMemberText(const FieldDef& record, const FieldMember& member);

}  // namespace dvx
