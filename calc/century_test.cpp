#include "calc/century.h"

#include <gtest/gtest.h>

namespace dvx {
namespace {

TEST(CompleteYear, FixedCenturiesAndTheWindowAroundThisYear) {
  struct Case {
    int twoDigits;
    CenturyRule rule;
    int thisYear;
    int expected;
  };
  const Case cases[] = {
      {26, CenturyRule::Fixed19, 2027, 1926}, {26, CenturyRule::Fixed20, 2027, 2026},
      {26, CenturyRule::Window, 2027, 2026},  {77, CenturyRule::Window, 2027, 1977},  // 50 years back
      {76, CenturyRule::Window, 2027, 2076},                                          // 49 years on
      {0, CenturyRule::Window, 1999, 2000},   {49, CenturyRule::Window, 1999, 1949},
      {50, CenturyRule::Window, 2000, 1950},  {99, CenturyRule::Window, 2000, 1999},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CompleteYear(c.twoDigits, c.rule, c.thisYear), c.expected)
        << c.twoDigits << " in " << c.thisYear;
}

TEST(CompleteCentury, ByTheSettingAndWhatWasTyped) {
  struct Case {
    const char* text;
    DateEntry entry;
    DateTyping typed;
    const char* expected;
  };
  const DateEntry typed20{CenturyRule::Fixed20, true}, typed19{CenturyRule::Fixed19, true};
  const DateEntry passed20{CenturyRule::Fixed20, false}, window{CenturyRule::Window, false};
  const Case cases[] = {
      // The default changes nothing: the stored forms' own rule follows.
      {"07-04-26  ", {}, {true, false}, "07-04-26  "},
      {"07-04-1926", {}, {false, true}, "07-04-1926"},
      // The cursor on the century: six digits complete, eight stay as typed.
      {"07-04-26  ", typed20, {true, false}, "07-04-2026"},
      {"07-04-26  ", typed19, {true, false}, "07-04-1926"},
      {"07-04-2026", typed19, {true, true}, "07-04-2026"},
      {"07-04-1985", typed20, {}, "07-04-1985"},  // the year not typed: kept
      // Passing over it: the shown "19" gives way when only the year was typed.
      {"07-04-1926", passed20, {false, true}, "07-04-2026"},
      {"07-04-1985", passed20, {}, "07-04-1985"},            // only the month or day typed
      {"07-04-1926", passed20, {true, true}, "07-04-1926"},  // the century typed too
      {"07-04-1980", window, {false, true}, "07-04-1980"},   // 50 years back from 2027
      {"07-04-1926", window, {false, true}, "07-04-2026"},
      {"04-07-1926", window, {false, true}, "04-07-2026"},  // day-month-year the same
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    CompleteCentury(text, c.entry, c.typed, 2027);
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

TEST(CenturyRuleNamed, TheThreeNames) {
  EXPECT_EQ(CenturyRuleNamed("19"), CenturyRule::Fixed19);
  EXPECT_EQ(CenturyRuleNamed("20"), CenturyRule::Fixed20);
  EXPECT_EQ(CenturyRuleNamed("window"), CenturyRule::Window);
  EXPECT_EQ(CenturyRuleNamed("21"), std::nullopt);
  EXPECT_EQ(CenturyRuleNamed(""), std::nullopt);
}

// The form's own setting in its header's FormatText, and back.
TEST(FormDateEntry, RidesInTheHeader) {
  for (CenturyRule rule : {CenturyRule::Fixed19, CenturyRule::Fixed20, CenturyRule::Window})
    for (bool typed : {false, true}) {
      FieldDef header;
      SetFormDateEntry(header, {rule, typed});
      const std::optional<DateEntry> back = FormDateEntry(header);
      ASSERT_TRUE(back.has_value());
      EXPECT_EQ(back->century, rule);
      EXPECT_EQ(back->typeCentury, typed);
    }
  FieldDef header;
  EXPECT_EQ(FormDateEntry(header), std::nullopt);  // all NULs: none named
  for (const char* text : {"C21", "C20X", "C", "20", "CWTT"}) {
    SetFixedText(header.FormatText, text);
    EXPECT_EQ(FormDateEntry(header), std::nullopt) << text;
  }
}

TEST(ThisYear, TheRunsTodayOrTheMachines) {
  EXPECT_EQ(ThisYear(std::string("1")), 1980);  // day 1 is 01-01-1980
  EXPECT_GE(ThisYear(std::nullopt), 2024);
}

}  // namespace
}  // namespace dvx
