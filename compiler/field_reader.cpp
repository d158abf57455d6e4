/*
 * Turns one field table of a form source into a CompiledField, gathering mistakes in a shared list
 * instead of stopping at the first. ReadField starts a blank record, finds the kind and reads the
 * common keys, then hands over to ReadCellField for fields placed by character cell or
 * ReadPixelField for those placed in pixels; a raw field goes to ReadExactField instead. Record
 * words change meaning with the kind: Attr is a colour, a hot key or a scroll bar's value, and
 * Bottom an edge, a result kind or the first character shown, so read them together with Kind.
 */
#include "compiler/field_reader.h"

#include <charconv>
#include <cmath>

#include "calc/dates.h"
#include "compiler/record_members.h"
#include "compiler/source_kinds.h"
#include "compiler/source_table.h"
#include "device/cp437.h"
#include "device/keys.h"
#include "forms/library_format.h"

namespace dvx {
namespace {

// The words a field's raw table may set: all but DataPos, which loading lays out.
bool AnyMember(const FieldMember&) { return true; }

// A field may go without a name and keeps the blank one, but an empty text is an error. Length and
// F are tested first to get messages of their own, although IsFieldName refuses both as well.
void ReadName(SourceTable& t, FieldDef& r) {
  auto name = t.Text("name");
  if (!name) return;
  const int line = t.Line("name");
  if (name->size() > 8) {
    t.Errors().Add(line, "name " + Quoted(*name) + " is longer than 8 characters");
  } else if (*name == "F") {
    t.Errors().Add(line, "name 'F' cannot be used: loading marks formula references with it");
  } else if (!IsFieldName(*name)) {
    t.Errors().Add(
        line, "name " + Quoted(*name) + " must be upper-case letters, digits and _, starting with a letter");
  } else {
    SetFixedText(r.Name, *name);
  }
}

// A help or formula line: one line of the member, so no carriage return.
void ReadLine(SourceTable& t, std::string_view key, std::string& out) {
  auto text = t.Text(key);
  if (!text) return;
  // A line ending in character 26 is stored with a second one, which loading drops.
  const size_t longest = kLongestLine - (StoredLineLength(*text) - text->size());
  // The limit belongs to this very text: one that ends in character 26 must be a character
  // shorter, and the message quotes the lowered figure.
  if (text->size() > longest) {
    t.Errors().Add(t.Line(key),
                   std::string(key) + " is longer than " + std::to_string(longest) + " characters");
  } else if (text->find('\r') != std::string::npos) {
    t.Errors().Add(t.Line(key), std::string(key) + " holds a carriage return, which would end its line");
  } else {
    out = *text;
  }
}

// Stores the key code in Attr. A box may do without a key, a push button may not; the error then
// goes to the field's own line, as there is no key line to name.
void ReadHotKey(SourceTable& t, FieldDef& r, bool required, std::string_view what) {
  const toml::node* node = t.Node("key");
  if (!node) {
    if (required) t.Errors().Add(t.Line(), std::string(what) + " needs a key: the key code it reports");
    return;
  }
  // value_exact does no conversion, so 65.0 is not taken for a code. A whole number outside 16
  // bits fails here, is no text either, and ends at the last message.
  if (auto code = node->value_exact<int64_t>(); code && *code >= -32768 && *code <= 32767) {
    r.Attr = static_cast<int16_t>(*code);
  } else if (auto name = node->value_exact<std::string>()) {
    if (const KeyInfo* key = FindKeyByName(*name)) {
      r.Attr = key->Code();
    } else {
      t.Errors().Add(t.Line("key"), "hot key " + Quoted(*name) + " is no key");
    }
  } else {
    t.Errors().Add(t.Line("key"), "key must be a key name such as \"F5\" or a key code");
  }
}

// A date limit: a TOML date or a day number.
std::optional<double> ReadDay(SourceTable& t, std::string_view key) {
  const toml::node* node = t.Node(key);
  if (!node) return std::nullopt;
  if (auto date = node->value_exact<toml::date>()) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u-%02u-%04u", unsigned{date->month}, unsigned{date->day},
                  unsigned{date->year});
    int16_t day = DateToDays(text);
    // Turning the day back into text and comparing it refuses a date whose day number stands for a
    // different date.
    if (day != kBadDay && DaysToDate(day) == text) return day;
    t.Errors().Add(t.Line(key), std::string(key) + " must be a date from 1900-01-01 to 2065-11-17");
    return std::nullopt;
  }
  if (auto day = node->value_exact<int64_t>(); day && *day >= -32768 && *day <= 32767)
    return static_cast<double>(*day);
  t.Errors().Add(t.Line(key), std::string(key) + " must be a date (1990-12-31) or a day number");
  return std::nullopt;
}

