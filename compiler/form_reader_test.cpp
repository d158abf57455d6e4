/*
 * Compiles small TOML sources held in strings and compares the outcome with records or messages
 * written out by hand. Accepted sources go through ReadOrFail, whose form is then inspected page
 * by page and field by field. Refused ones go through SourceMistakes, whose "line: message" texts
 * are compared as a whole list, so a missing, extra, reordered or reworded message fails the test.
 * Line numbers count from the first line of the string, so a line added to a source shifts the
 * expected numbers after it.
 */
#include "compiler/form_reader.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "compiler/field_reader.h"
#include "compiler/source_test_support.h"

namespace dvx {
namespace {

using test::ReadOrFail;
using test::SourceMistakes;

// A record as the tests spell it out: blank texts, then the members named.
FieldDef Record(int16_t kind, std::string_view name, int16_t row, int16_t left, int16_t right, int16_t len) {
  // Members not set below keep their blank values, so comparing the whole record also shows when
  // the reader fills a word the test did not expect.
  FieldDef f = BlankRecord();
  f.Kind = kind;
  SetFixedText(f.Name, name);
  // For cell kinds these are a text row and columns counted from 1; for boxes, buttons and scroll
  // bars the same three words hold the top, left and right pixel.
  f.Row = row;
  f.LeftCol = left;
  f.RightCol = right;
  f.DataLen = len;
  return f;
}

// The places are chosen so that nothing overlaps, since an overlap is refused. The cell fields end
// at column 39 and row 15, which is pixel 311 across and 239 down in 8 x 16 cells; the boxes and
// the button start at x = 400 and the scroll bar at y = 300. A new field must keep clear of these
// and needs its own expected record, in the same order, in the test below.
constexpr const char* kEveryKind = R"([form]
name = "ALL"
screen = "vga"
char-height = 16
image-top = 4
image-left = 2

[[page]]

[[page.field]]
kind = "upper"
name = "CODE"
row = 2
col = 10
width = 8
colour = "red"
help = "A code"

[[page.field]]
kind = "notes"
name = "NOTES"
row = 4
col = 10
width = 30
rows = 3

[[page.field]]
kind = "scroll-text"
name = "MAIL"
row = 8
col = 10
width = 20
length = 50
filter = 3

[[page.field]]
kind = "two-state"
name = "PAID"
row = 10
col = 10
characters = "JN"

[[page.field]]
kind = "integer"
name = "QTY"
row = 11
col = 10
width = 5
min = 1
max = 99
skip = true

[[page.field]]
kind = "currency"
name = "PRICE"
row = 12
col = 10
width = 12
currency = "DM"

[[page.field]]
kind = "date"
name = "DUE"
row = 13
col = 10
min = 1980-01-01
max = 1985-01-05

[[page.field]]
kind = "phone"
name = "PHONE"
row = 14
col = 10

[[page.field]]
kind = "calculated"
name = "TOTAL"
result = "single"
row = 15
col = 10
width = 10
decimals = 1
formula = "QTY*PRICE"

[[page.field]]
kind = "check-box"
name = "OK"
x = 400
y = 20
width = 12
height = 13
checked = true
mark = 9
key = "o"

[[page.field]]
kind = "toggle-area"
x = 400
y = 40
width = 30
height = 20
focus = 4

[[page.field]]
kind = "push-button"
x = 400
y = 70
width = 80
height = 25
key = "F5"
caption = "Go"

[[page.field]]
kind = "horizontal-scroll-bar"
name = "VOL"
x = 100
y = 300
width = 200
height = 17
max = 150
value = 150
small-step = 2
large-step = 15
)";

// Expected records are built in source order and get their data positions in one pass at the end,
// so a field can be inserted without renumbering the others.
TEST(FormReader, EveryKindGivesTheRecordItDescribes) {
  CompiledForm form = ReadOrFail(kEveryKind);
  ASSERT_EQ(form.pages.size(), 1u);
  const CompiledPage& page = form.pages[0];
  // A wrong count stops the test here, because the code below indexes page.fields without looking
  // at its size.
  ASSERT_EQ(page.fields.size(), 13u);

  std::vector<FieldDef> want;
  // The right column is the last one covered: column 10 with width 8 ends at 10 + 8 - 1 = 17.
  FieldDef f = Record(kind::UpperText, "CODE", 2, 10, 17, 8);
  // The colour word "red" becomes colour number 4.
  f.Attr = 4;
  want.push_back(f);
  f = Record(kind::Notes, "NOTES", 4, 10, 39, 0);
  // Bottom is the last row covered, 4 + 3 - 1 = 6. The data length of notes is 0, so the next
  // field starts at the same data position.
  f.Bottom = 6;
  want.push_back(f);
  // The data length follows `length` (50), not the 20 columns shown, and the filter number is kept
  // in Decimals.
  f = Record(kind::ScrollText, "MAIL", 8, 10, 29, 50);
  f.Decimals = 3;
  f.Bottom = 1;
  want.push_back(f);
  f = Record(kind::TwoState, "PAID", 10, 10, 10, 1);
  // The two characters "JN" are stored with a slash between them, while the field itself is one
  // column wide and one character long.
  SetFixedText(f.FormatText, "J/N");
  want.push_back(f);
  f = Record(kind::Integer, "QTY", 11, 10, 14, 2);
  f.MinValue = 1;
  f.MaxValue = 99;
  // A true switch is stored as -1, not 1.
  f.Skip = -1;
  want.push_back(f);
  f = Record(kind::Currency, "PRICE", 12, 10, 21, 8);
  // Neither decimals nor limits stand in the source: currency then gets two decimals and the whole
  // range of a double.
  f.Decimals = 2;
  f.MinValue = -DBL_MAX;
  f.MaxValue = DBL_MAX;
  SetFixedText(f.CurrencyText, "DM");
  want.push_back(f);
  // The source gives no width, as a date is 10 columns wide by its kind. Limits are day numbers
  // with 1980-01-01 as day 1: the years 1980 to 1984 have 1827 days, two of them being leap years,
  // so 1985-01-05 is 1827 + 5 = 1832.
  f = Record(kind::Date, "DUE", 13, 10, 19, 2);
  f.MinValue = 1;     // 01-01-1980
  f.MaxValue = 1832;  // 01-05-1985
  want.push_back(f);
  // The kind sets both sizes: 14 columns on the screen, 10 characters in the data.
  want.push_back(Record(kind::Phone, "PHONE", 14, 10, 23, 10));
  f = Record(kind::Calculated, "TOTAL", 15, 10, 19, 4);
  // Bottom carries the result kind here instead of a last row. The length of 4 and the FLT_MAX
  // limits follow from that result kind.
  f.Bottom = kind::Single;
  f.Decimals = 1;
  f.MinValue = -FLT_MAX;
  f.MaxValue = FLT_MAX;
  want.push_back(f);
  // Pixel edges are inclusive too: 400 + 12 - 1 = 411 and 20 + 13 - 1 = 32. Several words change
  // their meaning for a box: MinValue is -2 for checked, LargeStep takes the mark and Attr the
  // key's character.
  f = Record(kind::Box, "OK", 20, 400, 411, 1);
  f.Bottom = 32;
  f.MinValue = -2;
  f.LargeStep = 9;
  f.Decimals = 12;
  f.Attr = 'o';
  want.push_back(f);
  // A toggle area shares the Box kind with the check box but has no data. With no mark in the
  // source LargeStep is 15, and focus = 4 arrives in Decimals, where the check box without a focus
  // has 12.
  f = Record(kind::Box, "", 40, 400, 429, 0);
  f.Bottom = 59;
  f.LargeStep = 15;
  f.Decimals = 4;
  want.push_back(f);
  f = Record(kind::Button, "", 70, 400, 479, 0);
  f.Bottom = 94;
  f.Attr = -63;  // F5
  want.push_back(f);
  // Attr holds the starting value for a scroll bar. As value equals max, the thumb is expected at
  // the far end of its travel.
  f = Record(kind::HScrollBar, "VOL", 300, 100, 299, 2);
  f.Bottom = 316;
  f.MaxValue = 150;
  f.Attr = 150;
  f.ThumbPos = 266;  // scale 150 / (199 - 49) = 1: the thumb stops 33 short of the end
  f.SmallStep = 2;
  f.LargeStep = 15;
  want.push_back(f);

  // Positions count from 1 and grow by each data length: CODE takes 1 to 8, NOTES takes nothing,
  // so MAIL also starts at 9 and PAID at 59.
  int16_t pos = 1;
  for (size_t i = 0; i < want.size(); ++i) {
    want[i].DataPos = pos;
    pos = static_cast<int16_t>(pos + want[i].DataLen);
    // Comparing bytes covers the words a kind does not use and tells apart numbers that differ
    // only in their last bits.
    EXPECT_EQ(test::Bytes(page.fields[i].record), test::Bytes(want[i])) << "field " << i + 1;
  }
  // The page header is a FieldDef as well; the accessors below read its words under other names.
  const FieldDef& h = page.header;
  EXPECT_EQ(h.FieldCount(), 13);
  EXPECT_EQ(h.Kind, 0);
  EXPECT_EQ(h.ScreenMode(), 8);
  EXPECT_EQ(h.CharHeight(), 16);
  EXPECT_EQ(h.ImageTop(), 4);
  EXPECT_EQ(h.ImageLeft(), 2);
  // The loop leaves pos one past the last character, 89 here, so the record is 88 long.
  EXPECT_EQ(h.RecordLength(), pos - 1);
  // Help, formula and caption are kept beside the record, so the byte comparison above does not
  // see them.
  EXPECT_EQ(page.fields[0].help, "A code");
  EXPECT_EQ(page.fields[8].formula, "QTY*PRICE");
  EXPECT_EQ(page.fields[11].look.caption, "Go");
}

// Rows are the screen height divided by the cell height, rounded down: 350 / 8 gives 43, with 6
// pixels left over. A character height of 0 takes the screen's own cell, 16 on VGA and 14
// otherwise.
TEST(FormReader, ScreensGiveTheirGeometry) {
  struct Case {
    int16_t screenMode, charHeight;
    int16_t mode, height, cell, rows;
  };
  const Case cases[] = {
      {8, 0, 18, 480, 16, 30}, {5, 0, 16, 350, 14, 25}, {5, 8, 16, 350, 8, 43},
      {8, 8, 18, 480, 8, 60},  {0, 0, 16, 350, 14, 25},  // either screen: the smaller one
  };
  for (const Case& c : cases) {
    FormScreen s = ScreenOf(c.screenMode, c.charHeight);
    EXPECT_EQ(s.mode, c.mode) << c.screenMode << "/" << c.charHeight;
    EXPECT_EQ(s.heightPx, c.height);
    EXPECT_EQ(s.cellHeight, c.cell);
    EXPECT_EQ(s.textRows, c.rows);
  }
}

// The formula on the second page names A from the first, which is allowed because earlier pages
// are already loaded by then.
TEST(FormReader, LaterPagesAreMembersOfTheirOwn) {
  CompiledForm form = ReadOrFail(R"([form]
name = "TWO"

[[page]]
[[page.field]]
kind = "integer"
name = "A"
row = 1
col = 1
width = 4

[[page]]
member = "TWO2"
[page.raw]
Name = "PAGE2"
[[page.field]]
kind = "calculated"
name = "B"
result = "integer"
row = 1
col = 1
width = 4
formula = "A+1"
)");
  ASSERT_EQ(form.pages.size(), 2u);
  // The first page gives no member, so it takes the form's name.
  EXPECT_EQ(form.pages[0].member, "TWO");
  EXPECT_EQ(form.pages[1].member, "TWO2");
  EXPECT_EQ(form.pages[1].header.FieldCount(), 1);
  // The name comes from the page's raw table, which sets header words just as a field's raw table
  // sets record words.
  EXPECT_EQ(form.pages[1].header.TrimmedName(), "PAGE2");
  // Data positions start again at 1 on each page; they do not go on after A's two characters.
  EXPECT_EQ(form.pages[1].fields[0].record.DataPos, 1);
}

// The first field mixes a normal kind with raw words, which win over the computed ones; the second
// is of kind "raw" and consists of raw words alone.
TEST(FormReader, RawWordsOverrideWhatTheKindSays) {
  CompiledForm form = ReadOrFail(R"([form]
name = "RAW"

[[page]]
[[page.field]]
kind = "integer"
name = "A"
row = 1
col = 1
width = 4
[page.field.raw]
ThumbPos = 1234
FormatText = "a\u0000"
MaxValue = "0x7FF8000000000001"

[[page.field]]
kind = "raw"
help = "kept"
[page.field.raw]
Kind = 99
Row = -5
DataLen = 3
)");
  const FieldDef& a = form.pages[0].fields[0].record;
  EXPECT_EQ(a.ThumbPos, 1234);
  // The length is passed because the text holds a zero character, which would otherwise end the
  // expected string after "a". The rest is filled with blanks.
  EXPECT_EQ(std::string(a.FormatText.data(), 8), std::string("a\0      ", 8));
  // The limit is a NaN, which compares unequal even to itself, so its bits are compared. Giving
  // the number as hexadecimal text keeps its exact bits.
  uint64_t bits;
  std::memcpy(&bits, &a.MaxValue, 8);
  EXPECT_EQ(bits, 0x7FF8000000000001u);
  const CompiledField& b = form.pages[0].fields[1];
  EXPECT_TRUE(b.exact);
  EXPECT_EQ(b.record.Kind, 99);
  // A row of -5 would lie outside the screen for a normal kind; a raw record is accepted with it.
  EXPECT_EQ(b.record.Row, -5);
  EXPECT_EQ(b.record.DataPos, 3);  // after A's 2 characters
  EXPECT_EQ(b.help, "kept");
}

// Every mistake of the table is reported at its line, all of them at once.
TEST(FormReader, RefusedSourcesSayWhereAndWhy) {
  struct Case {
    const char* what;
    std::string fields;  // after six lines of form and page
    std::vector<std::string> mistakes;
  };
  const std::string head = "[form]\nname = \"BAD\"\nscreen = \"vga\"\n\n[[page]]\n\n";
  // The place cases sit right at the edge: column 75 with width 6 ends at column 80 and fits, so
  // only row 31 is reported, while width 7 ends at 81 and is refused. Cell and pixel fields are
  // compared in pixels: row 2, columns 3 to 7 cover x 16 to 55 and y 16 to 31, which a box at 50,
  // 20 touches. "1)+(2" has as many opening as closing parentheses but closes one before it is
  // opened, so counting alone would not refuse it.
  const Case cases[] = {
      {"unknown kind", "[[page.field]]\nkind = \"textt\"\n", {"8: unknown kind 'textt'"}},
      {"long name",
       "[[page.field]]\nkind = \"text\"\nname = \"TELEPHONE\"\nrow = 1\ncol = 1\nwidth = 5\n",
       {"9: name 'TELEPHONE' is longer than 8 characters"}},
      {"name twice",
       "[[page.field]]\nkind = \"text\"\nname = \"A\"\nrow = 1\ncol = 1\nwidth = 5\n\n"
       "[[page.field]]\nkind = \"text\"\nname = \"A\"\nrow = 3\ncol = 1\nwidth = 5\n",
       {"16: name 'A' is used twice (first at line 9)"}},
      {"off the text screen",
       "[[page.field]]\nkind = \"text\"\nname = \"A\"\nrow = 31\ncol = 75\nwidth = 6\n",
       {"10: field 'A' lies outside the 80 x 30 text screen"}},
      {"past column 80",
       "[[page.field]]\nkind = \"text\"\nname = \"A\"\nrow = 2\ncol = 75\nwidth = 7\n",
       {"11: field 'A' lies outside the 80 x 30 text screen"}},
      {"off the pixel screen",
       "[[page.field]]\nkind = \"push-button\"\nx = 600\ny = 470\nwidth = 30\nheight = 20\nkey = \"F2\"\n",
       {"10: the push-button field at line 7 lies outside the 640 x 480 screen"}},
      {"overlap of a cell field and a pixel field",
       "[[page.field]]\nkind = \"text\"\nname = \"A\"\nrow = 2\ncol = 3\nwidth = 5\n\n"
       "[[page.field]]\nkind = \"check-box\"\nname = \"B\"\nx = 50\ny = 20\nwidth = 12\nheight = 12\n",
       {"14: field 'B' overlaps field 'A' (line 7)"}},
      {"overlap of two fields without names",
       "[[page.field]]\nkind = \"text\"\nrow = 2\ncol = 3\nwidth = 5\n\n"
       "[[page.field]]\nkind = \"text\"\nrow = 2\ncol = 6\nwidth = 5\n",
       {"13: the text field at line 13 overlaps the text field at line 7"}},
      {"date width",
       "[[page.field]]\nkind = \"date\"\nname = \"D\"\nrow = 1\ncol = 1\nwidth = 8\n",
       {"12: width of a date field must be 10"}},
      {"text width",
       "[[page.field]]\nkind = \"text\"\nrow = 1\ncol = 1\nwidth = 0\n",
       {"11: width of a text field must be 1 to 80 characters"}},
      {"short scroll bar",
       "[[page.field]]\nkind = \"horizontal-scroll-bar\"\nx = 10\ny = 10\nwidth = 50\nheight = 17\n",
       {"11: width of a horizontal-scroll-bar field must be at least 51 pixels"}},
      {"min above max",
       "[[page.field]]\nkind = \"integer\"\nrow = 1\ncol = 1\nwidth = 5\nmin = 10\nmax = 2\n",
       {"12: min is above max"}},
      {"limits the stored type cannot hold",
       "[[page.field]]\nkind = \"integer\"\nrow = 1\ncol = 1\nwidth = 5\nmin = -40000\nmax = 1e10\n\n"
       "[[page.field]]\nkind = \"long\"\nrow = 2\ncol = 1\nwidth = 5\nmax = 3e9\n\n"
       "[[page.field]]\nkind = \"single\"\nrow = 3\ncol = 1\nwidth = 5\nmax = 1e300\n\n"
       "[[page.field]]\nkind = \"double\"\nrow = 4\ncol = 1\nwidth = 5\nmin = nan\nmax = inf\n\n"
       "[[page.field]]\nkind = \"calculated\"\nresult = \"integer\"\nrow = 5\ncol = 1\nwidth = 5\nmax = "
       "-inf\n",
       {"12: min -40000 lies outside what the field can hold (-32768 to 32767)",
        "13: max 1e+10 lies outside what the field can hold (-32768 to 32767)",
        "20: max 3e+09 lies outside what the field can hold (-2147483648 to 2147483647)",
        "27: max 1e+300 lies outside what the field can hold (-3.4028234663852886e+38 to "
        "3.4028234663852886e+38)",
        "34: min must be a finite number", "35: max must be a finite number",
        "43: max must be a finite number"}},
      {"formula whose parentheses do not pair up",
       "[[page.field]]\nkind = \"calculated\"\nresult = \"integer\"\nrow = 1\ncol = 1\nwidth = 5\n"
       "formula = \"((1\"\n\n"
       "[[page.field]]\nkind = \"calculated\"\nresult = \"integer\"\nrow = 2\ncol = 1\nwidth = 5\n"
       "formula = \"1)+(2\"\n",
       {"13: formula '((1' cannot be evaluated: its parentheses do not pair up",
        "21: formula '1)+(2' cannot be evaluated: its parentheses do not pair up"}},
      {"formula names no field",
       "[[page.field]]\nkind = \"calculated\"\nname = \"T\"\nresult = \"integer\"\nrow = 1\ncol = 1\nwidth = "
       "5\n"
       "formula = \"QTY*2+SQR(T1)\"\n",
       {"14: formula names 'QTY', which is no field", "14: formula names 'T1', which is no field"}},
      {"a name before ^ and a lower-case name",
       "[[page.field]]\nkind = \"integer\"\nname = \"Q\"\nrow = 1\ncol = 1\nwidth = 5\n\n"
       "[[page.field]]\nkind = \"calculated\"\nname = \"T\"\nresult = \"integer\"\nrow = 3\ncol = 1\nwidth = "
       "5\n"
       "formula = \"Q^2+q\"\n",
       {"21: formula names 'Q^2', which is no field (a name followed by \"^\" is not recognised; write "
        "(Q)^2)",
        "21: formula names 'q', which is no field (field names are written in upper case)"}},
      {"calculated without result",
       "[[page.field]]\nkind = \"calculated\"\nrow = 1\ncol = 1\nwidth = 5\n",
       {"7: a calculated field needs a result kind"}},
      {"hot key that is no key",
       "[[page.field]]\nkind = \"push-button\"\nx = 10\ny = 10\nwidth = 60\nheight = 20\nkey = \"Ctrl+Q!\"\n",
       {"13: hot key 'Ctrl+Q!' is no key"}},
      {"push button without key",
       "[[page.field]]\nkind = \"push-button\"\nx = 10\ny = 10\nwidth = 60\nheight = 20\n",
       {"7: a push-button field needs a key: the key code it reports"}},
      {"unknown key and bad type",
       "[[page.field]]\nkind = \"text\"\nrow = 1\ncol = 1\nwidth = 5\ncolr = 3\nskip = 1\n",
       {"12: unknown key 'colr' in a text field", "13: skip must be true or false"}},
      {"formula that depends on itself",
       "[[page.field]]\nkind = \"calculated\"\nname = \"A\"\nresult = \"integer\"\nrow = 1\ncol = 1\nwidth = "
       "5\n"
       "formula = \"B+1\"\n\n"
       "[[page.field]]\nkind = \"calculated\"\nname = \"B\"\nresult = \"integer\"\nrow = 3\ncol = 1\nwidth = "
       "5\n"
       "formula = \"A*2\"\n",
       {"14: formula depends on itself: A -> B -> A"}},
      {"not a TOML file",
       "[[page.field]]\nkind = \n",
       {"8: Error while parsing key-value pair: expected value, saw '\\n'"}},
  };
  // The loop uses EXPECT, so one failing case does not hide the others; `what` tells which case it
  // was.
  for (const Case& c : cases) EXPECT_EQ(SourceMistakes(head + c.fields), c.mistakes) << c.what;
}

// These sources are written out whole, because the mistakes lie in the form and page tables that
// the shared head of the test above would fix.
TEST(FormReader, FormAndPageMistakes) {
  EXPECT_EQ(SourceMistakes("[form]\nname = \"TOOLONGNAME\"\nscreen = \"cga\"\n[[page]]\n"),
            (std::vector<std::string>{"2: name 'TOOLONGNAME' is longer than 8 characters",
                                      "3: screen must be \"ega\", \"vga\", \"any\" or a ScreenMode number",
                                      "4: a page needs at least one field"}));
  EXPECT_EQ(
      SourceMistakes("[form]\nname = \"E\"\nscreen = \"ega\"\nchar-height = 16\n[[page]]\n[[page.field]]\n"
                     "kind = \"text\"\nrow = 1\ncol = 1\nwidth = 1\n"),
      (std::vector<std::string>{"4: char-height of this screen must be 0, 8 or 14"}));
  // A form for either screen is laid out in 14-pixel cells on EGA but 16-pixel ones on VGA.
  EXPECT_EQ(
      SourceMistakes("[form]\nname = \"E\"\nscreen = \"any\"\nchar-height = 14\n[[page]]\n[[page.field]]\n"
                     "kind = \"text\"\nrow = 1\ncol = 1\nwidth = 1\n"),
      (std::vector<std::string>{"4: char-height of this screen must be 0 or 8"}));
  // The missing member is reported at the second [[page]] line, as there is no line of its own to
  // point to.
  EXPECT_EQ(SourceMistakes(
                "[form]\nname = \"A\"\nscreen = \"ega\"\n\n[[page]]\n[[page.field]]\nkind = \"integer\"\n"
                "name = \"X\"\nrow = 1\ncol = 1\nwidth = 4\n\n[[page]]\n[[page.field]]\nkind = \"text\"\n"
                "row = 1\ncol = 1\nwidth = 4\n"),
            (std::vector<std::string>{"13: every page after the first needs its member name"}));
  // A page's formulas see the fields loaded with or before it, not after.
  EXPECT_EQ(
      SourceMistakes(
          "[form]\nname = \"A\"\n\n[[page]]\n[[page.field]]\nkind = \"calculated\"\nresult = \"integer\"\n"
          "row = 1\ncol = 1\nwidth = 4\nformula = \"LATER\"\n\n[[page]]\nmember = \"A2\"\n"
          "[[page.field]]\nkind = \"integer\"\nname = \"LATER\"\nrow = 1\ncol = 1\nwidth = 4\n"),
      (std::vector<std::string>{"11: formula names 'LATER', which is no field"}));
}

}  // namespace
}  // namespace dvx
