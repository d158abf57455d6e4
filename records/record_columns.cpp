/*
 * Carries a record between its form and a database table. RecordColumns decides which fields get a
 * column, ColumnValue turns a field's contents into a typed SQL value, and StoreColumnValue brings
 * a cell's text back after checking it. RecordLayout, LayoutLength and LayoutKeepsBytes describe
 * how the record string is divided into fields, so that a saved string can be judged against the
 * current form. PackOtherTexts and UnpackOtherTexts carry the notes, whose text is kept per field.
 * The functions hold no state of their own; what they change is the FormValues passed in.
 */
#include "records/record_columns.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "calc/dates.h"
#include "calc/stored_forms.h"
#include "calc/text_helpers.h"
#include "device/cp437.h"

namespace dvx {
namespace {

// The character that ends a paragraph of notes.
constexpr char kParagraphEnd = 20;

bool IsNotes(const FieldDef& f) { return f.Kind == kind::Notes; }

// Folds ASCII letters only, so the bytes of a multi-byte UTF-8 character pass through unchanged.
// Serves both the comparing of column names and the reading of truth values.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Text for a TEXT column: no trailing blanks, no NULs (a database text
// cannot hold them; the record string keeps the bytes), in UTF-8 as the
// screen shows it; notes keep their line breaks.
SqlValue TextValue(std::string_view cp437, bool notes) {
  std::string text = TrimBlanks(cp437);
  std::erase(text, '\0');
  if (IsBlank(text)) return SqlValue::Null(SqlType::Text);
  if (!notes) return SqlValue::Of(SqlType::Text, Cp437GlyphsToUtf8(text));
  std::string out;
  size_t from = 0;
  // Each line is converted by itself and its break added afterwards, so '\n' reaches the column as
  // a line break and is not handed to the glyph conversion.
  for (size_t end = text.find('\n'); end != std::string::npos; from = end + 1, end = text.find('\n', from))
    out += Cp437GlyphsToUtf8(text.substr(from, end - from)) + "\n";
  return SqlValue::Of(SqlType::Text, out + Cp437GlyphsToUtf8(text.substr(from)));
}

// The caller decides what counts as blank, because the sentinel differs between types. NaN and
// infinity become NULL too.
SqlValue RealValue(SqlType type, double value, bool blank) {
  if (blank || !std::isfinite(value)) return SqlValue::Null(type);
  return SqlValue::Number(type, value);
}

SqlValue DateValue(int16_t days) {
  if (days <= kBlankInteger) return SqlValue::Null(SqlType::Date);
  const std::string mdy = DaysToDate(days);  // MM-DD-YYYY, or "%" beyond the calendar
  if (mdy.front() == '%') return SqlValue::Null(SqlType::Date);
  // Cut from fixed places: 02-29-2024 has its month at 0, its day at 3 and its year at 6, which
  // gives 2024-02-29.
  return SqlValue::Of(SqlType::Date, mdy.substr(6, 4) + "-" + mdy.substr(0, 2) + "-" + mdy.substr(3, 2));
}

// Lowest byte first: 258 in two bytes is 02 01. Bits above the given number of bytes are dropped.
void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The caller must have made sure that `bytes` bytes exist from `at` on. Going through uint8_t
// keeps a char of 0x80 or more from being sign-extended over the higher bytes.
uint32_t GetLittleEndian(std::string_view in, size_t at, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i)
    value |= uint32_t{static_cast<uint8_t>(in[at + static_cast<size_t>(i)])} << (8 * i);
  return value;
}

}  // namespace

std::optional<SqlType> ColumnType(const FieldDef& field) {
  // A Box is told apart by its MinValue alone: 0 means it holds no value, anything else makes it a
  // Boolean column.
  if (field.Kind == kind::Button || (field.Kind == kind::Box && field.MinValue == 0)) return std::nullopt;
  if (field.Kind == kind::Box) return SqlType::Boolean;
  if (IsNotes(field)) return SqlType::Text;
  // Resolving the kind first gives a calculated field the type of its result: one that resolves to
  // Single becomes Real.
  switch (ResolvedKind(field)) {
    case kind::Integer:
    case kind::Long:
    case kind::HScrollBar:
    case kind::VScrollBar:
      return SqlType::Integer;
    case kind::Single:
    case kind::Double:
      return SqlType::Real;
    case kind::Currency:
      return SqlType::Numeric;
    case kind::Date:
    case kind::EuroDate:
      return SqlType::Date;
    default:
      return SqlType::Text;
  }
}