// The shortest text that reads back as the same number.
std::string NumberText(double value) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, ec == std::errc() ? end : text);
}

// A limit the field's stored value cannot reach (or no number at all: NaN,
// an infinity) would make every value, or none, lie within it.
std::optional<double> ReadNumberLimit(SourceTable& t, std::string_view key, const ValueRange& range) {
  auto limit = t.Number(key);
  if (!limit) return limit;
  // This must come before the range test: comparisons with NaN are false, so NaN would pass as
  // lying within the range.
  if (!std::isfinite(*limit)) {
    t.Errors().Add(t.Line(key), std::string(key) + " must be a finite number");
    return std::nullopt;
  }
  if (*limit < range.min || *limit > range.max) {
    t.Errors().Add(t.Line(key), std::string(key) + " " + NumberText(*limit) +
                                    " lies outside what the field can hold (" + NumberText(range.min) +
                                    " to " + NumberText(range.max) + ")");
    return std::nullopt;
  }
  return limit;
}

// A limit that is missing or was refused falls back to that end of the range from StorableRange,
// so the record gets both in either case. With min 10 and max 5 the message goes to the line of
// min.
void ReadLimits(SourceTable& t, int16_t valueKind, FieldDef& r) {
  ValueRange range = StorableRange(valueKind);
  auto min = IsDateKind(valueKind) ? ReadDay(t, "min") : ReadNumberLimit(t, "min", range);
  auto max = IsDateKind(valueKind) ? ReadDay(t, "max") : ReadNumberLimit(t, "max", range);
  r.MinValue = min.value_or(range.min);
  r.MaxValue = max.value_or(range.max);
  if (r.MinValue > r.MaxValue) t.Errors().Add(t.Line(min ? "min" : "max"), "min is above max");
}

// Keys that follow from the kind of the value shown: a calculated field
// takes those of its result kind.
void ReadValueKeys(SourceTable& t, int16_t valueKind, FieldDef& r) {
  if (IsNumberKind(valueKind)) {
    r.Decimals = static_cast<int16_t>(t.Integer("decimals", -1, 15).value_or(DefaultDecimals(valueKind)));
    ReadLimits(t, valueKind, r);
  } else if (IsDateKind(valueKind)) {
    ReadLimits(t, valueKind, r);
  }
  if (valueKind == kind::Currency) {
    if (auto symbol = t.Text("currency")) {
      if (symbol->size() > 8) {
        t.Errors().Add(t.Line("currency"), "currency holds at most 8 characters");
      } else {
        SetFixedText(r.CurrencyText, *symbol);
      }
    }
  }
  if (valueKind == kind::TwoState) {
    std::string pair = t.Text("characters").value_or("YN");
    if (pair.size() != 2) {
      t.Errors().Add(t.Line("characters"), "characters must be the two characters the field accepts");
    } else {
      // The two characters are stored with a slash between them, so the default YN becomes Y/N.
      SetFixedText(r.FormatText, std::string{pair[0], '/', pair[1]});
    }
  }
}

