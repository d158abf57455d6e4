#include "compiler/form_decompiler.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "calc/century.h"
#include "calc/dates.h"
#include "compiler/field_reader.h"
#include "compiler/form_reader.h"
#include "compiler/record_members.h"
#include "compiler/source_kinds.h"
#include "compiler/toml_text.h"
#include "device/keys.h"

namespace dvx {
namespace {

// One key of a table and its value as TOML text.
struct Entry {
  std::string key;
  std::string value;
};
using Entries = std::vector<Entry>;

// The keys stand under [[page.field]]. The raw entries stay empty until a first build has shown
// which members the keys do not reproduce.
struct FieldText {
  Entries keys;
  Entries raw;
};

// Trailing blanks are padding. For a member of blanks only, find_last_not_of gives npos, and npos
// + 1 wraps to 0, so the whole text is erased.
std::string Text(const std::array<char, 8>& member) {
  std::string text(member.begin(), member.end());
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

bool IsColour(int16_t v) { return v >= 0 && v <= 15; }

// Whole numbers are written as integers, the rest as shortest reals.
void AddReal(Entries& keys, const std::string& key, double value) {
  std::string text;
  // The bound of 1e15 keeps the cast to int64_t exact and sends infinities to TomlReal. Negative
  // zero is kept out as well, because the integer text 0 would lose its sign.
  const bool whole =
      value == std::floor(value) && std::fabs(value) < 1e15 && !(value == 0 && std::signbit(value));
  if (whole) {
    text = std::to_string(static_cast<int64_t>(value));
  } else if (!TomlReal(value, text)) {
    return;  // left for the raw table
  }
  keys.push_back({key, text});
}

// A day number as a TOML date when it names one, else as the number.
void AddDay(Entries& keys, const std::string& key, double value) {
  // A fraction, or a number outside 16 bits, gets no key here and is left to the raw table.
  if (value != std::floor(value) || value < -32768 || value > 32767) return;
  const auto day = static_cast<int>(value);
  if (day >= kFirstDay && day <= kLastDay) {
    const std::string mdy = DaysToDate(day);  // MM-DD-YYYY
    // Reorders the parts by position: 03-15-1990 becomes 1990-03-15, which TOML reads as a date
    // without quotes.
    keys.push_back({key, mdy.substr(6, 4) + "-" + mdy.substr(0, 2) + "-" + mdy.substr(3, 2)});
  } else {
    keys.push_back({key, std::to_string(day)});
  }
}

void AddKey(Entries& keys, int16_t code) {
  const KeyInfo* key = FindKeyByCode(code);
  // The name is used only if looking it up leads back to the same entry. A name shared by two keys
  // could otherwise come back as the other key's code.
  if (key && FindKeyByName(key->name) == key) {
    keys.push_back({"key", TomlString(key->name)});
  } else {
    keys.push_back({"key", std::to_string(code)});
  }
}

void AddWord(Entries& keys, const std::string& key, int v) { keys.push_back({key, std::to_string(v)}); }

// Decimals, limits, currency and the two-state characters of a value kind;
// a value the reader would refuse is left for the raw table.
void DescribeValue(const FieldDef& r, int16_t valueKind, Entries& keys) {
  const ValueRange range = StorableRange(valueKind);
  // Limits in reverse order are not written as keys at all; the raw comparison carries them. A
  // limit equal to the end of the kind's storable range is left out too, as it is no restriction.
  const bool limits = r.MinValue <= r.MaxValue;
  if (IsNumberKind(valueKind)) {
    if (r.Decimals >= -1 && r.Decimals <= 15 && r.Decimals != DefaultDecimals(valueKind))
      AddWord(keys, "decimals", r.Decimals);
    if (limits && r.MinValue != range.min) AddReal(keys, "min", r.MinValue);
    if (limits && r.MaxValue != range.max) AddReal(keys, "max", r.MaxValue);
  } else if (IsDateKind(valueKind)) {
    if (limits && r.MinValue != range.min) AddDay(keys, "min", r.MinValue);
    if (limits && r.MaxValue != range.max) AddDay(keys, "max", r.MaxValue);
  }
  if (valueKind == kind::Currency) {
    std::string symbol = Text(r.CurrencyText);
    if (!symbol.empty() && symbol.find('\0') == std::string::npos)
      keys.push_back({"currency", TomlText(symbol)});
  }
  // The two characters stand at positions 0 and 2 of FormatText.
  if (valueKind == kind::TwoState)
    keys.push_back({"characters", TomlText(std::string{r.FormatText[0], r.FormatText[2]})});
}

void DescribeCells(const FieldDef& r, Entries& keys) {
  AddWord(keys, "row", r.Row);
  AddWord(keys, "col", r.LeftCol);
  int16_t valueKind = r.Kind;
  if (r.Kind == kind::Calculated) {
    // In a calculated field Bottom holds the kind of the result, not a row. An unknown kind is
    // described as text so that the field still builds, and the raw table then restores Bottom.
    valueKind = IsResultKind(r.Bottom) ? r.Bottom : kind::Text;
    keys.push_back({"result", TomlString(ResultKindName(valueKind))});
  }
  const int width = r.RightCol - r.LeftCol + 1;
  const bool fixed = valueKind == kind::TwoState || IsDateKind(valueKind) ||
                     (valueKind >= kind::Phone && valueKind <= kind::SocialSecurity);
  // Columns are inclusive, so 10 to 19 is a width of 10. A width outside 2 to 80 is written as 2
  // to get a field that builds; the real right column then shows up as a raw difference.
  if (!fixed) AddWord(keys, "width", width >= 2 && width <= 80 ? width : 2);
  if (IsColour(r.Attr) && r.Attr != 0) AddWord(keys, "colour", r.Attr);
  if (r.Kind == kind::Notes) AddWord(keys, "rows", std::clamp(r.Bottom - r.Row + 1, 1, 60));
  if (r.Kind == kind::ScrollText) {
    if (r.DataLen >= 1) AddWord(keys, "length", r.DataLen);
    if (r.Decimals >= 1 && r.Decimals <= 5) AddWord(keys, "filter", r.Decimals);
  }
  DescribeValue(r, valueKind, keys);
}

void DescribePixels(const FieldDef& r, Entries& keys) {
  const PixelSize smallest = SmallestPixelSize(r.Kind);
  AddWord(keys, "x", r.LeftCol);
  AddWord(keys, "y", r.Row);
  // Sizes below the kind's smallest are raised to it for the same reason as cell widths: the field
  // has to build before its true edges can be put into the raw table.
  AddWord(keys, "width", std::max<int>(r.RightCol - r.LeftCol + 1, smallest.width));
  AddWord(keys, "height", std::max<int>(r.Bottom - r.Row + 1, smallest.height));
  // The pixel kinds reuse members for other purposes. In a check box LargeStep is the mark's
  // colour, Decimals the focus colour and a MinValue of -2 means checked; in a scroll bar Attr is
  // the starting value.
  if (r.Kind == kind::Box) {
    if (r.Attr != 0) AddKey(keys, r.Attr);
    if (IsColour(r.LargeStep) && r.LargeStep != kDefaultMark) AddWord(keys, "mark", r.LargeStep);
    if (IsColour(r.Decimals) && r.Decimals != kDefaultFocus) AddWord(keys, "focus", r.Decimals);
    if (r.MinValue == -2) keys.push_back({"checked", "true"});
  } else if (r.Kind == kind::Button) {
    AddKey(keys, r.Attr);
  } else {
    const double min = r.MinValue, max = r.MaxValue;
    // The range is written only as whole 16-bit numbers in rising order. Other ranges leave out
    // min, max and value together, since the value is judged against the range.
    const bool whole =
        min == std::floor(min) && max == std::floor(max) && min >= -32768 && max <= 32767 && min < max;
    if (whole) {
      if (min != 0) AddWord(keys, "min", static_cast<int>(min));
      if (max != kDefaultScrollMax) AddWord(keys, "max", static_cast<int>(max));
      if (r.Attr >= min && r.Attr <= max && r.Attr != min) AddWord(keys, "value", r.Attr);
    }
    if (r.SmallStep != kDefaultSmallStep) AddWord(keys, "small-step", r.SmallStep);
    if (r.LargeStep != kDefaultLargeStep) AddWord(keys, "large-step", r.LargeStep);
  }
}

// Either list may be empty or shorter than the fields, as a member need not have lines for them,
// so the index is checked before each use.
void DescribeLines(const FormMemberContents& member, size_t index, Entries& keys) {
  if (index < member.help.size() && !member.help[index].empty())
    keys.push_back({"help", TomlText(member.help[index])});
  if (index < member.formulas.size() && !member.formulas[index].empty())
    keys.push_back({"formula", TomlText(member.formulas[index])});
}

// A raw field, or one whose kind has no name in the source language, gets the kind key alone. Its
// members then all come from the comparison with the built record.
FieldText Describe(const FieldDef& r, bool exact) {
  FieldText f;
  if (exact || FieldKindName(r).empty()) {
    f.keys.push_back({"kind", "\"raw\""});
    return f;
  }
  f.keys.push_back({"kind", TomlString(FieldKindName(r))});
  if (IsFieldName(r.TrimmedName())) f.keys.push_back({"name", TomlText(r.TrimmedName())});
  if (r.Skip != 0) f.keys.push_back({"skip", "true"});
  if (IsPixelKind(r.Kind)) {
    DescribePixels(r, f.keys);
  } else {
    DescribeCells(r, f.keys);
  }
  return f;
}

// Every member the built record does not already have goes into raw.
void AddRawDifferences(const FieldDef& wanted, const FieldDef& built, bool header, Entries& raw) {
  raw.clear();
  for (const FieldMember& m : RecordMembers()) {
    // The header's DataLen takes no part in the comparison, so a difference there neither reaches
    // the page's raw table nor counts in the final check.
    if (header && m.word == &FieldDef::DataLen) continue;
    if (!SameMember(wanted, built, m)) raw.push_back({std::string(m.name), RawMemberText(wanted, m)});
  }
}

void WriteTable(std::string& out, const std::string& header, const Entries& entries) {
  if (header.size()) out += header + "\n";
  for (const Entry& e : entries) out += e.key + " = " + e.value + "\n";
}

struct Description {
  std::string name;
  std::string pictureFile;
  Entries form;
  Entries pageRaw;
  std::vector<FieldText> fields;
};

std::string Write(const Description& d, const FormMemberContents& member) {
  std::string out = "# " + d.name + ": written by dvk decompile. " +
                    (d.pictureFile.empty() ? "The library had no picture for it."
                                           : "The picture is " + d.pictureFile + ", taken as it is.") +
                    "\n\n";
  WriteTable(out, "[form]", d.form);
  out += "\n[picture]\n";
  if (!d.pictureFile.empty()) out += "base = " + TomlString(d.pictureFile) + "\n";
  // The picture is taken as it is, with the looks already in it, so the compiler must not draw
  // them again.
  out += "controls = false\n\n[[page]]\n";
  if (!d.pageRaw.empty()) WriteTable(out, "[page.raw]", d.pageRaw);
  for (size_t i = 0; i < d.fields.size(); ++i) {
    // Help and formula lines are added to a copy, because the same description is written twice in
    // a round. The raw table has to follow its own [[page.field]], as TOML attaches it to the
    // latest element of the array.
    Entries keys = d.fields[i].keys;
    DescribeLines(member, i, keys);
    out += "\n";
    WriteTable(out, "[[page.field]]", keys);
    if (!d.fields[i].raw.empty()) WriteTable(out, "[page.field.raw]", d.fields[i].raw);
  }
  return out;
}

// A screen mode of 0 is written as any, and a mode without a name as its number. Zero offsets and
// a zero character height are left out.
Entries DescribeForm(const std::string& name, const FieldDef& h) {
  Entries form{{"name", TomlString(name)}};
  switch (h.ScreenMode()) {
    case screen_mode::Ega:
      form.push_back({"screen", "\"ega\""});
      break;
    case screen_mode::Vga:
      form.push_back({"screen", "\"vga\""});
      break;
    case 0:
      form.push_back({"screen", "\"any\""});
      break;
    default:
      form.push_back({"screen", std::to_string(h.ScreenMode())});
      break;
  }
  // Any other height is carried by the page's raw words.
  if (h.CharHeight() != 0 && CharHeightFits(h.ScreenMode(), h.CharHeight()))
    form.push_back({"char-height", std::to_string(h.CharHeight())});
  if (h.ImageTop() != 0) form.push_back({"image-top", std::to_string(h.ImageTop())});
  if (h.ImageLeft() != 0) form.push_back({"image-left", std::to_string(h.ImageLeft())});
  if (std::optional<DateEntry> dates = FormDateEntry(h)) {
    form.push_back({"century", TomlString(std::string(CenturyRuleName(dates->century)))});
    if (dates->typeCentury) form.push_back({"type-century", "true"});
  }
  return form;
}

}  // namespace

// On success problem is empty, or names the fields that had to stay raw, so a caller should look
// at it even when the result is true. On failure source may already hold a text that was rejected.
bool DecompileForm(const std::string& name, const FormMemberContents& member, const std::string& pictureFile,
                   std::string& source, std::string& problem) {
  if (member.records.empty()) {
    problem = "the member has no records";
    return false;
  }
  // A source's page needs a field, so a form of none has no source.
  if (member.records.size() == 1) {
    problem = "the form has no fields, which a form source cannot describe";
    return false;
  }
  Description d{name, pictureFile, DescribeForm(name, member.records[0]), {}, {}};
  const size_t fieldCount = member.records.size() - 1;
  std::set<size_t> exact;
  std::string firstRefusal;
  // Refused fields become raw ones, until a description builds.
  auto refuse = [&](const SourceErrors& errors) {
    // Only a field not yet marked counts. If the errors name no new one, another round would write
    // the same text and fail the same way, so the caller gives up instead.
    bool any = false;
    for (const SourceError& e : errors.List())
      if (e.field >= 0 && exact.insert(static_cast<size_t>(e.field)).second) {
        if (firstRefusal.empty()) firstRefusal = e.message;
        any = true;
      }
    return any;
  };
  // Each repeated round has marked at least one more field as raw. With 3 fields there can be 3
  // repeats, so the fourth round returns, within the 5 the loop allows.
  for (size_t round = 0; round <= fieldCount + 1; ++round) {
    // Describe and build; then give each record the members the
    // description does not carry, and build that again.
    d.fields.clear();
    d.pageRaw.clear();
    for (size_t i = 1; i <= fieldCount; ++i)
      d.fields.push_back(Describe(member.records[i], exact.count(i - 1) != 0));
    CompiledForm built;
    SourceErrors errors;
    // This first build has no raw tables yet. It shows what the keys alone produce, which is what
    // the differences are measured against.
    if (!ReadFormSource(Write(d, member), built, errors)) {
      if (refuse(errors)) continue;
      problem = errors.List()[0].message;
      return false;
    }
    AddRawDifferences(member.records[0], built.pages[0].header, true, d.pageRaw);
    for (size_t i = 0; i < fieldCount; ++i)
      AddRawDifferences(member.records[i + 1], built.pages[0].fields[i].record, false, d.fields[i].raw);
    source = Write(d, member);
    CompiledForm check;
    SourceErrors checkErrors;
    // The raw entries can bring in values that the reader refuses although the keys alone were
    // accepted, so the completed text is read again and may send fields back as well.
    if (!ReadFormSource(source, check, checkErrors)) {
      if (refuse(checkErrors)) continue;
      problem = checkErrors.List()[0].message;
      return false;
    }
    // What the compiler makes of the final text must be the member itself.
    Entries left;
    AddRawDifferences(member.records[0], check.pages[0].header, true, left);
    // The loop must stop at the first difference: AddRawDifferences clears its list on each call,
    // so a later field that matches would wipe out the evidence of an earlier one that does not.
    for (size_t i = 0; i < fieldCount && left.empty(); ++i)
      AddRawDifferences(member.records[i + 1], check.pages[0].fields[i].record, false, left);
    if (!left.empty()) {
      problem = "the description does not give the member back";
      return false;
    }
    problem.clear();
    if (!exact.empty()) {
      std::string fields;
      // The set holds indexes from 0 in rising order, while the message counts fields from 1:
      // indexes 0 and 2 give "fields 1, 3".
      for (size_t i : exact) fields += (fields.empty() ? "" : ", ") + std::to_string(i + 1);
      problem = (exact.size() == 1 ? "field " : "fields ") + fields +
                " kept as raw records: no source field can stand there (" + firstRefusal + ")";
    }
    return true;
  }
  problem = "no description of the member builds";
  return false;
}

}  // namespace dvx
