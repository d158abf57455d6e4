/*
 * Moves single FieldDef members between a record and their TOML form. Both directions switch on
 * the member's type and reach the value through the pointer to member in its FieldMember, so the
 * text RawMemberText writes and the forms ApplyRawMembers accepts have to change together.
 */
#include "compiler/record_members.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "compiler/toml_text.h"

namespace dvx {
// Relies on the first entry of the table being the one member raw tables leave out.
std::span<const FieldMember> RecordMembers() { return FieldMembers().subspan(1); }

void ApplyRawMembers(SourceTable& raw, FieldDef& record, bool (*allowed)(const FieldMember& member)) {
  for (const FieldMember& member : RecordMembers()) {
    // A member that is not allowed is passed over without an error here, and an absent one keeps
    // the record's value.
    if (!allowed(member) || !raw.Has(member.name)) continue;
    switch (member.type) {
      case MemberType::Word:
        if (auto v = raw.Integer(member.name, -32768, 32767)) record.*member.word = static_cast<int16_t>(*v);
        break;
      case MemberType::Text:
        if (auto text = raw.Text(member.name)) {
          if (text->size() > 8) {
            raw.Errors().Add(raw.Line(member.name), std::string(member.name) + " holds at most 8 characters");
          } else {
            SetFixedText(record.*member.text, *text);
          }
        }
        break;
      case MemberType::Real: {
        const toml::node* node = raw.Node(member.name);
        double* target = &(record.*member.real);
        // value_exact does not convert, so 5 and 5.0 need separate attempts.
        if (auto i = node->value_exact<int64_t>()) {
          *target = static_cast<double>(*i);
        } else if (auto d = node->value_exact<double>()) {
          *target = *d;
        } else if (auto s = node->value_exact<std::string>(); s && s->size() == 18 && s->starts_with("0x")) {
          uint64_t bits = 0;
          auto [end, ec] = std::from_chars(s->data() + 2, s->data() + s->size(), bits, 16);
          if (ec == std::errc() && end == s->data() + s->size()) {
            // Copying the bits keeps values that a decimal text might not carry:
            // "0x3FF0000000000000" becomes 1.0. The break skips the error below.
            std::memcpy(target, &bits, 8);
            break;
          }
          raw.Errors().Add(raw.Line(member.name),
                           std::string(member.name) + " must be a number or \"0x\" and 16 hex digits");
        } else {
          raw.Errors().Add(raw.Line(member.name),
                           std::string(member.name) + " must be a number or \"0x\" and 16 hex digits");
        }
        break;
      }
    }
  }
}

std::string RawMemberText(const FieldDef& record, const FieldMember& member) {
  const FieldDef& f = record;
  switch (member.type) {
    case MemberType::Word:
      return std::to_string(f.*member.word);
    case MemberType::Text: {
      const auto& t = f.*member.text;
      return TomlText(std::string_view(t.data(), t.size()));
    }
    case MemberType::Real: {
      double v = f.*member.real;
      std::string text;
      if (TomlReal(v, text)) return text;
      char buf[24];
      // Padded to 16 digits because the reader accepts exactly 18 characters. With its quotes and
      // the final null the text takes 21 bytes.
      std::snprintf(buf, sizeof buf, "\"0x%016llX\"",
                    static_cast<unsigned long long>(std::bit_cast<uint64_t>(v)));
      return buf;
    }
  }
  return {};
}

}  // namespace dvx