std::vector<RecordColumn> RecordColumns(const FieldDefs& fields) {
  std::vector<RecordColumn> columns;
  std::vector<std::string> taken;
  const int last = fields.empty() ? 0 : LastFieldIndex(fields);
  for (int i = 1; i <= last && i < static_cast<int>(fields.size()); ++i) {
    const FieldDef& f = fields[static_cast<size_t>(i)];
    const std::optional<SqlType> type = f.Kind == kind::PageHeader ? std::nullopt : ColumnType(f);
    std::string name = TrimBlanks(f.TrimmedName());
    if (!type || name.empty() || name.find('\0') != std::string::npos) continue;
    name = Cp437ToUtf8(name);
    std::string key = Lower(name);
    // The first field with a name keeps the column, so field order decides between NAME and a
    // later "name".
    if (std::find(taken.begin(), taken.end(), key) != taken.end()) continue;
    taken.push_back(std::move(key));
    // The column remembers the field's own index, not its position in this list; the two drift
    // apart as soon as one field is skipped.
    columns.push_back({i, std::move(name), *type});
  }
  return columns;
}

SqlValue ColumnValue(const RecordColumn& column, const FormValues& values, const FieldDefs& fields) {
  const FieldDef& f = fields[static_cast<size_t>(column.field)];
  if (IsNotes(f)) {
    std::string notes = values(column.field, column::Text);
    // StoreColumnValue makes the opposite replacement, so the two must change together.
    std::replace(notes.begin(), notes.end(), kParagraphEnd, '\n');
    return TextValue(notes, true);
  }
  const int k = ResolvedKind(f);
  switch (column.type) {
    case SqlType::Integer:
      if (k == kind::Long) {
        // A blank number is kept as a sentinel value, which must turn into NULL here or queries
        // would count it as a real number.
        const int32_t v = StoredLong(values, f);
        return v == kBlankLong ? SqlValue::Null(SqlType::Integer) : SqlValue::Int(v);
      } else {
        const int16_t v = StoredInteger(values, f);
        return v == kBlankInteger ? SqlValue::Null(SqlType::Integer) : SqlValue::Int(v);
      }
    case SqlType::Real:
      if (k == kind::Single) {
        const float v = StoredSingle(values, f);
        return RealValue(SqlType::Real, v, v == kBlankSingle);
      } else {
        const double v = StoredDouble(values, f);
        return RealValue(SqlType::Real, v, v <= kBlankDouble);
      }
    case SqlType::Numeric: {
      const double v = StoredDouble(values, f);
      return RealValue(SqlType::Numeric, v, v <= kBlankDouble);
    }
    case SqlType::Date:
      return DateValue(StoredInteger(values, f));
    case SqlType::Boolean:
      // Only the first character counts, and a blank one means false, so this column is never
      // NULL.
      return SqlValue::Bool(!IsBlank(StoredText(values, f).substr(0, 1)));
    default:
      return TextValue(StoredText(values, f), false);
  }
}

// Every check comes before the one call that stores, so a refused cell leaves `values` untouched.
std::string StoreColumnValue(const RecordColumn& column, std::string_view cell, FormValues& values,
                             const FieldDefs& fields) {
  const FieldDef& f = fields[static_cast<size_t>(column.field)];
  const int k = ResolvedKind(f);
  switch (column.type) {
    case SqlType::Integer:
    case SqlType::Real:
    case SqlType::Numeric: {
      double value = 0;
      auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
      // The parse must use up the whole cell: "12abc" stops after 12 and is refused.
      if (ec != std::errc() || end != cell.data() + cell.size() || cell.empty()) return "not a number";
      // from_chars accepts "nan" and "inf" as numbers, so they have to be caught separately.
      if (!std::isfinite(value)) return "not a finite number";
      if (column.type == SqlType::Integer && value != std::floor(value)) return "not a whole number";
      // The type is checked before the field's range, because a form may allow more than its type
      // can hold: 32768 in an Integer field with a maximum of 1e9 is stopped here.
      if (!FitsStoredType(k, value)) return "beyond what the field's type holds";
      if (value < f.MinValue || value > f.MaxValue) return "outside the field's range";
      StoreNumber(values, f, k, value);
      return "";
    }
    case SqlType::Date: {
      // YYYY-MM-DD as the engine reads dates, MM-DD-YYYY.
      if (cell.size() != 10 || cell[4] != '-' || cell[7] != '-') return "not a date as YYYY-MM-DD";
      const std::string mdy = std::string(cell.substr(5, 2)) + "-" + std::string(cell.substr(8, 2)) + "-" +
                              std::string(cell.substr(0, 4));
      const int16_t days = DateToDays(mdy);
      // Converting the day number back and comparing catches dates that do not exist: 2023-02-29
      // cannot come back as 02-29-2023.
      if (days <= kBlankDay || DaysToDate(days) != mdy) return "not a date the calendar has";
      if (days < f.MinValue || days > f.MaxValue) return "outside the field's range";
      StoreNumber(values, f, k, days);
      return "";
    }
    case SqlType::Boolean: {
      const std::string lower = Lower(cell);
      const bool on = lower == "1" || lower == "t" || lower == "true";
      if (!on && lower != "0" && lower != "f" && lower != "false") return "not true or false";
      // Any non-blank first character reads back as true in ColumnValue, a blank as false.
      WriteStored(values, f, on ? "X" : " ");
      return "";
    }
    default: {
      std::optional<std::string> text = Utf8ToCp437Exactly(cell);
      if (!text) return "a character code page 437 does not have";
      if (IsNotes(f)) {
        std::replace(text->begin(), text->end(), '\n', kParagraphEnd);
        values(column.field, column::Text) = std::move(*text);
        return "";
      }
      const size_t room = static_cast<size_t>(std::max<int16_t>(f.DataLen, 0));
      // Measured after the conversion, so each code page 437 character counts once: "§¶" takes 2
      // places although its UTF-8 form has 4 bytes.
      if (text->size() > room) return "longer than the field's " + std::to_string(room) + " characters";
      // Padding to the full length overwrites whatever a longer earlier text left; TextValue trims
      // it again on reading.
      text->resize(room, ' ');
      WriteStored(values, f, *text);
      return "";
    }
  }
}

