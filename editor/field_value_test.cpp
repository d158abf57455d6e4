/*
 * Checks that a value given to StoreValue ends up as the same value typed at the keyboard would.
 * AllRules builds the form the tests share, and a table of cases runs values through it, comparing
 * the verdict, the field's text and the record string. Further tests cover what a refusal leaves
 * alone, the recalculation of a dependent field, and a record typed on a simulated screen against
 * one given value by value. The last test covers PrepareRecord, which supplies the starting state
 * that the refusal cases are measured against.
 */
#include "editor/field_value.h"

#include <gtest/gtest.h>

#include "calc/stored_forms.h"
#include "editor/editor_test_support.h"

namespace dvx {
namespace {

using test::EditorForm;
using test::EditorScreen;
using test::FieldSpec;

// One field of each rule: 1 text (12), 2 integer 0..100 (6), 3 date, 4 phone,
// 5 two-state Y/N, 6 currency (12), 7 upper text (8), 8 proper text (12),
// 9 postal code, 10 a check box, 11 a horizontal bar 0..10, 12 a push
// button, 13 a calculated integer the cursor skips (2 + 1), 14 a double (10).
EditorForm AllRules() {
  // Fields are numbered from 1 in this order, because entry 0 of form.fields is the page header. A
  // text field's width is right - left + 1, so columns 10 to 15 hold 6 characters.
  EditorForm form({{
      {.row = 1, .left = 10, .right = 21},
      {.kind = kind::Integer, .row = 2, .left = 10, .right = 15, .minValue = 0, .maxValue = 100},
      {.kind = kind::Date, .row = 3, .left = 10, .right = 19},
      {.kind = kind::Phone, .row = 4, .left = 10, .right = 23},
      {.kind = kind::TwoState, .row = 5, .left = 10, .right = 10, .formatText = "Y N"},
      {.kind = kind::Currency, .row = 6, .left = 10, .right = 21},
      {.kind = kind::UpperText, .row = 7, .left = 10, .right = 17},
      {.kind = kind::ProperText, .row = 8, .left = 10, .right = 21},
      {.kind = kind::Postal, .row = 9, .left = 10, .right = 19},
      {.kind = kind::Box, .row = 300, .left = 10, .right = 22, .minValue = -2, .bottom = 312},
      {.kind = kind::HScrollBar,
       .row = 320,
       .left = 10,
       .right = 209,
       .minValue = 0,
       .maxValue = 10,
       .bottom = 336},
      {.kind = kind::Button, .row = 340, .left = 10, .right = 90, .bottom = 360},
      {.kind = kind::Calculated, .row = 10, .left = 10, .right = 15, .skip = -1},
      {.kind = kind::Double, .row = 11, .left = 10, .right = 19},
  }});
  // Two places are why "$1,234.5" comes back as "$1,234.50": nine characters, set to the right of
  // a field 12 wide behind three blanks.
  form.fields[6].Decimals = 2;
  form.fields[11].Attr = 4;  // the bar's designed value
  // A calculated field keeps the kind of its result in Bottom; the tests read field 13 back as a
  // stored integer.
  form.fields[13].Bottom = kind::Integer;
  // The formula takes field 2 and adds 1, so 41 in field 2 gives 42 here.
  form.values(13, column::Formula) = "F 2                    +1";
  return form;
}

// The text is compared after a refusal too. It is then what PrepareRecord left: blanks, an empty
// mask, "X" for the check box or 4 for the bar.
struct Case {
  int field;
  const char* value;
  const char* rule;  // empty: stored
  const char* text;  // the field's text afterwards
};

// The date mask already holds the century, so the six digits 122590 fill 12, 25 and 90 around the
// 19 and read "12-25-1990". A refused date shows the bare mask "  -  -19  ".
TEST(StoreValue, PutsAValueThroughTheFieldsRulesAsTypingDoes) {
  const Case cases[] = {
      {1, "Bea", "", "Bea         "},
      {1, "Bea   ", "", "Bea         "},  // trailing blanks are no characters typed
      {1, "thirteen char", "longer than its 12 characters", "            "},
      {1, "tab\there", "character 9 refused: cannot be typed", "            "},
      {2, "\x82", "\"\x82\" refused: takes only digits, blanks, \"+\" and \"-\"", "      "},
      {2, "42", "", "    42"},
      {2, "", "", "      "},  // blank: the integer sentinel
      {2, "4.5", "\".\" refused: takes only digits, blanks, \"+\" and \"-\"", "      "},
      {2, "101", "101 is above the field's maximum 100", "      "},
      {2, "1e2", "\"e\" refused: takes only digits, blanks, \"+\" and \"-\"", "      "},
      {3, "122590", "", "12-25-1990"},      // as typed: the digits fill the mask
      {3, "12-25-1990", "", "12-25-1990"},  // as shown
      {3, "02-30-1990", "02-30-1990 is no date", "  -  -19  "},
      {3, "12/25/1990", "\"/\" refused: takes only digits, blanks, \"+\" and \"-\"", "  -  -19  "},
      {4, "5551234567", "", "(555) 123-4567"},
      {4, "(555) 123-4567", "", "(555) 123-4567"},
      {4, "555-123-4567", "longer than its 14 characters", "(   )    -    "},  // the "-" typed too
      {4, "(555)123-4567", "\"(\" refused: takes only digits, blanks, \"+\" and \"-\"", "(   )    -    "},
      {5, "n", "", "N"},
      {5, "maybe", "\"m\" refused: takes only \"Y\" or \"N\"", " "},
      {5, "YN", "longer than its 1 characters", " "},
      {6, "$1,234.5", "", "   $1,234.50"},
      {6, "-5", "", "      -$5.00"},
      {7, "abc", "", "ABC     "},
      {8, "mary-ann o'neil", "longer than its 12 characters", "            "},
      {8, "mary o'neil", "", "Mary O'neil "},
      {9, "123456789", "", "12345-6789"},
      {10, "x", "", "X"},
      {10, " ", "", " "},
      {10, "yes", "a check box holds \"X\" or \" \" (true or false)", "X"},
      {11, "7", "", "     7"},
      {11, "11", "11 is above the field's maximum 10", "     4"},
      {11, "", "holds a whole number, never a blank", "     4"},
      {12, "x", "holds no value", ""},
      {12, "", "", ""},
      {13, "5", "is calculated from its formula", "      "},
      {14, "1.5D3", "", "     1,500"},
      {14, "nan", "\"n\" refused: takes only digits, blanks, \"+\", \"-\", \".\" and an exponent (E or D)",
       "          "},
  };
  // Each case gets a fresh form, so no case sees a value stored by an earlier one.
  for (const Case& c : cases) {
    EditorForm form = AllRules();
    // With no decimals 1.5D3, which is 1.5 times 1000, shows as "1,500".
    form.fields[14].Decimals = 0;
    CalcContext ctx;
    // This must come before the record is copied. StoreValue prepares a record that is too short,
    // and that change would look like a refused value altering the record.
    PrepareRecord(form.values, form.fields);
    const std::string record = form.values(0, column::Text);
    const ValueVerdict verdict = StoreValue(ctx, c.field, c.value, form.values, form.fields);
    const std::string rule = c.rule;
    EXPECT_EQ(verdict.stored, rule.empty()) << c.field << " " << c.value;
    EXPECT_EQ(verdict.rule, rule) << c.field << " " << c.value;
    EXPECT_EQ(verdict.field, c.field);
    EXPECT_EQ(verdict.value, c.value);
    EXPECT_EQ(form.Text(c.field), c.text) << c.field << " " << c.value;
    if (!verdict.stored) EXPECT_EQ(form.values(0, column::Text), record) << "refused, yet the record changed";
  }
}

// PrepareRecord is not called here: the first StoreValue finds the record too short and prepares
// it.
TEST(StoreValue, ARefusalKeepsTheEarlierValueAndTheBarsValue) {
  EditorForm form = AllRules();
  CalcContext ctx;
  ASSERT_TRUE(StoreValue(ctx, 3, "12-25-1990", form.values, form.fields).stored);
  ASSERT_TRUE(StoreValue(ctx, 11, "9", form.values, form.fields).stored);
  // Copied after both values are stored, so the refusals below are checked against a record that
  // holds real values and not blanks.
  const std::string record = form.values(0, column::Text);
  EXPECT_FALSE(StoreValue(ctx, 3, "02-30-1990", form.values, form.fields).stored);
  EXPECT_FALSE(StoreValue(ctx, 11, "12", form.values, form.fields).stored);
  EXPECT_EQ(form.Text(3), "12-25-1990");
  EXPECT_EQ(form.Text(11), "     9");
  // Attr holds the bar's current value apart from its text and the record, so it is checked by
  // itself. It stays 9 because 12 is above the maximum of 10.
  EXPECT_EQ(form.fields[11].Attr, 9);
  EXPECT_EQ(form.values(0, column::Text), record);
}

TEST(StoreValue, NamesTheFieldAndRecalculatesWhatDependsOnIt) {
  EditorForm form = AllRules();
  // The name is stored padded with blanks; the verdict must give it back without them.
  SetFixedText(form.fields[2].Name, "QTY");
  CalcContext ctx;
  const ValueVerdict verdict = StoreValue(ctx, 2, "41", form.values, form.fields);
  EXPECT_EQ(verdict.name, "QTY");
  EXPECT_EQ(form.Text(13), "    42");
  // The recalculated value must reach the record as well as the text on the screen.
  EXPECT_EQ(StoredInteger(form.values, form.fields[13]), 42);
  EXPECT_EQ(StoreValue(ctx, 99, "1", form.values, form.fields).rule, "no such field");
}

// A value given and the same value typed give the same record and texts.
TEST(StoreValue, GivesTheRecordTypingGives) {
  // Fields 1 to 9 in form order, each with keys that are valid both typed and given. Some fill
  // their field, such as 122590, and others do not, such as 42, so both ways of leaving a field
  // are used.
  const std::pair<int, const char*> typed[] = {{1, "Bea"},        {2, "42"},          {3, "122590"},
                                               {4, "5551234567"}, {5, "n"},           {6, "12.5"},
                                               {7, "abc"},        {8, "mary o'neil"}, {9, "123456789"}};
  EditorScreen screen(AllRules());
  screen.Start();
  // A click on a field's first column moves there, leaving (and storing) the last.
  const auto clickOn = [&screen](int field) {
    // The pixel lies half a cell inside the column: column 10 gives 8 * 10 - 4 = 76, within its
    // pixels 72 to 79.
    const FieldDef& f = screen.form.fields[static_cast<size_t>(field)];
    screen.Click(static_cast<int16_t>(8 * f.LeftCol - 4), static_cast<int16_t>(test::kCell * f.Row - 8));
  };
  for (const auto& [field, keys] : typed) {
    if (screen.state.CurField != field) clickOn(field);  // a full field moved on by itself
    screen.Type(keys);
  }
  // Leaves the field that has the focus after the last keys, so that its value is stored before
  // the records are compared.
  clickOn(14);

  EditorForm given = AllRules();
  CalcContext ctx;
  // Gives this form the same start as the one on the screen. Fields that get no value, such as the
  // check box and the bar, are part of the record too and must match.
  PrepareRecord(given.values, given.fields);
  for (const auto& [field, value] : typed)
    EXPECT_TRUE(StoreValue(ctx, field, value, given.values, given.fields).stored);
  for (const auto& [field, value] : typed) EXPECT_EQ(given.Text(field), screen.form.Text(field)) << value;
  // The whole record also covers fields outside the list, among them field 13, recalculated from
  // field 2.
  EXPECT_EQ(given.values(0, column::Text), screen.form.values(0, column::Text));
}

// A new record: the form's length, blanks stored as sentinels, a check box
// and a bar as they are drawn.
TEST(PrepareRecord, MakesANewRecordAsTheFormDrawsIt) {
  EditorForm form = AllRules();
  // Five characters are fewer than the form's record length, so the string must be replaced by a
  // whole new record.
  form.values(0, column::Text) = "short";
  PrepareRecord(form.values, form.fields);
  EXPECT_EQ(form.values(0, column::Text).size(), static_cast<size_t>(form.fields[0].RecordLength()));
  // A blank integer is stored as a sentinel because 0 is a valid value in this field's range 0 to
  // 100.
  EXPECT_EQ(StoredInteger(form.values, form.fields[2]), kBlankInteger);
  EXPECT_EQ(form.Text(10), "X");
  EXPECT_EQ(StoredText(form.values, form.fields[10])[0], 'X');
  // The 4 is the Attr value that AllRules gives the bar.
  EXPECT_EQ(form.Text(11), "     4");
  EXPECT_EQ(StoredInteger(form.values, form.fields[11]), 4);
}

}  // namespace
}  // namespace dvx
