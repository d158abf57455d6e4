/*
 * Turns keystrokes into changes of a fixed-width text and readies that text beforehand. Cursor
 * positions count from 1, so position p is index p - 1, and a mask runs parallel to the text, byte
 * for byte. PrepareFieldText comes first and gives the text its width and separators; the put and
 * delete functions never change its length. For a typed key, InputClassOf's class decides in
 * TypedCharacter what is stored, PutCharacter stores it and PassLiterals carries the cursor on.
 * The caller holds text, mask and cursor between calls.
 */
#include "editor/field_entry.h"

#include <algorithm>
#include <cmath>

#include "calc/number_text.h"
#include "calc/numbers.h"
#include "calc/stored_forms.h"
#include "calc/text_helpers.h"

namespace dvx {
namespace {

constexpr std::string_view kIntegerChars = " +-1234567890";
constexpr std::string_view kRealChars = " +-.1234567890EeDd";
constexpr std::string_view kMoneyChars = " $+-,.1234567890";

// Where a date's year starts, and its century digits end (1-based).
constexpr int kDateYear = 7;
constexpr int kDateAfterCentury = 9;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The segment's end for a key at `from`: the first literal position at or
// after `from` (1-based), or the text's length + 1.
int SegmentEnd(std::string_view mask, int from, int length) {
  for (int p = std::max(from, 1); p <= length; ++p)
    if (IsLiteral(mask, p)) return p;
  return length + 1;
}

// Counts `at` from 0, unlike the masks, and writes all of `what` or nothing, so a text too narrow
// for a separator is left as it is and never grows.
void Place(std::string& text, size_t at, std::string_view what) {
  if (at + what.size() <= text.size()) text.replace(at, what.size(), what);
}

// A check box's text: "X" or " " as given, or, when it holds neither (a
// new record), the state the picture draws it in.
std::string CheckBoxText(const std::string& text, double state) {
  if (!text.empty() && (text[0] == 'X' || text[0] == 'x')) return "X";
  if (!text.empty() && text[0] == ' ') return " ";
  return state == -2 ? "X" : " ";  // -2: drawn checked, -1: drawn clear
}

}  // namespace

InputClass InputClassOf(int16_t displayKind) {
  switch (displayKind) {
    case kind::Text:
      return InputClass::Free;
    case kind::ProperText:
      return InputClass::Proper;
    case kind::UpperText:
      return InputClass::Upper;
    case kind::DigitText:
    case kind::Integer:
    case kind::Long:
    case kind::Date:
    case kind::EuroDate:
    case kind::Phone:
    case kind::Postal:
    case kind::SocialSecurity:
      return InputClass::IntegerChars;
    case kind::TwoState:
      return InputClass::TwoChoice;
    case kind::Single:
    case kind::Double:
      return InputClass::RealChars;
    case kind::Currency:
      return InputClass::MoneyChars;
    case kind::Choice:
      return InputClass::List;
    case kind::Box:
      return InputClass::Box;
    case kind::Button:
      return InputClass::Button;
    default:
      return InputClass::None;
  }
}

// Each literal must sit where PrepareFieldText places a separator: a date's positions 3 and 6 are
// its indexes 2 and 5. A phone's position 6 is the blank after the closing parenthesis, which is
// not written there.
std::string EditMaskOf(int16_t displayKind) {
  const char L = kLiteral, E = kEditable;
  switch (displayKind) {
    case kind::Date:
    case kind::EuroDate:
      return {E, E, L, E, E, L, E, E, E, E};
    case kind::Phone:
      return {L, E, E, E, L, L, E, E, E, L, E, E, E, E};
    case kind::Postal:
      return {E, E, E, E, E, L, E, E, E, E};
    case kind::SocialSecurity:
      return {E, E, E, L, E, E, L, E, E, E, E};
    default:
      return {};
  }
}

bool IsTextClass(InputClass inputClass) {
  switch (inputClass) {
    case InputClass::Free:
    case InputClass::Proper:
    case InputClass::Upper:
    case InputClass::IntegerChars:
    case InputClass::RealChars:
    case InputClass::MoneyChars:
    case InputClass::TwoChoice:
      return true;
    default:
      return false;
  }
}

// A position outside the mask is no literal, so an empty mask leaves the whole text one segment
// and a loop stepping along a mask ends at its edge.
bool IsLiteral(std::string_view mask, int pos) {
  return pos >= 1 && static_cast<size_t>(pos) <= mask.size() &&
         mask[static_cast<size_t>(pos - 1)] == kLiteral;
}

// A FormatText of "Y/N" gives "YN"; it must hold at least three characters.
std::string TwoChoiceCharacters(const FieldDef& field) { return {field.FormatText[0], field.FormatText[2]}; }

int TypedCharacter(InputClass inputClass, uint8_t key, const std::string& text, int cursorPos,
                   std::string_view allowed) {
  const char c = static_cast<char>(key);
  switch (inputClass) {
    case InputClass::Free:
      return key;
    case InputClass::Upper:
      // The unsigned cast keeps bytes from 128 up positive, so none of them can be taken for the
      // refusal, -1.
      return static_cast<uint8_t>(Upper(c));
    case InputClass::Proper: {
      const bool wordStart = cursorPos <= 1 || (static_cast<size_t>(cursorPos - 2) < text.size() &&
                                                text[static_cast<size_t>(cursorPos - 2)] == ' ');
      return static_cast<uint8_t>(wordStart ? Upper(c) : c);
    }
    case InputClass::IntegerChars:
      return kIntegerChars.find(c) != std::string_view::npos ? key : -1;
    case InputClass::RealChars:
      return kRealChars.find(c) != std::string_view::npos ? key : -1;
    case InputClass::MoneyChars:
      return kMoneyChars.find(c) != std::string_view::npos ? key : -1;
    case InputClass::TwoChoice: {
      if (allowed.size() < 2) return -1;
      const char first = Upper(allowed[0]), second = Upper(allowed[1]);
      char k = Upper(c);
      // A blank flips the choice: with "YN", N becomes Y, while Y or a still blank field becomes
      // N.
      if (k == ' ') k = !text.empty() && text[0] == second ? first : second;
      return k == first || k == second ? static_cast<uint8_t>(k) : -1;
    }
    default:
      return -1;
  }
}

void PutCharacter(std::string& text, std::string_view mask, int cursorPos, bool insert, char c) {
  const int length = static_cast<int>(text.size());
  if (cursorPos < 1 || cursorPos > length) return;
  if (insert) {
    // Inserting 0 at 7 of "(123) 456-7890" finds the segment's end at 10. Copying from the right,
    // so that nothing is overwritten before it has moved, 5 goes to 9 and 4 to 8; the 6 is lost
    // and the group reads 045.
    const int end = SegmentEnd(mask, cursorPos, length);
    for (int p = end - 1; p > cursorPos; --p)
      text[static_cast<size_t>(p - 1)] = text[static_cast<size_t>(p - 2)];
  }
  text[static_cast<size_t>(cursorPos - 1)] = c;
}

void DeleteCharacter(std::string& text, std::string_view mask, int cursorPos) {
  const int length = static_cast<int>(text.size());
  if (cursorPos < 1 || cursorPos > length) return;
  // Searching from cursorPos + 1 keeps end - 1 at or after the cursor, so a segment's last
  // character is simply blanked. In "12345-6789" at 1, end is 6: 2345 moves left and position 5
  // becomes the blank.
  const int end = SegmentEnd(mask, cursorPos + 1, length);
  for (int p = cursorPos; p < end - 1; ++p) text[static_cast<size_t>(p - 1)] = text[static_cast<size_t>(p)];
  text[static_cast<size_t>(end - 2)] = ' ';
}

int EndPosition(const std::string& text) {
  const size_t last = text.find_last_not_of(' ');
  if (last == std::string::npos) return 1;
  return static_cast<int>(std::min(last + 2, text.size()));
}

int FirstEditable(std::string_view mask) {
  int p = 1;
  while (IsLiteral(mask, p)) ++p;
  return p;
}

int PassLiterals(std::string_view mask, int16_t displayKind, int cursorPos, bool right, int length,
                 bool passCentury) {
  const bool date = passCentury && (displayKind == kind::Date || displayKind == kind::EuroDate);
  while (cursorPos >= 1 && cursorPos <= length && IsLiteral(mask, cursorPos)) {
    cursorPos += right ? 1 : -1;
    // Only a cursor stepping off the separator at 6 makes this jump; one already on 7 or 8 stays
    // there. Typing 122501 into an empty prepared date therefore gives 12-25-1901.
    if (date && right && cursorPos == kDateYear) cursorPos = kDateAfterCentury;
  }
  return cursorPos;
}

void PrepareFieldText(FieldDef& field, std::string& text) {
  const int16_t k = ResolvedKind(field);
  if (k == kind::Box) {
    // A box with a zero MinValue holds no value, so its text stays untouched.
    if (field.MinValue != 0) text = CheckBoxText(text, field.MinValue);
    return;
  }
  const bool bar = field.Kind == kind::HScrollBar || field.Kind == kind::VScrollBar;
  int width = field.RightCol - field.LeftCol + 1;
  // Six places are enough for every value of Attr, down to -32768.
  if (bar) width = 6;
  if (k == kind::ScrollText) width = field.DataLen;
  text.resize(static_cast<size_t>(std::max(width, 0)), ' ');
  // A bar always shows a value: a new record holds the one it was designed with.
  if (bar && IsBlank(text)) FormatNumber(field.Attr, field, text);
  switch (k) {
    case kind::Date:
    case kind::EuroDate:
      Place(text, 2, "-");
      Place(text, 5, "-");
      // Supplies the century that PassLiterals skips, but only when both its digits are blank.
      if (text.size() >= 8 && text[6] == ' ' && text[7] == ' ') Place(text, 6, "19");
      break;
    case kind::Phone:
      Place(text, 0, "(");
      Place(text, 4, ")");
      Place(text, 9, "-");
      break;
    case kind::SocialSecurity:
      Place(text, 3, "-");
      Place(text, 6, "-");
      break;
    case kind::Postal:
      Place(text, 5, "-");
      break;
    default:
      break;
  }
  if (bar && !IsBlank(text)) {
    // Clamped before the cast, because converting a double outside int16_t's range is undefined.
    // The text is not rewritten: "  41.6" stays while Attr becomes 42.
    const double v = std::nearbyint(ReadNumber(text));
    field.Attr = static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
  }
}

}  // namespace dvx
