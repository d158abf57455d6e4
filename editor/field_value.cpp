#include "editor/field_value.h"

#include <algorithm>

#include "calc/dvxcalc.h"
#include "calc/numbers.h"
#include "calc/stored_forms.h"
#include "calc/text_helpers.h"
#include "calc/values.h"
#include "controls/dvedits_record.h"
#include "controls/scrollin.h"
#include "controls/scrollin_edits.h"
#include "device/key_codes.h"
#include "editor/field_entry.h"
#include "editor/field_messages.h"
#include "forms/ascii_case.h"

namespace dvx {
namespace {

constexpr const char* kUntypable = "cannot be typed";

bool IsBar(const FieldDef& f) { return f.Kind == kind::HScrollBar || f.Kind == kind::VScrollBar; }

bool Typable(unsigned char c) { return c >= key_code::FirstPrintable && c <= key_code::LastPrintable; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A character refused, as a refusal names it: a control character by its code.
std::string RefusedCharacter(char c) {
  if (!Typable(static_cast<unsigned char>(c)))
    return "character " + std::to_string(static_cast<unsigned char>(c)) + " refused";
  return Quoted(std::string(1, c)) + " refused";
}

// What a class takes, for the refusal.
std::string ClassRule(InputClass inputClass, const FieldDef& f) {
  switch (inputClass) {
    case InputClass::IntegerChars:
      return "takes only digits, blanks, \"+\" and \"-\"";
    case InputClass::RealChars:
      return "takes only digits, blanks, \"+\", \"-\", \".\" and an exponent (E or D)";
    case InputClass::MoneyChars:
      return "takes only digits, blanks, \"$\", \"+\", \"-\", \",\" and \".\"";
    case InputClass::TwoChoice: {
      const std::string two = TwoChoiceCharacters(f);
      return "takes only " + Quoted(two.substr(0, 1)) + " or " + Quoted(two.substr(1));
    }
    default:
      return kUntypable;
  }
}

// The class a value is put through: a choice field's text is edited freely
// once chosen, a scroll bar holds a whole number.
InputClass ValueClass(const FieldDef& f, int16_t k) {
  if (k == kind::Choice) return InputClass::Free;
  if (IsBar(f)) return InputClass::IntegerChars;
  return InputClassOf(k);
}

// The character typing `c` at `pos` of `text` puts there, or -1.
int Typed(InputClass inputClass, const FieldDef& f, unsigned char c, const std::string& text, int pos) {
  if (!Typable(c)) return -1;
  return TypedCharacter(inputClass, c, text, pos, TwoChoiceCharacters(f));
}

// A mask's value as it shows: the mask's length, its separators in place,
// and every other place one typing would take.
bool TakeShown(const FieldDef& f, InputClass inputClass, const std::string& mask, std::string_view value,
               const std::string& blank, std::string& text) {
  if (value.size() != blank.size()) return false;
  for (size_t p = 0; p < value.size(); ++p) {
    const bool literal = IsLiteral(mask, static_cast<int>(p + 1));
    if (literal ? value[p] != blank[p]
                : Typed(inputClass, f, static_cast<unsigned char>(value[p]), blank,
                        static_cast<int>(p + 1)) != static_cast<unsigned char>(value[p]))
      return false;
  }
  text = value;
  return true;
}

// Types `value` into the empty field, key by key, in overwrite mode: the
// class filters and converts each key, the cursor passes the mask's
// separators, and a key beyond the field's end is one too many.
bool TypeInto(const FieldDef& f, InputClass inputClass, const std::string& mask, int16_t k,
              std::string_view value, std::string& text, std::string& rule) {
  const int length = static_cast<int>(text.size());
  int pos = FirstEditable(mask);
  if (k == kind::Phone) pos = 2;
  for (const char key : value) {
    if (pos > length) {
      rule = "longer than its " + std::to_string(length) + " characters";
      return false;
    }
    const int c = Typed(inputClass, f, static_cast<unsigned char>(key), text, pos);
    if (c < 0) {
      rule = RefusedCharacter(key) + ": " + ClassRule(inputClass, f);
      return false;
    }
    PutCharacter(text, mask, pos, false, static_cast<char>(c));
    ++pos;
    if (IsLiteral(mask, pos)) pos = PassLiterals(mask, k, pos, true, length);
  }
  return true;
}

// A scrolling text: at most DataLen characters its filter takes.
bool TakeScrollText(const FieldDef& f, std::string_view value, std::string& text, std::string& rule) {
  if (value.size() > text.size()) {
    rule = "longer than its " + std::to_string(text.size()) + " characters";
    return false;
  }
  for (const char c : value) {
    if (!Typable(static_cast<unsigned char>(c)) || !FilterAccepts(f.Decimals, static_cast<uint8_t>(c))) {
      rule = RefusedCharacter(c) + ": the field's filter does not take it";
      return false;
    }
  }
  PutLeft(text, value);
  if (f.Decimals == scroll_filter::Upper) UpperCaseAscii(text);
  return true;
}

// Notes: paragraphs of characters that can be typed.
bool TakeNotes(std::string_view value, std::string& text, std::string& rule) {
  for (const char c : value) {
    if (c != kParagraphMark && !Typable(static_cast<unsigned char>(c))) {
      rule = RefusedCharacter(c) + ": " + kUntypable;
      return false;
    }
  }
  text = value;
  return true;
}

// The text the value gives the field, before StoreFieldValue's checks.
bool TextOf(const FieldDef& f, std::string_view value, std::string& text, std::string& rule) {
  const int16_t k = ResolvedKind(f);
  const bool blank = IsBlank(value) != 0;
  if (k == kind::Button || (k == kind::Box && f.MinValue == 0)) {
    rule = "holds no value";
    return blank;
  }
  if (f.Kind == kind::Calculated && f.Skip != 0) {
    rule = "is calculated from its formula";
    return false;
  }
  if (k == kind::Notes) return TakeNotes(value, text, rule);
  if (k == kind::Box) {
    text = blank ? " " : std::string(value);
    if (text == "x") text = "X";
    rule = "a check box holds \"X\" or \" \" (true or false)";
    return text == "X" || text == " ";
  }
  // The empty field: blanks and the mask's separators (a bar's own value
  // would fill its blank text).
  text.clear();
  if (IsBar(f)) {
    text.assign(6, ' ');
  } else {
    FieldDef shape = f;
    PrepareFieldText(shape, text);
  }
  if (blank) {
    rule = "holds a whole number, never a blank";
    return !IsBar(f);
  }
  const std::string_view typed = value.substr(0, TrimBlanks(value).size());
  if (k == kind::ScrollText) return TakeScrollText(f, typed, text, rule);
  const InputClass inputClass = ValueClass(f, k);
  const std::string mask = EditMaskOf(k);
  const std::string empty = text;
  if (!mask.empty() && TakeShown(f, inputClass, mask, value, empty, text)) return true;
  return TypeInto(f, inputClass, mask, k, typed, text, rule);
}

// Why StoreFieldValue refused the text, in the words the message window
// uses: "500 is above the field's maximum 100".
std::string StoreRule(int16_t result, const FieldDef& f, const std::string& text) {
  return RefusalReason(result, IsBar(f) ? std::to_string(f.Attr) : text, f);
}

}  // namespace

void PrepareRecord(FormValues& values, FieldDefs& fields) {
  std::string& record = values(0, column::Text);
  const size_t length = static_cast<size_t>(std::max<int>(fields[0].RecordLength(), 0));
  if (record.size() < length) record.resize(length, ' ');
  const int last = std::min(LastFieldIndex(fields), static_cast<int>(fields.size()) - 1);
  for (int i = 1; i <= last; ++i) {
    FieldDef& f = fields[static_cast<size_t>(i)];
    if (f.Kind == kind::PageHeader || f.Kind == kind::Notes || f.Kind == kind::Button ||
        (f.Kind == kind::Box && f.MinValue == 0))
      continue;
    PrepareFieldText(f, values(i, column::Text));
    StoreFieldValue(i, values, fields);  // a value the form cannot hold stays as it is
  }
}

ValueVerdict StoreValue(CalcContext& ctx, int field, std::string_view value, FormValues& values,
                        FieldDefs& fields) {
  ValueVerdict verdict;
  verdict.field = field;
  verdict.value = value;
  if (field < 1 || static_cast<size_t>(field) >= fields.size() || field > values.UpperBound() ||
      fields[static_cast<size_t>(field)].Kind == kind::PageHeader) {
    verdict.rule = "no such field";
    return verdict;
  }
  FieldDef& f = fields[static_cast<size_t>(field)];
  verdict.name = f.TrimmedName();
  std::string text;
  if (!TextOf(f, value, text, verdict.rule)) return verdict;
  if (values(0, column::Text).size() < static_cast<size_t>(std::max<int>(fields[0].RecordLength(), 0)))
    PrepareRecord(values, fields);
  std::string& cell = values(field, column::Text);
  const std::string before = cell;
  const int16_t attr = f.Attr;
  cell = text;
  if (IsBar(f)) PrepareFieldText(f, cell);
  const int16_t result = StoreFieldValue(field, values, fields);
  if (result != store_result::Stored) {
    verdict.rule = StoreRule(result, f, cell);
    verdict.ruleNamesValue = true;
    cell = before;
    f.Attr = attr;
    return verdict;
  }
  verdict.rule.clear();
  verdict.stored = true;
  CalcFields(ctx, 0, field, values, fields);
  return verdict;
}

}  // namespace dvx