// A fixedWidth other than 0 is dictated by the kind: the source may leave the width out, and a
// different one is reported but not used. Otherwise the width is required, and after a mistake the
// caller's own value stays in place.
void ReadWidthInCells(SourceTable& t, const std::string& what, int16_t fixedWidth, int16_t minWidth,
                      int16_t& width) {
  auto given = t.Integer("width", -32768, 32767);
  if (fixedWidth != 0) {
    if (given && *given != fixedWidth)
      t.Errors().Add(t.Line("width"), "width of " + what + " must be " + std::to_string(fixedWidth));
    width = fixedWidth;
    return;
  }
  if (!t.Has("width")) {
    t.Errors().Add(t.Line(), what + " needs a width");
    return;
  }
  if (!given) return;
  if (*given < minWidth || *given > 80) {
    t.Errors().Add(t.Line("width"),
                   "width of " + what + " must be " + std::to_string(minWidth) + " to 80 characters");
    return;
  }
  width = static_cast<int16_t>(*given);
}

// Gives 0 when the key is absent or yields no number, so the caller can go on and report further
// mistakes.
int16_t RequiredWord(SourceTable& t, std::string_view key, const std::string& what) {
  if (!t.Has(key)) {
    t.Errors().Add(t.Line(), what + " needs " + std::string(key));
    return 0;
  }
  return static_cast<int16_t>(t.Integer(key, -32768, 32767).value_or(0));
}

void ReadCellField(SourceTable& t, const FieldKind& k, const std::string& what, CompiledField& out) {
  FieldDef& r = out.record;
  r.Row = RequiredWord(t, "row", what);
  r.LeftCol = RequiredWord(t, "col", what);
  r.Attr = t.Colour("colour").value_or(0);
  out.look.background = t.Colour("background").value_or(15);

  // valueKind is the kind of the value shown, k the kind of the field. They differ only for a
  // calculated field with a good result key, whose width, value keys and data length then come
  // from the result kind. Without one, valueKind stays Calculated, Bottom becomes 0 and no value
  // keys are read.
  const FieldKind* valueKind = &k;
  if (k.code == kind::Calculated) {
    if (!t.Has("result")) {
      t.Errors().Add(t.Line(), "a calculated field needs a result kind");
    } else if (auto result = t.Text("result")) {
      const FieldKind* rk = FindFieldKind(*result);
      if (!rk || !IsResultKind(rk->code)) {
        t.Errors().Add(t.Line("result"),
                       "result " + Quoted(*result) + " is no kind a calculated field can have");
      } else {
        valueKind = rk;
      }
    }
    r.Bottom = valueKind->code == kind::Calculated ? 0 : valueKind->code;
  }

  int16_t width = 1;
  ReadWidthInCells(t, what, valueKind->fixedWidth, k.code == kind::Notes ? 2 : 1, width);
  // The right column is the last one covered: col 2 with width 4 ends at 5. After a mistake width
  // is still 1, which makes a field of one column.
  r.RightCol = static_cast<int16_t>(r.LeftCol + width - 1);

  int16_t length = 0;
  if (k.code == kind::Notes) {
    auto rows = t.Integer("rows", 1, 60);
    if (!t.Has("rows")) t.Errors().Add(t.Line(), what + " needs rows");
    // The bottom row is inclusive too: row 5 with 3 rows ends at 7.
    r.Bottom = static_cast<int16_t>(r.Row + rows.value_or(1) - 1);
  } else if (k.code == kind::ScrollText) {
    length = static_cast<int16_t>(t.Integer("length", 1, 32767).value_or(width));
    r.Decimals = static_cast<int16_t>(t.Integer("filter", 0, 5).value_or(0));
    r.Bottom = 1;  // the first character shown
  }
  if (valueKind->code != kind::Calculated) ReadValueKeys(t, valueKind->code, r);
  r.DataLen = DataLengthOf(*valueKind, width, length);
}

