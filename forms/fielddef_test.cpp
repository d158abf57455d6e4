/*
 * Pins down the field record and the tables built around it: the byte layout in both directions,
 * name lookup and page walking over a FieldDefs array, and what the choice and value tables do
 * outside their bounds. The lookup tests build their arrays from Named and Header: a header record
 * carries the number of field records that follow it, so pages lie one after another.
 */
#include "forms/fielddef.h"

#include <gtest/gtest.h>

#include <numeric>

namespace dvx {
namespace {

TEST(FieldDef, EveryRecordByteRoundTrips) {
  // Distinct bytes everywhere, including NaN patterns in the two doubles and
  // NULs in the texts, must come back unchanged.
  std::array<uint8_t, kFieldDefSize> bytes;
  std::iota(bytes.begin(), bytes.end(), uint8_t{0x91});
  // Stored low byte first, the top word is 0x7FFF: an exponent of all ones with a non-zero
  // mantissa.
  bytes[46] = 0xFF, bytes[47] = 0x7F;  // MinValue's top bytes: a NaN
  FieldDef f = DecodeFieldDef(bytes);
  std::array<uint8_t, kFieldDefSize> back{};
  EncodeFieldDef(f, back);
  // The bytes are compared and not two records, because a NaN is unequal even to itself.
  EXPECT_EQ(back, bytes);
}

// A round trip would still pass if decoding and encoding shared a wrong offset, so this test ties
// members to fixed byte positions.
TEST(FieldDef, MembersSitAtTheirOffsets) {
  std::array<uint8_t, kFieldDefSize> bytes{};
  bytes[0] = 3;                        // DataPos / FieldCount
  bytes[10] = 8;                       // Kind
  bytes[12] = 'A';                     // FormatText
  bytes[22] = 14;                      // SmallStep / CharHeight
  bytes[24] = 'Q';                     // Name
  bytes[38] = 0xFE, bytes[39] = 0xFF;  // Bottom = -2
  // The top word 0x3FF0 over six zero bytes is the IEEE double 1.0.
  bytes[54] = 0xF0, bytes[55] = 0x3F;  // MaxValue = 1.0
  bytes[56] = '$';                     // CurrencyText
  bytes[64] = 5;                       // Attr / ScreenMode
  FieldDef f = DecodeFieldDef(bytes);
  EXPECT_EQ(f.FieldCount(), 3);
  EXPECT_EQ(f.Kind, kind::Integer);
  EXPECT_EQ(f.FormatText[0], 'A');
  EXPECT_EQ(f.CharHeight(), 14);
  EXPECT_EQ(f.Name[0], 'Q');
  EXPECT_EQ(f.Bottom, -2);
  EXPECT_EQ(f.MaxValue, 1.0);
  EXPECT_EQ(f.CurrencyText[0], '$');
  EXPECT_EQ(f.ScreenMode(), 5);
}

FieldDef Named(const char* name) {
  FieldDef f;
  f.Kind = kind::Text;
  SetFixedText(f.Name, name);
  return f;
}

// FieldCount() gives a reference into the record, so the assignment stores the count in the header
// itself.
FieldDef Header(int16_t count) {
  FieldDef h;
  h.FieldCount() = count;
  return h;
}

TEST(FindField, MatchesAsTheNameIsStored) {
  // Page 1: QTY, PRICE; page 2: TOTAL.
  FieldDefs fields = {Header(2), Named("QTY"), Named("PRICE"), Header(1), Named("TOTAL")};
  // Results are indexes into the array, and index 0 is the header, so 0 can also mean not found.
  EXPECT_EQ(FindField("qty", fields), 1);
  EXPECT_EQ(FindField("PRICE", fields), 2);
  EXPECT_EQ(FindField("TOTAL", fields), 0);  // page 2 is never searched
  EXPECT_EQ(FindField("NOPE", fields), 0);

  FieldDefs longName = {Header(1), Named("ABCDEFGH")};
  EXPECT_EQ(FindField("abcdefghij", longName), 1);  // cut to eight
}

TEST(LastFieldIndex, FollowsThePages) {
  struct Case {
    FieldDefs fields;
    int last;
    const char* why;
  };
  // In the second case the header at 0 covers field 1 and the one at 2 covers field 3; the record
  // at 4 is the upper bound and starts no page.
  const Case cases[] = {
      {{Header(2), Named("A"), Named("B")}, 2, "one page"},
      {{Header(1), Named("A"), Header(1), Named("B"), Named("")}, 3, "two pages"},
      {{Header(1), Named("A"), Header(1)}, 1, "a header at the upper bound is no page"},
      {{Header(1), Named("A"), Header(0), Named("B")}, 1, "an empty header ends the pages"},
      {{Header(40), Named("A")}, 1, "a damaged count stays inside the array"},
      {{Header(-5), Named("A")}, 0, "a negative count stays inside the array"},
  };
  for (const auto& c : cases) EXPECT_EQ(LastFieldIndex(c.fields), c.last) << c.why;
}

TEST(ChoiceLists, RedimRecreatesTheTableEmpty) {
  ChoiceLists lists;
  // The arguments are upper bounds and not counts, so row 3 and column 1 are still inside.
  lists.Redim(3, 1);
  lists(0, 1) = "25, 26";
  lists(3, 1) = "last";
  EXPECT_EQ(lists(3, 1), "last");
  lists.Redim(4, 2);
  EXPECT_EQ(lists(0, 1), "");
  EXPECT_EQ(lists.Rows(), 4);
  EXPECT_EQ(lists.Columns(), 2);
  // Outside the table: reads empty, a write is lost, the table keeps its size.
  lists(5, 0) = "lost";
  // Reads back the very cell just written, which shows that the write was dropped.
  EXPECT_EQ(lists(5, 0), "");
  EXPECT_EQ(lists(-1, 0), "");
  EXPECT_EQ(lists.Rows(), 4);
}

// Row 3 lies past the upper bound 2 and column 3 past the last column; neither write may enlarge
// the table.
TEST(FormValues, CellsOutsideTheTableReadEmptyAndKeepNothing) {
  FormValues values(2);
  values(2, column::Formula) = "F 1";
  values(3, 0) = "lost";
  values(1, 3) = "lost";
  EXPECT_EQ(values(3, 0), "");
  EXPECT_EQ(values(1, 3), "");
  EXPECT_EQ(values(-1, 0), "");
  EXPECT_EQ(values(2, column::Formula), "F 1");
  EXPECT_EQ(values.UpperBound(), 2);
}

}  // namespace
}  // namespace dvx