std::string RecordLayout(const FieldDefs& fields) {
  std::string layout;
  const int last = fields.empty() ? 0 : LastFieldIndex(fields);
  for (int i = 1; i <= last && i < static_cast<int>(fields.size()); ++i) {
    const FieldDef& f = fields[static_cast<size_t>(i)];
    if (f.Kind == kind::PageHeader) continue;
    // The blank closing each entry matters to LayoutKeepsBytes: without it a saved "3.5" would
    // pass as the start of "3.50".
    layout += std::to_string(ResolvedKind(f)) + "." + std::to_string(f.DataLen) + " ";
  }
  return layout;
}

// Adds up the number after each dot: "1.5 2.8 " gives 13. A negative or unreadable length counts
// as 0.
size_t LayoutLength(std::string_view layout) {
  size_t length = 0;
  for (size_t dot = layout.find('.'); dot != std::string_view::npos; dot = layout.find('.', dot + 1)) {
    int n = 0;
    std::from_chars(layout.data() + dot + 1, layout.data() + layout.size(), n);
    length += static_cast<size_t>(std::max(n, 0));
  }
  return length;
}

bool LayoutKeepsBytes(std::string_view saved, std::string_view current) {
  // The empty layout needs its own test, since every string starts with an empty one.
  return !saved.empty() && current.starts_with(saved);
}

// Empty notes are packed as well, with length 0. An entry takes 14 bytes plus its text, so "first"
// needs 19.
std::string PackOtherTexts(const FormValues& values, const FieldDefs& fields) {
  std::string packed;
  for (size_t i = 1; i < fields.size(); ++i) {
    if (!IsNotes(fields[i])) continue;
    const std::string& text = values(static_cast<int>(i), column::Text);
    PutLittleEndian(packed, static_cast<uint32_t>(i), 2);
    packed.append(fields[i].Name.begin(), fields[i].Name.end());
    PutLittleEndian(packed, static_cast<uint32_t>(text.size()), 4);
    packed += text;
  }
  return packed;
}

void UnpackOtherTexts(std::string_view packed, FormValues& values, const FieldDefs& fields) {
  // Cleared up front, so a notes field that receives no text ends up empty instead of keeping its
  // old contents.
  for (size_t i = 1; i < fields.size(); ++i)
    if (IsNotes(fields[i])) values(static_cast<int>(i), column::Text).clear();
  // A named text goes to the notes field of that name wherever the form
  // now has it, an unnamed one back to its place.
  auto target = [&fields](uint32_t index, std::string_view name) -> size_t {
    const bool named = !IsBlank(name);
    for (size_t i = 1; i < fields.size(); ++i) {
      // Compares the whole fixed-width name, padding included, as PackOtherTexts wrote it.
      const bool same = std::string_view(fields[i].Name.data(), fields[i].Name.size()) == name;
      if (IsNotes(fields[i]) && (named ? same : i == index && same)) return i;
    }
    // 0 can stand for "no field" because the search starts at 1.
    return 0;
  };
  // The bytes come from a database anyone may write to: every length is
  // checked against what is there.
  constexpr size_t kHead = 2 + 8 + 4;
  size_t at = 0;
  // `at` never passes the end, so this unsigned subtraction cannot wrap round.
  while (packed.size() - at >= kHead) {
    const uint32_t index = GetLittleEndian(packed, at, 2);
    const std::string_view name = packed.substr(at + 2, 8);
    const uint32_t length = GetLittleEndian(packed, at + 10, 4);
    at += kHead;
    // Compared with the bytes that remain, since adding a huge length to `at` could overflow where
    // size_t is 32 bits. Texts already unpacked stay in place.
    if (length > packed.size() - at) break;
    if (const size_t field = target(index, name); field != 0)
      values(static_cast<int>(field), column::Text) = std::string(packed.substr(at, length));
    // Steps over the text even when no field took it, so the entries after it are still read.
    at += length;
  }
}

}  // namespace dvx