// A missing or too small size is reported and replaced by the minimum, so ReadPixelField can still
// work out the edges.
int16_t ReadPixelSize(SourceTable& t, std::string_view key, const std::string& what, int16_t minimum) {
  if (!t.Has(key)) {
    t.Errors().Add(t.Line(), what + " needs " + std::string(key));
    return minimum;
  }
  auto size = t.Integer(key, -32768, 32767);
  if (size && *size < minimum) {
    t.Errors().Add(t.Line(key), std::string(key) + " of " + what + " must be at least " +
                                    std::to_string(minimum) + " pixels");
    return minimum;
  }
  return static_cast<int16_t>(size.value_or(minimum));
}

void ReadPanelColours(SourceTable& t, FieldLook& look) {
  look.face = t.Colour("face").value_or(look.face);
  look.light = t.Colour("light").value_or(look.light);
  look.dark = t.Colour("dark").value_or(look.dark);
}

void ReadPixelField(SourceTable& t, const FieldKind& k, const std::string& what, CompiledField& out) {
  FieldDef& r = out.record;
  const bool horizontal = k.code == kind::HScrollBar;
  const PixelSize smallest = SmallestPixelSize(k.code);
  r.LeftCol = RequiredWord(t, "x", what);
  r.Row = RequiredWord(t, "y", what);
  // Edges are inclusive: x 100 and width 200 cover columns 100 to 299.
  r.RightCol = static_cast<int16_t>(r.LeftCol + ReadPixelSize(t, "width", what, smallest.width) - 1);
  r.Bottom = static_cast<int16_t>(r.Row + ReadPixelSize(t, "height", what, smallest.height) - 1);

  if (k.code == kind::Box) {
    // Check boxes and press areas share the code Box, so the kind's name has to tell them apart.
    const bool checkBox = k.name == "check-box";
    ReadHotKey(t, r, false, what);
    // For a box LargeStep holds the mark colour and Decimals the focus colour, not a step or a
    // number of places.
    r.LargeStep = t.Colour("mark").value_or(kDefaultMark);
    r.Decimals = t.Colour("focus").value_or(kDefaultFocus);
    if (checkBox) {
      // -2 is checked and -1 is clear; DrawCheckBox inverts the square when it finds -2.
      r.MinValue = t.Boolean("checked").value_or(false) ? -2 : -1;
      out.look.background = t.Colour("background").value_or(15);
    } else {
      out.look.draw = false;  // a press area lies over what the picture shows
    }
    r.DataLen = DataLengthOf(k, 0, 0);
  } else if (k.code == kind::Button) {
    ReadHotKey(t, r, true, what);
    out.look.caption = t.Text("caption").value_or("");
    out.look.captionColour = t.Colour("caption-colour").value_or(0);
    ReadPanelColours(t, out.look);
  } else {
    auto min = t.Integer("min", -32768, 32767).value_or(0);
    auto max = t.Integer("max", -32768, 32767).value_or(kDefaultScrollMax);
    auto value = t.Integer("value", -32768, 32767).value_or(min);
    r.SmallStep = static_cast<int16_t>(t.Integer("small-step", -32768, 32767).value_or(kDefaultSmallStep));
    r.LargeStep = static_cast<int16_t>(t.Integer("large-step", -32768, 32767).value_or(kDefaultLargeStep));
    ReadPanelColours(t, out.look);
    out.look.track = t.Colour("track").value_or(out.look.track);
    r.MinValue = static_cast<double>(min);
    r.MaxValue = static_cast<double>(max);
    r.Attr = static_cast<int16_t>(value);
    // Equal limits must be refused before ThumbPosition runs, because it divides by a scale made
    // from max - min. A min of 150 without a max also ends here, as max defaults to 100. An absent
    // value equals min and so passes the next test.
    if (max <= min) {
      t.Errors().Add(t.Line(t.Has("min") ? "min" : "max"), "max of a scroll bar must be above its min");
    } else if (value < min || value > max) {
      t.Errors().Add(t.Line("value"), "value must lie from min to max");
    } else {
      r.ThumbPos = horizontal ? ThumbPosition(r.LeftCol, r.RightCol, r.MinValue, r.MaxValue, value)
                              : ThumbPosition(r.Row, r.Bottom, r.MinValue, r.MaxValue, value);
    }
    r.DataLen = DataLengthOf(k, 0, 0);
  }
}

