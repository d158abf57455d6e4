#pragma once
// The one way a value reaches a field other than by the keyboard: a host's
// preset, `dvk run --values`, an imported record. The value is put through
// the field's rules exactly as typing puts a key: its input class (the
// characters it takes, raised or capitalised as typed), its mask, its width,
// then StoreFieldValue's number, range and date checks. What typing would
// refuse is refused, naming the rule, and then nothing changes: the field's
// text, the record string and the scroll bar's value stay as they were.
#include <string>
#include <string_view>

#include "../calc/calc_context.h"
#include "../forms/fielddef.h"

namespace dvx {

// What StoreValue answers.
struct ValueVerdict {
  bool stored = false;
  int field = 0;      // the field given
  std::string name;   // its name, without the blanks that pad it
  std::string value;  // the value given, as given
  std::string rule;   // the rule the value breaks, in words; empty when stored
  // The rule is a sentence about the value itself ("500 is above the
  // field's maximum 100"), not about a character of it.
  bool ruleNamesValue = false;
};

// Stores `value` (code page 437) into field `field` as if it had been typed
// into the empty field and the field left, and recalculates what depends on
// it. A value is:
//   - blank (empty or only blanks): the field's blank, for every kind that
//     holds one (a scroll bar always holds a number);
//   - text, choice and scrolling-text kinds: the text, at most the field's
//     width (trailing blanks do not count); the scrolling text's filter holds;
//   - a two-state field: one of its two characters, in either case;
//   - numbers: the number as it would be typed ("1234.5", "$1,234.50");
//   - dates, telephone, postal and social-security numbers: as shown
//     ("12-25-1990", "(555) 123-4567") or as typed, the digits only, which
//     fill the mask's places as the keys would ("5551234567");
//   - a check box: "X" (checked, either case) or " " (clear);
//   - a scroll bar: a whole number inside its range;
//   - notes: paragraphs, each ended by a paragraph mark (character 20).
// Push buttons, plain press areas and calculated fields the cursor never
// stops on take no value. A record string shorter than the form's is first
// made a whole new record (PrepareRecord). Drawing is left to the caller
// (PrintFields), as after any change a host makes.
ValueVerdict StoreValue(CalcContext& ctx, int field, std::string_view value, FormValues& values,
                        FieldDefs& fields);

// Makes every field's text ready and stores it, the record string at least
// the form's length: what EditForm does when a form starts, and so what a
// new record holds before any value is given (numbers and dates blank,
// check boxes and scroll bars as the form draws them).
void PrepareRecord(FormValues& values, FieldDefs& fields);

}  // namespace dvx
