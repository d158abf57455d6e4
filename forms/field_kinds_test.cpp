/*
 * Checks the kind table against its lookups: names to entries and back, alternative spellings, and
 * the data length worked out from a width. The first test walks the whole table, so a new entry is
 * covered without a change here; the other two use written-out cases.
 */
#include "forms/field_kinds.h"

#include <gtest/gtest.h>

namespace dvx {
namespace {

TEST(FieldKinds, EveryNameFindsItsKindAndRecordsNameTheirKind) {
  for (const FieldKind& k : FieldKinds()) {
    if (k.code == kind::PageHeader) {
      EXPECT_EQ(FindFieldKind(k.name), nullptr) << "a source cannot write a page header";
      continue;
    }
    // Compares addresses, not contents, so a second entry with the same name would fail: the
    // lookup returns the first.
    EXPECT_EQ(FindFieldKind(k.name), &k) << k.name;
    FieldDef record;
    record.Kind = k.code;
    // Only the box kinds look at MinValue; without it the check box would be named toggle-area.
    record.MinValue = k.name == "check-box" ? -1 : 0;
    EXPECT_EQ(FieldKindName(record), k.name);
    EXPECT_EQ(IsPixelKind(k.code), k.code >= kind::Box) << k.name;
  }
  FieldDef odd;
  // One past the highest code, 23.
  odd.Kind = 24;
  EXPECT_EQ(FieldKindOf(odd), nullptr);
  EXPECT_EQ(FieldKindName(odd), "");
  EXPECT_FALSE(IsPixelKind(-1));
}

TEST(FieldKinds, TheOtherSpellingsAreAccepted) {
  struct Case {
    const char* name;
    const char* kind;
  };
  for (Case c : {Case{"proper-text", "proper"}, Case{"upper-text", "upper"}, Case{"digit-text", "digits"},
                 Case{"telephone", "phone"}, Case{"button", "push-button"}}) {
    const FieldKind* k = FindFieldKind(c.name);
    ASSERT_NE(k, nullptr) << c.name;
    EXPECT_EQ(k->name, c.kind);
  }
  // "Text" is refused because the comparison heeds case.
  for (const char* refused : {"box", "page-header", "Text", "", "raw"})
    EXPECT_EQ(FindFieldKind(refused), nullptr);
}

TEST(FieldKinds, DataLengthFollowsFromTheWidth) {
  struct Case {
    const char* kind;
    int16_t width;
    int16_t length;
    int16_t dataLen;
  };
  for (Case c :
       {Case{"text", 12, 0, 12}, Case{"choice", 7, 0, 7}, Case{"calculated", 9, 0, 9},
        Case{"scroll-text", 10, 200, 200}, Case{"notes", 40, 0, 0}, Case{"two-state", 1, 0, 1},
        Case{"integer", 6, 0, 2}, Case{"date", 10, 0, 2}, Case{"long", 11, 0, 4}, Case{"currency", 12, 0, 8},
        Case{"phone", 14, 0, 10}, Case{"postal-code", 10, 0, 9}, Case{"check-box", 0, 0, 1},
        Case{"toggle-area", 0, 0, 0}, Case{"push-button", 0, 0, 0}, Case{"vertical-scroll-bar", 0, 0, 2}})
    EXPECT_EQ(DataLengthOf(*FindFieldKind(c.kind), c.width, c.length), c.dataLen) << c.kind;
}

}  // namespace
}  // namespace dvx