// A record written word for word: nothing is described, nothing checked.
void ReadExactField(SourceTable& t, CompiledField& out) {
  out.exact = true;
  out.look.draw = false;
  ReadLine(t, "help", out.help);
  ReadLine(t, "formula", out.formula);
  if (const toml::table* raw = t.Table("raw")) {
    SourceTable rt(*raw, t.Errors());
    ApplyRawMembers(rt, out.record, AnyMember);
    rt.Finish("raw");
  }
  t.Finish("a raw field");
}

}  // namespace

int16_t DefaultDecimals(int16_t valueKind) {
  switch (valueKind) {
    case kind::Single:
    case kind::Double:
      return -1;
    case kind::Currency:
      return 2;
    default:
      return 0;
  }
}

bool IsFieldName(std::string_view name) {
  bool valid = !name.empty() && name.size() <= 8 && name[0] >= 'A' && name[0] <= 'Z' && name != "F";
  for (char c : name) valid = valid && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
  return valid;
}

FieldDef BlankRecord() {
  FieldDef r;
  SetFixedText(r.FormatText, "");
  SetFixedText(r.Name, "");
  SetFixedText(r.CurrencyText, "");
  return r;
}

// Maps value onto the thumb's travel, from start + 16 at min to end - 33 at max. A bar from 100 to
// 299 showing 50 of 0 to 100 has a scale of 100 / 150, giving 75 + 100 + 16 = 191. It needs max
// above min and end - start above 49, or the scale is not a positive finite number.
int16_t ThumbPosition(int16_t start, int16_t end, double min, double max, double value) {
  const double scale = (max - min) / (end - start - 49);
  return static_cast<int16_t>(std::nearbyint((value - min) / scale + start + 16));
}

void ReadField(const toml::table& table, CompiledField& out, SourceErrors& errors) {
  SourceTable t(table, errors);
  out.line = t.Line();
  out.record = BlankRecord();
  // The line of each key is kept before anything can return, so a field given up early has them
  // too.
  for (auto&& [key, node] : table) out.keyLines[std::string(key.str())] = SourceTable::LineOf(node);

  // A field whose kind is unknown is checked no further.
  out.exact = true;
  out.look.draw = false;
  if (!t.Has("kind")) {
    errors.Add(t.Line(), "a field needs a kind");
    return;
  }
  auto kindName = t.Text("kind");
  if (!kindName) return;
  if (*kindName == "raw") {
    ReadExactField(t, out);
    return;
  }
  const FieldKind* k = FindFieldKind(*kindName);
  if (!k) {
    errors.Add(t.Line("kind"), "unknown kind " + Quoted(*kindName));
    return;
  }
  const std::string what = "a " + std::string(k->name) + " field";
  // The kind is known now, so the mark set for the early returns is taken back.
  out.exact = false;
  FieldDef& r = out.record;
  r.Kind = k->code;
  ReadName(t, r);
  if (t.Boolean("skip").value_or(false)) r.Skip = -1;
  ReadLine(t, "help", out.help);
  ReadLine(t, "formula", out.formula);
  // Must come before ReadPixelField, which turns the look off for a press area whatever this key
  // says.
  out.look.draw = t.Boolean("look").value_or(true);
  if (IsPixelKind(k->code)) {
    ReadPixelField(t, *k, what, out);
  } else {
    ReadCellField(t, *k, what, out);
  }
  if (const toml::table* raw = t.Table("raw")) {
    SourceTable rt(*raw, errors);
    // The raw members go in last and so override what the keys above put into the record.
    ApplyRawMembers(rt, r, AnyMember);
    rt.Finish("raw");
  }
  t.Finish(what);
}

}  // namespace dvx
