/*
 * Checks the typing functions one at a time, mostly through tables of inputs and expected results,
 * without a screen or a running form. Texts are given at full field width, since the put and
 * delete functions work within the length they get. Masks come from EditMaskOf rather than being
 * spelled out, so a changed mask shows up here as well.
 */
#include "editor/field_entry.h"

#include <gtest/gtest.h>

namespace dvx {
namespace {

struct TypedCase {
  InputClass inputClass;
  char key;
  std::string text;
  int cursorPos;
  int expected;  // -1: refused
};

TEST(TypedCharacter, EachClassAdmitsAndConvertsItsKeys) {
  // The two-choice rows all run with "YN". A blank typed over Y gives N and over N gives Y; over a
  // blank field it gives N, because only the second choice flips back to the first.
  const TypedCase cases[] = {
      {InputClass::Free, 'a', "   ", 1, 'a'},         {InputClass::Upper, 'q', "   ", 2, 'Q'},
      {InputClass::Upper, '\x82', "   ", 1, 0x82},  // only a to z have case
      {InputClass::Proper, 'a', "   ", 1, 'A'},       {InputClass::Proper, 'b', "x  ", 2, 'b'},
      {InputClass::Proper, 'c', "x  ", 3, 'C'},  // right after a blank
      {InputClass::IntegerChars, '7', "   ", 1, '7'}, {InputClass::IntegerChars, '.', "   ", 1, -1},
      {InputClass::IntegerChars, 'x', "   ", 1, -1},  {InputClass::RealChars, 'D', "   ", 1, 'D'},
      {InputClass::RealChars, '$', "   ", 1, -1},     {InputClass::MoneyChars, '$', "   ", 1, '$'},
      {InputClass::MoneyChars, ',', "   ", 1, ','},   {InputClass::MoneyChars, 'E', "   ", 1, -1},
      {InputClass::TwoChoice, 'n', "Y", 1, 'N'},      {InputClass::TwoChoice, ' ', "Y", 1, 'N'},
      {InputClass::TwoChoice, ' ', "N", 1, 'Y'},      {InputClass::TwoChoice, ' ', " ", 1, 'N'},
      {InputClass::TwoChoice, 'x', "Y", 1, -1},       {InputClass::None, 'a', "   ", 1, -1},
  };
  // The key goes through uint8_t because a plain char may be signed: '\x82' must arrive as 0x82,
  // not as a negative number.
  for (const TypedCase& c : cases)
    EXPECT_EQ(TypedCharacter(c.inputClass, static_cast<uint8_t>(c.key), c.text, c.cursorPos, "YN"),
              c.expected)
        << c.key << " into \"" << c.text << "\"";
}

struct EditCase {
  int16_t displayKind;
  std::string text;
  int cursorPos;
  bool insert;  // PutCharacter's mode; DeleteCharacter when the key is 0
  char key;
  std::string expected;
};

TEST(PutAndDelete, StayInsideTheSegmentUnderTheCursor) {
  // Plain text has an empty mask, so inserting x pushes the d off the end of the whole text. In
  // the masked rows the separators stay put: deleting at 7 of the postal code moves 789 left and
  // leaves the 12345- before it alone.
  const EditCase cases[] = {
      {kind::Text, "abcd", 2, true, 'x', "axbc"},
      {kind::Text, "abcd", 2, false, 'x', "axcd"},
      {kind::Phone, "(123) 456-7890", 2, true, '9', "(912) 456-7890"},
      {kind::Phone, "(123) 456-7890", 7, true, '0', "(123) 045-7890"},
      {kind::Postal, "12345-6789", 7, false, 0, "12345-789 "},
      {kind::Postal, "12345-6789", 1, false, 0, "2345 -6789"},
      {kind::Text, "abcd", 4, false, 0, "abc "},
  };
  for (const EditCase& c : cases) {
    std::string text = c.text;
    if (c.key == 0) {
      DeleteCharacter(text, EditMaskOf(c.displayKind), c.cursorPos);
    } else {
      PutCharacter(text, EditMaskOf(c.displayKind), c.cursorPos, c.insert, c.key);
    }
    EXPECT_EQ(text, c.expected) << c.text << " at " << c.cursorPos;
  }
}

TEST(PassLiterals, OnInTheDirectionOfTheMoveAndOverTheCentury) {
  const std::string date = EditMaskOf(kind::Date);
  EXPECT_EQ(PassLiterals(date, kind::Date, 3, true, 10), 4);
  // Position 6 is a literal; one step right reaches 7, where the year starts, and the cursor goes
  // on to 9.
  EXPECT_EQ(PassLiterals(date, kind::Date, 6, true, 10), 9);
  EXPECT_EQ(PassLiterals(date, kind::Date, 6, false, 10), 5);
  // Position 8 is a century digit, not a literal, so a cursor moving left may rest on it.
  EXPECT_EQ(PassLiterals(date, kind::Date, 8, false, 10), 8);
  EXPECT_EQ(PassLiterals(date, kind::Date, 6, true, 10, false), 7);  // the host lets the century be typed
  const std::string phone = EditMaskOf(kind::Phone);
  EXPECT_EQ(PassLiterals(phone, kind::Phone, 5, true, 14), 7);
  EXPECT_EQ(PassLiterals(phone, kind::Phone, 1, false, 14), 0);  // off the start: the field before
  EXPECT_EQ(FirstEditable(phone), 2);
  EXPECT_EQ(FirstEditable(""), 1);
}

TEST(EndPosition, OnePastTheLastNonBlankButInsideTheText) {
  EXPECT_EQ(EndPosition("ab   "), 3);
  // One past the last character would be 6, which is held to the text's length, 5.
  EXPECT_EQ(EndPosition("abcde"), 5);
  EXPECT_EQ(EndPosition("     "), 1);
}

struct PrepareCase {
  int16_t kind;
  int16_t width;
  std::string text;
  std::string expected;
};

TEST(PrepareFieldText, WidthAndSeparators) {
  // Separators overwrite whatever stands in their place and shift nothing: the slashes of the date
  // turn into dashes, and the 6 of "123456789" gives way to the postal dash. The century 19
  // appears only in the empty date.
  const PrepareCase cases[] = {
      {kind::Text, 5, "abcdefg", "abcde"},
      {kind::Text, 5, "ab", "ab   "},
      {kind::Date, 10, "", "  -  -19  "},
      {kind::Date, 10, "12/25/2001", "12-25-2001"},
      {kind::Phone, 14, "", "(   )    -    "},
      {kind::Postal, 10, "123456789", "12345-789 "},
      {kind::SocialSecurity, 11, "", "   -  -    "},
  };
  for (const PrepareCase& c : cases) {
    FieldDef f;
    f.Kind = c.kind;
    f.LeftCol = 1;
    f.RightCol = c.width;
    std::string text = c.text;
    PrepareFieldText(f, text);
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

TEST(PrepareFieldText, AScrollBarTakesItsValueFromItsText) {
  FieldDef f;
  f.Kind = kind::HScrollBar;
  f.Attr = 3;
  std::string text = "  41.6";
  PrepareFieldText(f, text);
  EXPECT_EQ(f.Attr, 42);
  // A blank text (a new record) shows the value the bar holds.
  text = "";
  // Uses the same field on purpose: the 42 that the first call left in Attr is what fills the
  // blank text.
  PrepareFieldText(f, text);
  EXPECT_EQ(text, "    42");
  EXPECT_EQ(f.Attr, 42);
}

// A check box holds "X" or " "; a text that is neither (a new record) is the
// state the picture draws it in, which the text does not change.
TEST(PrepareFieldText, ACheckBoxHoldsOneCharacter) {
  const struct {
    double state;
    const char* text;
    const char* prepared;
  } cases[] = {{-2, "", "X"}, {-1, "", " "}, {-2, " ", " "}, {-1, "x", "X"}, {-1, "X            ", "X"},
               {-2, "?", "X"}};
  // The columns are pixels here, 13 wide, yet the prepared text is a single character: a box
  // returns before any padding to width.
  for (const auto& c : cases) {
    FieldDef f;
    f.Kind = kind::Box;
    f.LeftCol = 100;
    f.RightCol = 112;
    f.MinValue = c.state;
    std::string text = c.text;
    PrepareFieldText(f, text);
    EXPECT_EQ(text, c.prepared) << c.state << " '" << c.text << "'";
    EXPECT_EQ(f.MinValue, c.state);
  }
}

}  // namespace
}  // namespace dvx
