/*
 * Checks storing and formatting on small forms built in memory. A test sets displayed texts or raw
 * record bytes, runs the conversion, then compares the result code, the text and the stored bytes.
 * Comparing exact bytes pins down byte order, rounding and blank sentinels, which the displayed
 * text alone would hide. Several tests overwrite the texts between storing and formatting, so that
 * what appears afterwards must have come from the record.
 */
#include "calc/values.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "calc/calc_test_support.h"
#include "calc/text_helpers.h"

namespace dvx {
namespace {

using test::FieldLayout;
using test::TestForm;

// The length is passed because the bytes contain NULs; a string built from the pointer alone would
// end at the first one, turning 02 00 into a single byte.
std::string Raw(const char* bytes, size_t n) { return std::string(bytes, n); }

// What the user typed, at the field's display width.
void Type(TestForm& form, int field, std::string_view typed) { PutLeft(form.Text(field), typed); }

TEST(StoreFieldValue, BlankNumbersStoreTheirSentinel) {
  TestForm form({{kind::Integer, 6, 2},
                 {kind::Long, 8, 4},
                 {kind::Single, 8, 4},
                 {kind::Double, 8, 8},
                 {kind::Currency, 8, 8},
                 {kind::HScrollBar, 6, 2}});
  for (int i = 1; i <= 6; ++i) {
    // Three blanks are narrower than the fields. Storing a blank does not reformat the text, so it
    // is expected back at the same length.
    form.Text(i) = "   ";
    EXPECT_EQ(StoreFieldValue(i, form.values, form.fields), store_result::Stored) << i;
    EXPECT_EQ(form.Text(i), "   ") << "the blank text stays as it is";
  }
  // As a 16-bit word -32767 is 0x8001, so the low byte 01 comes first.
  EXPECT_EQ(form.Stored(1), Raw("\x01\x80", 2));                          // -32767
  EXPECT_EQ(form.Stored(2), Raw("\x01\x00\x00\x80", 4));                  // -2147483647
  EXPECT_EQ(form.Stored(3), Raw("\xFD\xFF\x7F\xFF", 4));                  // FF7FFFFD
  EXPECT_EQ(form.Stored(4), Raw("\xE2\xFF\xFF\xFF\xFF\xFF\xEF\xFF", 8));  // FFEFFFFFFFFFFFE2
  EXPECT_EQ(form.Stored(5), form.Stored(4));
  // The scroll bar follows the blank text here and not its Attr, and shares the integer sentinel.
  EXPECT_EQ(form.Stored(6), form.Stored(1));

  // And they read back as blank displays.
  for (int i = 1; i <= 6; ++i) form.Text(i) = "xxxxxx";
  // The texts now hold x characters, so the blanks expected below can come only from the
  // sentinels. Field 4 must also widen from 6 to 8 characters.
  FormatFields(1, 0, form.values, form.fields);
  EXPECT_EQ(form.Text(1), "      ");
  EXPECT_EQ(form.Text(4), "        ");
  EXPECT_EQ(form.Text(6), "      ");
}

// Guards the less-or-equal comparison in StoredNumber. With plain equality this value would be
// formatted as a number.
TEST(FormatFields, DoubleBelowTheSentinelReadsBlank) {
  TestForm form({{kind::Double, 8, 8, 2}});
  // This is 0xFFEFFFFFFFFFFFFF; its last byte is FF where the sentinel has E2, putting it 29
  // representable steps below.
  form.values(0, column::Text) = Raw("\xFF\xFF\xFF\xFF\xFF\xFF\xEF\xFF", 8);  // the most negative double
  FormatFields(1, 1, form.values, form.fields);
  EXPECT_EQ(form.Text(1), "        ");
}

// The length of `stored` matters too: the test uses it as the field's stored length.
struct NumberCase {
  int16_t kind;
  const char* typed;
  const char* shown;
  std::string stored;
};

TEST(StoreFieldValue, NumbersByKind) {
  // Text and record are both made from the unrounded value, so they may differ: 2.7 shows 3 but
  // stores 2. "-32,768" needs seven characters and the field has six, so a percent sign stands
  // before the last five. Its stored bytes are unaffected, and 0x8000 is not the sentinel 0x8001.
  const NumberCase cases[] = {
      {kind::Integer, "2.7", "     3", Raw("\x02\x00", 2)},   // floor stored, rounded display
      {kind::Integer, "-2.5", "    -3", Raw("\xFD\xFF", 2)},  // floor of -2.5 is -3 (display rounds the text)
      {kind::Integer, "1,234", " 1,234", Raw("\xD2\x04", 2)},
      {kind::Integer, "-32768", "%2,768", Raw("\x00\x80", 2)},
      {kind::Long, "2.5", "     3", Raw("\x02\x00\x00\x00", 4)},  // ties to even; the text rounds up
      {kind::Long, "3.5", "     4", Raw("\x04\x00\x00\x00", 4)},
      {kind::Long, "$7,000", " 7,000", Raw("\x58\x1B\x00\x00", 4)},
      {kind::Single, "1.5", "     2", Raw("\x00\x00\xC0\x3F", 4)},
      {kind::Double, "-0.25", "    -0", Raw("\x00\x00\x00\x00\x00\x00\xD0\xBF", 8)},
  };
  for (const auto& c : cases) {
    // Sizing the area from the expected bytes makes a word of the wrong width show up as a
    // mismatch.
    TestForm form({{c.kind, 6, static_cast<int16_t>(c.stored.size())}});
    Type(form, 1, c.typed);
    EXPECT_EQ(StoreFieldValue(1, form.values, form.fields), store_result::Stored) << c.typed;
    EXPECT_EQ(form.Text(1), c.shown) << c.typed;
    EXPECT_EQ(form.Stored(1), c.stored) << c.typed;
  }
}

TEST(StoreFieldValue, OutOfRangeChangesNothing) {
  TestForm form({{kind::Double, 8, 8, 2, 0, 100}});
  Type(form, 1, "150");
  EXPECT_EQ(StoreFieldValue(1, form.values, form.fields), store_result::ValueRefused);
  // Still the typed text padded to the width of 8, with no decimals added: the refusal came before
  // formatting.
  EXPECT_EQ(form.Text(1), "150     ");
  EXPECT_EQ(form.Stored(1), "        ");
  Type(form, 1, "-1");
  EXPECT_EQ(StoreFieldValue(1, form.values, form.fields), store_result::ValueRefused);
  // Too large for a double, so it must be refused whether parsing reports an error or yields
  // infinity.
  Type(form, 1, "1E999");
  EXPECT_EQ(StoreFieldValue(1, form.values, form.fields), store_result::ValueRefused);
  // The upper limit itself is allowed, since the check refuses only values greater than MaxValue.
  Type(form, 1, "100");
  EXPECT_EQ(StoreFieldValue(1, form.values, form.fields), store_result::Stored);
  EXPECT_EQ(form.Text(1), "  100.00");
}

struct TypeRangeCase {
  int16_t kind;
  const char* typed;
  int16_t error;
};

// MinValue and MaxValue allow more than the stored types hold: a value the
// type cannot hold is refused, not written wrapped.
TEST(StoreFieldValue, ValuesBeyondTheStoredTypeAreRefused) {
  // Each value is judged after its kind's rounding. For Long, 2147483647.5 is a tie that goes to
  // the even 2147483648, one too many, while -2147483648.5 goes to the even -2147483648, which
  // still fits. For Single, 3.5E38 exceeds the largest value of about 3.4028E38.
  const TypeRangeCase cases[] = {
      {kind::Integer, "100000", store_result::ValueRefused},
      {kind::Integer, "32768", store_result::ValueRefused},
      {kind::Integer, "-32769", store_result::ValueRefused},
      {kind::Integer, "32767.9", store_result::Stored},
      {kind::Integer, "-32768", store_result::Stored},
      // The blank sentinels typed as numbers would read back blank.
      {kind::Integer, "-32767", store_result::ValueRefused},
      {kind::Integer, "-32766.5", store_result::ValueRefused},
      {kind::Long, "-2147483647", store_result::ValueRefused},
      {kind::Long, "-2147483646", store_result::Stored},
      {kind::Long, "2147483648", store_result::ValueRefused},
      {kind::Long, "2147483647.4", store_result::Stored},
      {kind::Long, "2147483647.5", store_result::ValueRefused},
      {kind::Long, "-2147483648.5", store_result::Stored},
      {kind::Long, "-2147483649", store_result::ValueRefused},
      {kind::Single, "3.5E38", store_result::ValueRefused},
      {kind::Single, "-3.5E38", store_result::ValueRefused},
      {kind::Single, "3.4E38", store_result::Stored},
      {kind::Double, "1E308", store_result::Stored},
  };
  for (const auto& c : cases) {
    // The widest possible limits keep MinValue..MaxValue from refusing anything, so a refusal here
    // comes from the stored type.
    const double most = std::numeric_limits<double>::max();
    TestForm form({{c.kind, 24, 8, -1, -most, most}});
    Type(form, 1, c.typed);
    // The whole record is kept for comparison, not just the field's area, so a stray write
    // elsewhere would be noticed too.
    std::string record = form.values(0, column::Text);
    std::string text = form.Text(1);
    EXPECT_EQ(StoreFieldValue(1, form.values, form.fields), c.error) << c.typed;
    if (c.error == store_result::ValueRefused) {
      EXPECT_EQ(form.values(0, column::Text), record) << c.typed;
      EXPECT_EQ(form.Text(1), text);
    }
  }
}

TEST(StoreFieldValue, ScrollBarStoresItsAttr) {
  TestForm form({{kind::VScrollBar, 6, 2, 0, 0, 100}});
  form.fields[1].Attr = 42;
  // The text disagrees with Attr on purpose: 42 must win and the 7 must be replaced.
  form.Text(1) = "     7";
  EXPECT_EQ(StoreFieldValue(1, form.values, form.fields), store_result::Stored);
  EXPECT_EQ(form.Text(1), "    42");
  EXPECT_EQ(form.Stored(1), Raw("\x2A\x00", 2));
  // Attr is held to the limits like a typed number, and 101 is above the maximum of 100.
  form.fields[1].Attr = 101;
  EXPECT_EQ(StoreFieldValue(1, form.values, form.fields), store_result::ValueRefused);
}

// A day number no date text gives: the record was left as it was.
constexpr int16_t kUnwritten = 32767;

struct DateCase {
  int16_t kind;
  const char* typed;
  int16_t error;
  const char* shown;
  int16_t days;  // what the record holds afterwards
};

TEST(StoreFieldValue, Dates) {
  // Day 1 is 01-01-1980, so 12-31-1999 is 20 * 365 + 5 leap days = 7305, and 02-29-2000 lies 60
  // days later at 7365. 02-29-1900 is accepted because its day number gives the same text back.
  // The blank date gains its "19" from normalizing and is stored as the sentinel without being
  // converted.
  const DateCase cases[] = {
      {kind::Date, "02-29-1900", store_result::Stored, "02-29-1900", -29160},
      {kind::Date, "02-29-2000", store_result::Stored, "02-29-2000", 7365},
      {kind::Date, " 1- 5-85  ", store_result::Stored, "01-05-1985", 1832},
      // A date refused is not written (not as 03-01-1990's number either):
      // the record keeps what it held.
      {kind::Date, "02-29-1990", store_result::NotADate, "02-29-1990", kUnwritten},
      {kind::Date, "02-30-1990", store_result::NotADate, "02-30-1990", kUnwritten},
      {kind::Date, "12-31-2065", store_result::NotADate, "12-31-2065", kUnwritten},  // past the display limit
      {kind::Date, "ab-cd-efgh", store_result::NotADate, "ab-cd-efgh", kUnwritten},
      {kind::Date, " 2-30-90  ", store_result::NotADate, " 2-30-90  ", kUnwritten},  // the text is kept too
      {kind::Date, "  -  -    ", store_result::Stored, "  -  -19  ", -32767},        // the blank date
      {kind::EuroDate, "31-12-1999", store_result::Stored, "31-12-1999", 7305},
      {kind::EuroDate, " 5- 1-85  ", store_result::Stored, "05-01-1985", 1832},
      {kind::EuroDate, "30-02-1990", store_result::NotADate, "30-02-1990", kUnwritten},
  };
  for (const auto& c : cases) {
    // The limits are wide enough for the valid dates listed, so the refusals expected here are
    // NotADate and not ValueRefused.
    TestForm form({{c.kind, 10, 2, 0, -32000, 32000}});
    Type(form, 1, c.typed);
    EXPECT_EQ(StoreFieldValue(1, form.values, form.fields), c.error) << c.typed;
    EXPECT_EQ(form.Text(1), c.shown) << c.typed;
    // Builds the two bytes low first: 1832 is 0x0728 and gives 28 07. Listing them as characters
    // keeps a zero byte in the string.
    std::string expected{static_cast<char>(c.days & 0xFF), static_cast<char>((c.days >> 8) & 0xFF)};
    if (c.days == kUnwritten) expected = "  ";  // the blanks of a record nothing was stored into
    EXPECT_EQ(form.Stored(1), expected) << c.typed;
  }
}

TEST(StoreFieldValue, DateOutsideItsRangeIsNotWritten) {
  TestForm form({{kind::Date, 10, 2, 0, 0, 1000}});
  // In turn: day 1832, above the maximum of 1000; a text that is no date but whose number is also
  // too high, so the range result wins; and day -1, below the minimum of 0.
  for (const char* typed : {"01-05-1985", "02-30-1990", "12-30-1979"}) {
    Type(form, 1, typed);
    EXPECT_EQ(StoreFieldValue(1, form.values, form.fields), store_result::ValueRefused) << typed;
    EXPECT_EQ(form.Stored(1), "  ") << typed;
  }
  Type(form, 1, "01-01-1980");
  EXPECT_EQ(StoreFieldValue(1, form.values, form.fields), store_result::Stored);
  EXPECT_EQ(form.Stored(1), Raw("\x01\x00", 2));
}

TEST(StoreFieldValue, MasksStoreTheirDigitsAndShowThemBack) {
  TestForm form({{kind::Phone, 14, 10}, {kind::Postal, 10, 9}, {kind::SocialSecurity, 11, 9}});
  form.Text(1) = "(555) 123-4567";
  form.Text(2) = "12345-6789";
  form.Text(3) = "123-45-6789";
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(StoreFieldValue(i, form.values, form.fields), store_result::Stored);
  EXPECT_EQ(form.Stored(1), "5551234567");
  EXPECT_EQ(form.Stored(2), "123456789");
  EXPECT_EQ(form.Stored(3), "123456789");
  // One character is shorter than the masks, so formatting must restore the full width before it
  // lays the mask and its digits.
  for (int i = 1; i <= 3; ++i) form.Text(i) = "?";
  FormatFields(1, 3, form.values, form.fields);
  EXPECT_EQ(form.Text(1), "(555) 123-4567");
  EXPECT_EQ(form.Text(2), "12345-6789");
  EXPECT_EQ(form.Text(3), "123-45-6789");
}

// A check box shows one character however wide its box and its area: a
// record read back gives "X" or " ", never the area's blanks with it.
TEST(FormatFields, ACheckBoxShowsOneCharacter) {
  // The fifth value is MinValue. Anything but 0 makes the box store and show a mark, so -2 and -1
  // both do, while the third box is left alone.
  TestForm form({{kind::Box, 13, 13, 0, -2}, {kind::Box, 13, 13, 0, -1}, {kind::Box, 13, 13, 0, 0}});
  form.Text(1) = "X";
  form.Text(2) = " ";
  for (int i = 1; i <= 2; ++i) EXPECT_EQ(StoreFieldValue(i, form.values, form.fields), store_result::Stored);
  // Five characters in a box must survive, because formatting returns before it would set the
  // width to 1.
  form.Text(3) = "press";
  FormatFields(1, 3, form.values, form.fields);
  EXPECT_EQ(form.Text(1), "X");
  EXPECT_EQ(form.Text(2), " ");
  EXPECT_EQ(form.Text(3), "press");  // a plain press area holds nothing to show
}

TEST(StoreFieldValue, Texts) {
  TestForm form({{kind::ProperText, 15, 15},
                 {kind::UpperText, 5, 5},
                 {kind::Text, 4, 6},
                 {kind::Text, 8, 4},
                 {kind::Notes, 5, 5},
                 {kind::Button, 5, 5},
                 {kind::Box, 1, 1, 0, -1},
                 {kind::Box, 1, 1, 0, 0}});
  form.Text(1) = "mary-ann o'neil";
  form.Text(2) = "abc d";
  // Fields 1 and 2 take 15 and 5 characters, so field 3's area starts at offset 20. The filler
  // shows which characters the next store leaves alone.
  form.values(0, column::Text).replace(20, 6, "zzzzzz");  // field 3's area
  form.Text(3) = "wxy";
  form.Text(4) = "12345678";
  form.Text(5) = "notes";
  form.Text(6) = "push!";
  form.Text(7) = "X";
  form.Text(8) = "X";
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(StoreFieldValue(i, form.values, form.fields), store_result::Stored);
  // A capital follows the start or a blank, not a hyphen or an apostrophe: "ann" and "neil" stay
  // lower case. The same text must reach the record.
  EXPECT_EQ(form.Text(1), "Mary-ann O'neil");
  EXPECT_EQ(form.Stored(1), "Mary-ann O'neil");
  EXPECT_EQ(form.Text(2), "ABC D");
  EXPECT_EQ(form.Stored(2), "ABC D");
  EXPECT_EQ(form.Stored(3), "wxyzzz");  // a shorter text leaves the rest of the area
  EXPECT_EQ(form.Stored(4), "1234");    // never more than DataLen
  EXPECT_EQ(form.Stored(5), "     ");
  EXPECT_EQ(form.Stored(6), "     ");
  EXPECT_EQ(form.Stored(7), "X");  // a check box stores its mark
  EXPECT_EQ(form.Stored(8), " ");  // a plain toggle area nothing
}

TEST(FormatFields, RebuildsTextsFromTheRecord) {
  TestForm form({{kind::Double, 10, 8, 2},
                 {kind::Long, 10, 4, 0},
                 {kind::Date, 10, 2},
                 {kind::EuroDate, 10, 2},
                 {kind::Date, 10, 2},
                 {kind::Text, 6, 4},
                 {kind::Calculated, 8, 8, 2, 0, 0, kind::Currency},
                 {kind::Single, 10, 4, -1},
                 {kind::Notes, 5, 5}});
  std::string& record = form.values(0, column::Text);
  // The pieces follow the field order without gaps, so changing one field's stored length shifts
  // the later ones. Numbers are low byte first: 1234567 is 0x0012D687 and appears as 87 D6 12 00.
  record = Raw("\x00\x00\x00\x00\x00\x4A\x93\x40", 8)    // 1234.5
           + Raw("\x87\xD6\x12\x00", 4)                  // 1234567
           + Raw("\x28\x07", 2)                          // 1832
           + Raw("\x28\x07", 2)                          // 1832
           + Raw("\x01\x80", 2)                          // blank date
           + "abcd"                                      //
           + Raw("\x00\x00\x00\x00\x00\x00\x29\x40", 8)  // 12.5
           + Raw("\xCD\xCC\xCC\x3D", 4)                  // single 0.1
           + "zzzzz";
  form.Text(6) = "too long text";
  form.Text(9) = "my notes";
  FormatFields(1, 0, form.values, form.fields);
  EXPECT_EQ(form.Text(1), "  1,234.50");
  EXPECT_EQ(form.Text(2), " 1,234,567");
  // Fields 3 and 4 hold the same day number 1832; the kind alone decides whether month or day
  // comes first.
  EXPECT_EQ(form.Text(3), "01-05-1985");
  EXPECT_EQ(form.Text(4), "05-01-1985");
  EXPECT_EQ(form.Text(5), "  -  -19  ");
  EXPECT_EQ(form.Text(6), "abcd  ");  // wrong length: the width in blanks, then the stored text
  // The calculated field is read and shown as its result kind, Currency: eight bytes of a double,
  // displayed with a dollar sign.
  EXPECT_EQ(form.Text(7), "  $12.50");
  // The single nearest 0.1 is about 0.1000000015 once widened to double; the display must not show
  // those extra digits.
  EXPECT_EQ(form.Text(8), "        .1");
  EXPECT_EQ(form.Text(9), "my notes");
}

TEST(FormatFields, StepsOverPageHeaders) {
  TestForm form({{kind::Text, 4, 4}, {kind::PageHeader, 0, 0}, {kind::Text, 4, 4}});
  // Entry 0 is the header of page 1 and entry 2 that of page 2. Both need their field count so the
  // walk finds one field on each page.
  form.fields[0].FieldCount() = 1;
  form.fields[2].FieldCount() = 1;
  form.values(0, column::Text) = "aaaabbbb";
  // Places field 3 on characters 5 to 8 of the record, the "bbbb" part.
  form.fields[3].DataPos = 5;
  // A first field of 0 is raised to 1, and a last of 0 becomes the form's last field, so both
  // pages are covered.
  FormatFields(0, 0, form.values, form.fields);
  EXPECT_EQ(form.Text(1), "aaaa");
  EXPECT_EQ(form.Text(3), "bbbb");
  // A range starting at the header formats the field after it.
  form.Text(3) = "????";
  // Entry 2 is the header, so this one-entry range must reach field 3.
  FormatFields(2, 2, form.values, form.fields);
  EXPECT_EQ(form.Text(3), "bbbb");
}

TEST(StoredForms, ShortRecordsAndBadFieldNumbers) {
  TestForm form({{kind::Integer, 6, 2}});
  // Row 0 still exists but its string is empty, so storing has to lengthen it, unlike the case of
  // no record at all, where nothing is written.
  form.values(0, column::Text).clear();
  form.Text(1) = "5";
  EXPECT_EQ(StoreFieldValue(1, form.values, form.fields), store_result::Stored);
  EXPECT_EQ(form.values(0, column::Text), Raw("\x05\x00", 2));  // the record grew to hold it
  // Numbers that name no field report Stored and change nothing, so a caller cannot tell them from
  // a successful store.
  EXPECT_EQ(StoreFieldValue(7, form.values, form.fields), store_result::Stored);
  EXPECT_EQ(StoreFieldValue(-1, form.values, form.fields), store_result::Stored);
  // The range runs past the form's single field; the extra numbers are ignored and field 1 is
  // still formatted.
  FormatFields(1, 9, form.values, form.fields);
  EXPECT_EQ(form.Text(1), "     5");
}

}  // namespace
}  // namespace dvx
