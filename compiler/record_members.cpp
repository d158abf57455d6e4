#include "compiler/record_members.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "compiler/toml_text.h"
#include "device/cp437.h"

namespace dvx {
namespace {

constexpr std::array<RecordMember, 17> kMembers = {{
    {"Row", MemberType::Word},
    {"LeftCol", MemberType::Word},
    {"RightCol", MemberType::Word},
    {"DataLen", MemberType::Word},
    {"Kind", MemberType::Word},
    {"FormatText", MemberType::Text},
    {"LargeStep", MemberType::Word},
    {"SmallStep", MemberType::Word},
    {"Name", MemberType::Text},
    {"Decimals", MemberType::Word},
    {"ThumbPos", MemberType::Word},
    {"Skip", MemberType::Word},
    {"Bottom", MemberType::Word},
    {"MinValue", MemberType::Real},
    {"MaxValue", MemberType::Real},
    {"CurrencyText", MemberType::Text},
    {"Attr", MemberType::Word},
}};

// One accessor per member type for both const and mutable records.
template <typename Record>
auto WordOf(Record& f, std::string_view name) -> decltype(&f.Row) {
  if (name == "Row") return &f.Row;
  if (name == "LeftCol") return &f.LeftCol;
  if (name == "RightCol") return &f.RightCol;
  if (name == "DataLen") return &f.DataLen;
  if (name == "Kind") return &f.Kind;
  if (name == "LargeStep") return &f.LargeStep;
  if (name == "SmallStep") return &f.SmallStep;
  if (name == "Decimals") return &f.Decimals;
  if (name == "ThumbPos") return &f.ThumbPos;
  if (name == "Skip") return &f.Skip;
  if (name == "Bottom") return &f.Bottom;
  if (name == "Attr") return &f.Attr;
  return nullptr;
}

template <typename Record>
auto TextOf(Record& f, std::string_view name) -> decltype(&f.Name) {
  if (name == "FormatText") return &f.FormatText;
  if (name == "Name") return &f.Name;
  if (name == "CurrencyText") return &f.CurrencyText;
  return nullptr;
}

template <typename Record>
auto RealOf(Record& f, std::string_view name) -> decltype(&f.MinValue) {
  if (name == "MinValue") return &f.MinValue;
  if (name == "MaxValue") return &f.MaxValue;
  return nullptr;
}

}  // namespace

std::span<const RecordMember> RecordMembers() { return kMembers; }

bool SameMember(const FieldDef& a, const FieldDef& b, const RecordMember& member) {
  switch (member.type) {
    case MemberType::Word:
      return *WordOf(a, member.name) == *WordOf(b, member.name);
    case MemberType::Text:
      return *TextOf(a, member.name) == *TextOf(b, member.name);
    case MemberType::Real:
      return std::bit_cast<uint64_t>(*RealOf(a, member.name)) ==
             std::bit_cast<uint64_t>(*RealOf(b, member.name));
  }
  return false;
}

void CopyMember(FieldDef& to, const FieldDef& from, const RecordMember& member) {
  switch (member.type) {
    case MemberType::Word:
      *WordOf(to, member.name) = *WordOf(from, member.name);
      break;
    case MemberType::Text:
      *TextOf(to, member.name) = *TextOf(from, member.name);
      break;
    case MemberType::Real:
      std::memcpy(RealOf(to, member.name), RealOf(from, member.name), 8);
      break;
  }
}

void ApplyRawMembers(SourceTable& raw, FieldDef& record, bool (*allowed)(std::string_view member)) {
  for (const RecordMember& member : kMembers) {
    if (!allowed(member.name) || !raw.Has(member.name)) continue;
    switch (member.type) {
      case MemberType::Word:
        if (auto v = raw.Integer(member.name, -32768, 32767))
          *WordOf(record, member.name) = static_cast<int16_t>(*v);
        break;
      case MemberType::Text:
        if (auto text = raw.Text(member.name)) {
          if (text->size() > 8) {
            raw.Errors().Add(raw.Line(member.name), std::string(member.name) + " holds at most 8 characters");
          } else {
            SetFixedText(*TextOf(record, member.name), *text);
          }
        }
        break;
      case MemberType::Real: {
        const toml::node* node = raw.Node(member.name);
        double* target = RealOf(record, member.name);
        if (auto i = node->value_exact<int64_t>()) {
          *target = static_cast<double>(*i);
        } else if (auto d = node->value_exact<double>()) {
          *target = *d;
        } else if (auto s = node->value_exact<std::string>(); s && s->size() == 18 && s->starts_with("0x")) {
          uint64_t bits = 0;
          auto [end, ec] = std::from_chars(s->data() + 2, s->data() + s->size(), bits, 16);
          if (ec == std::errc() && end == s->data() + s->size()) {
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

std::string RawMemberText(const FieldDef& record, const RecordMember& member) {
  const FieldDef& f = record;
  switch (member.type) {
    case MemberType::Word:
      return std::to_string(*WordOf(f, member.name));
    case MemberType::Text: {
      const auto& t = *TextOf(f, member.name);
      return TomlString(Cp437ToUtf8(std::string_view(t.data(), t.size())));
    }
    case MemberType::Real: {
      double v = *RealOf(f, member.name);
      std::string text;
      if (TomlReal(v, text)) return text;
      char buf[24];
      std::snprintf(buf, sizeof buf, "\"0x%016llX\"",
                    static_cast<unsigned long long>(std::bit_cast<uint64_t>(v)));
      return buf;
    }
  }
  return {};
}

}  // namespace dvx
