/*
 * Checks the mapping between form fields and table columns on small forms built in memory, without
 * a database. The tests cover which fields get a column and of what type, how packed notes survive
 * damage and a changed form, which cells are taken or refused, and how a layout yields its length.
 * Values are compared through the form's own storage as well as through ColumnValue, so an error
 * made alike in both directions can still show up.
 */
#include "records/record_columns.h"

#include <gtest/gtest.h>

#include "calc/calc_test_support.h"

namespace dvx {
namespace {

using test::TestForm;

// Ten fields give six columns. AREA drops out as a Box with minimum 0, GO as a button, the
// lower-case "name" as a repeat of NAME, and the ninth field for having no name.
TEST(RecordColumns, OneTypedColumnPerNamedFieldThatHoldsAValue) {
  TestForm form({{.kind = kind::Text, .name = "NAME"},
                 {.kind = kind::VScrollBar, .width = 6, .dataLen = 2, .name = "LEVEL"},
                 {.kind = kind::Calculated, .dataLen = 4, .bottom = kind::Single, .name = "RATE"},
                 {.kind = kind::EuroDate, .dataLen = 2, .name = "DAY"},
                 {.kind = kind::Box, .width = 1, .dataLen = 1, .minValue = 0, .name = "AREA"},
                 {.kind = kind::Box, .width = 1, .dataLen = 1, .minValue = -2, .name = "TICK"},
                 {.kind = kind::Button, .dataLen = 0, .name = "GO"},
                 {.kind = kind::Phone, .width = 14, .dataLen = 10, .name = "name"},
                 {.kind = kind::Text, .name = ""},
                 {.kind = kind::Currency, .dataLen = 8, .name = "COST"}});
  // Each column is flattened to "index name type" so that one comparison covers the contents and
  // the order.
  std::vector<std::string> seen;
  for (const RecordColumn& c : RecordColumns(form.fields))
    seen.push_back(std::to_string(c.field) + " " + c.name + " " + std::to_string(static_cast<int>(c.type)));
  auto t = [](SqlType type) { return std::to_string(static_cast<int>(type)); };
  // The indexes 5, 7, 8 and 9 are absent: the columns keep their fields' own numbers and are not
  // renumbered.
  EXPECT_EQ(seen,
            (std::vector<std::string>{"1 NAME " + t(SqlType::Text), "2 LEVEL " + t(SqlType::Integer),
                                      "3 RATE " + t(SqlType::Real), "4 DAY " + t(SqlType::Date),
                                      "6 TICK " + t(SqlType::Boolean), "10 COST " + t(SqlType::Numeric)}));
}

TEST(RecordColumns, DamagedPackedTextsAreReadAsFarAsTheyGo) {
  TestForm form({{.kind = kind::Notes, .width = 20, .dataLen = 0, .name = "A"},
                 {.kind = kind::Text, .width = 4, .dataLen = 4, .name = "B"},
                 {.kind = kind::Notes, .width = 20, .dataLen = 0, .name = "C"}});
  form.Text(1) = "first";
  form.Text(3) = "third";
  // Two entries of 2 + 8 + 4 + 5 bytes each, 38 in all.
  const std::string packed = PackOtherTexts(form.values, form.fields);
  TestForm back({{.kind = kind::Notes, .width = 20, .dataLen = 0, .name = "A"},
                 {.kind = kind::Text, .width = 4, .dataLen = 4, .name = "B"},
                 {.kind = kind::Notes, .width = 20, .dataLen = 0, .name = "C"}});
  UnpackOtherTexts(packed, back.values, back.fields);
  EXPECT_EQ(back.Text(1), "first");
  EXPECT_EQ(back.Text(3), "third");

  // Cut inside the second text: the first stays, the second is empty.
  UnpackOtherTexts(packed.substr(0, packed.size() - 2), back.values, back.fields);
  EXPECT_EQ(back.Text(1), "first");
  // Of the 36 bytes left, the second entry's head ends at 33, so only 3 of its 5 text bytes remain
  // and it is dropped whole. The "third" from the earlier unpacking is gone too, because the
  // fields are cleared first.
  EXPECT_EQ(back.Text(3), "");

  // The form redesigned: C moved first, A renamed away, an unnamed notes
  // field at A's old place. C's text follows its name; A's has no home.
  TestForm moved({{.kind = kind::Notes, .width = 20, .dataLen = 0, .name = "C"},
                  {.kind = kind::Text, .width = 4, .dataLen = 4, .name = "B"},
                  {.kind = kind::Notes, .width = 20, .dataLen = 0, .name = "D"}});
  UnpackOtherTexts(packed, moved.values, moved.fields);
  // Packed with index 3 but found by name at field 1, so for a named text the name wins over the
  // index.
  EXPECT_EQ(moved.Text(1), "third");
  // Unpacking touches notes fields only; the text field keeps its four blanks.
  EXPECT_EQ(moved.Text(2), "    ");
  EXPECT_EQ(moved.Text(3), "");
}

// A column's value is taken whole or refused with its reason, never cut,
// rounded or blanked.
TEST(RecordColumns, ColumnValueIsTakenWholeOrRefused) {
  // QTY and NO have ranges wider than their types, so that the type check is what refuses their
  // large values. SMALL has the narrow range of 1 to 10 that lets the range check be reached.
  TestForm form(
      {{.kind = kind::Text, .width = 5, .dataLen = 5, .name = "NAME"},
       {.kind = kind::Integer, .width = 6, .dataLen = 2, .minValue = -1e9, .maxValue = 1e9, .name = "QTY"},
       {.kind = kind::Long, .width = 11, .dataLen = 4, .minValue = -3e9, .maxValue = 3e9, .name = "NO"},
       {.kind = kind::Single, .width = 8, .dataLen = 4, .decimals = 2, .name = "RATE"},
       {.kind = kind::Currency, .width = 12, .dataLen = 8, .decimals = 2, .name = "COST"},
       {.kind = kind::Date, .width = 10, .dataLen = 2, .minValue = -32766, .maxValue = 32767, .name = "DAY"},
       {.kind = kind::Box, .width = 1, .dataLen = 1, .minValue = -1, .name = "TICK"},
       {.kind = kind::Notes, .width = 20, .dataLen = 0, .name = "MEMO"},
       {.kind = kind::Integer, .width = 3, .dataLen = 2, .minValue = 1, .maxValue = 10, .name = "SMALL"}});
  const std::vector<RecordColumn> columns = RecordColumns(form.fields);
  // All nine fields get a column, so the case numbers below are field numbers less one. The
  // assertion stops the test before a wrong count could lead to indexing past the end.
  ASSERT_EQ(columns.size(), 9u);
  struct Case {
    size_t column;
    const char* cell;
    const char* reason;  // "" when taken
  };
  for (const Case& c : {
           Case{0, "Ann", ""},
           {0, "Anne!", ""},
           {0, "Annie!", "longer than the field's 5 characters"},
           {0, "\xC2\xA7\xC2\xB6", ""},  // § and ¶, codes 21 and 20
           {0, "\xE2\x82\xAC", "a character code page 437 does not have"},
           {0, "\xC3", "a character code page 437 does not have"},
           {1, "32767", ""},
           {1, "-32766", ""},
           {1, "32768", "beyond what the field's type holds"},
           {1, "-32767", "beyond what the field's type holds"},  // the blank's sentinel
           {1, "1e12", "beyond what the field's type holds"},
           {1, "2.5", "not a whole number"},
           {1, "abc", "not a number"},
           {1, "", "not a number"},
           {1, "12abc", "not a number"},
           {2, "2147483647", ""},
           {2, "2147483648", "beyond what the field's type holds"},
           {3, "1e39", "beyond what the field's type holds"},
           {3, "nan", "not a finite number"},
           {4, "1234.5", ""},
           {4, "inf", "not a finite number"},
           {5, "2024-02-29", ""},
           {5, "2023-02-29", "not a date the calendar has"},
           {5, "02/03/2020", "not a date as YYYY-MM-DD"},
           {5, "2020-1-5", "not a date as YYYY-MM-DD"},
           {6, "t", ""},
           {6, "FALSE", ""},
           {6, "1", ""},
           {6, "yes", "not true or false"},
           {7, "first\nsecond", ""},
           {8, "10", ""},
           {8, "11", "outside the field's range"},
       }) {
    // A fresh copy for each case keeps a stored value from affecting the next one.
    TestForm copy = form;
    const std::string before = copy.values(0, column::Text);
    EXPECT_EQ(StoreColumnValue(columns[c.column], c.cell, copy.values, copy.fields), c.reason)
        << columns[c.column].name << " " << c.cell;
    // Comparing the record string before and after shows that a refusal wrote nothing, not even in
    // part.
    if (*c.reason != '\0') EXPECT_EQ(copy.values(0, column::Text), before) << c.cell;
  }
  // What is taken reads back as the column's value.
  TestForm copy = form;
  // All of these go into one copy, so the checks that follow also show that storing one field
  // leaves the others intact.
  for (const auto& [column, cell] : std::vector<std::pair<size_t, std::string>>{
           {0, "\xC2\xA7\xC2\xB6 x"}, {1, "-5"}, {4, "1234.5"}, {5, "2024-02-29"}, {6, "t"}, {7, "a\nb"}})
    ASSERT_EQ(StoreColumnValue(columns[column], cell, copy.values, copy.fields), "") << cell;
  // Four characters padded to the field's five. Code 20 stays an ordinary character here, since
  // only notes treat it as a paragraph mark.
  EXPECT_EQ(copy.Stored(1), "\x15\x14 x ");
  // The padding blank is gone while the one inside the text stays.
  EXPECT_EQ(ColumnValue(columns[0], copy.values, copy.fields).bytes, "\xC2\xA7\xC2\xB6 x");
  EXPECT_EQ(ColumnValue(columns[1], copy.values, copy.fields).integer, -5);
  // 1234.5 has an exact binary form, so an exact comparison is sound.
  EXPECT_EQ(ColumnValue(columns[4], copy.values, copy.fields).real, 1234.5);
  EXPECT_EQ(ColumnValue(columns[5], copy.values, copy.fields).bytes, "2024-02-29");
  EXPECT_EQ(ColumnValue(columns[6], copy.values, copy.fields).integer, 1);
  // The literal is split because a hex escape takes in every hex digit that follows: "\x14b" would
  // be read as one number.
  EXPECT_EQ(copy.Text(8),
            "a\x14"
            "b");
  EXPECT_EQ(ColumnValue(columns[7], copy.values, copy.fields).bytes, "a\nb");
}

TEST(RecordColumns, SavedLayoutGivesItsLength) {
  TestForm form({{.kind = kind::Text, .width = 5, .dataLen = 5, .name = "NAME"},
                 {.kind = kind::Currency, .width = 12, .dataLen = 8, .name = "COST"},
                 {.kind = kind::Notes, .width = 20, .dataLen = 0, .name = "MEMO"}});
  // 5 + 8 + 0 = 13, the notes field adding nothing because its text lies outside the record
  // string.
  EXPECT_EQ(LayoutLength(RecordLayout(form.fields)), static_cast<size_t>(form.fields[0].RecordLength()));
  // With no dot to find, the sum stays 0.
  EXPECT_EQ(LayoutLength(""), 0u);
}

}  // namespace
}  // namespace dvx
