/*
 * Checks the day-number conversions in both directions, the day-first variants and the completion
 * of typed dates. Tables pin chosen texts, including other separators, short years and malformed
 * input, to exact results. A sweep then compares every convertible day number with std::chrono and
 * converts its text back. The tests share no state, so their order does not matter.
 */
#include "calc/dates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

namespace dvx {
namespace {

struct DateCase {
  const char* text;
  int days;
};

TEST(DateToDays, CalendarDates) {
  // 01-05-1985 shows the sum: 5 years past 1980 give 1825, leap days (85 - 77) / 4 add 2 and the
  // day adds 5, so 1832. 12-31-2065 converts to 31412 although DaysToDate stops at 31368, so that
  // text has no way back.
  const DateCase cases[] = {
      {"01-01-1980", 1},
      {"12-31-1979", 0},
      {"01-05-1985", 1832},
      {"01-01-1900", -29219},
      {"02-29-1900", -29160},
      {"03-01-1900", -29159},
      {"11-17-2065", 31368},
      {"12-31-2065", 31412},
      {"12-31-1999", 7305},
      {"02-29-2000", 7365},
      {"01-01-1976", -1460},
      {"03-01-1976", -1400},
      {"01/05/1985", 1832},
      {"01.05.1985", 1832},
      {"01-05-85", 1832},
      {"01051985", 1832},
      // The day is not checked against the month: 02-30 is 03-02.
      {"02-30-1990", 3714},
      {"03-02-1990", 3714},
  };
  for (const auto& c : cases) EXPECT_EQ(DateToDays(c.text), c.days) << c.text;
}

TEST(DateToDays, MalformedTextGivesMinus32768) {
  // A blank counts as digit -16, so the blank date fails as month -176, and "0105 1985" fails at
  // the year check rather than while reading. "01-01-199" runs out of digits in the second half of
  // the year.
  for (const char* text : {"", "13-01-1990", "00-01-1990", "01-32-1990", "01-00-1990", "01-01-1899",
                           "01-01-2066", "01-01", "01-01-199", "0105 1985", "  -  -19  "}) {
    EXPECT_EQ(DateToDays(text), kBadDay) << text;
  }
}

TEST(DaysToDate, TextAndLimits) {
  EXPECT_EQ(DaysToDate(1832), "01-05-1985");
  EXPECT_EQ(DaysToDate(0), "12-31-1979");
  EXPECT_EQ(DaysToDate(-29219), "01-01-1900");
  EXPECT_EQ(DaysToDate(-29160), "02-29-1900");
  EXPECT_EQ(DaysToDate(31368), "11-17-2065");
  EXPECT_EQ(DaysToDate(31369), "%%%%%%%%%%");
  EXPECT_EQ(DaysToDate(-29220), "%%%%%%%%%%");
  EXPECT_EQ(DaysToDate(-32767), "%%%%%%%%%%");
  EXPECT_EQ(DaysToEuroDate(7305), "31-12-1999");
  EXPECT_EQ(DaysToEuroDate(40000), "%%%%%%%%%%");
}

TEST(EuroDateToDays, DayFirst) {
  EXPECT_EQ(EuroDateToDays("31-12-1999"), 7305);
  EXPECT_EQ(EuroDateToDays("31121999"), 7305);
  EXPECT_EQ(EuroDateToDays("05/01/85"), 1832);
  EXPECT_EQ(EuroDateToDays(""), kBadDay);
  EXPECT_EQ(EuroDateToDays("31-12-19999"), kBadDay);  // longer than 10
  EXPECT_EQ(EuroDateToDays("12-31-1999"), kBadDay);   // month 31
}

// Against the C++ civil calendar. Ours makes 1900 a leap year, so before
// 03-01-1900 it runs one day behind the Gregorian count, and 02-29-1900 is
// a day the civil calendar does not have.
TEST(Dates, AgreeWithTheCivilCalendarOverTheWholeRange) {
  using namespace std::chrono;
  const sys_days dayZero = year{1979} / December / 31;
  const sys_days firstMarch1900 = year{1900} / March / 1;
  const int firstMarchNumber = static_cast<int>((firstMarch1900 - dayZero).count());
  ASSERT_EQ(firstMarchNumber, -29159);
  for (int n = kFirstDay; n <= kLastDay; ++n) {
    char expected[16];
    if (n == firstMarchNumber - 1) {
      std::snprintf(expected, sizeof expected, "02-29-1900");
    } else {
      // For 01-01-1900, n is -29219 but the civil count is -29218, hence the n + 1 before March.
      year_month_day d{dayZero + days{n < firstMarchNumber ? n + 1 : n}};
      std::snprintf(expected, sizeof expected, "%02u-%02u-%04d", static_cast<unsigned>(d.month()),
                    static_cast<unsigned>(d.day()), static_cast<int>(d.year()));
    }
    ASSERT_EQ(DaysToDate(n), expected) << n;
    ASSERT_EQ(DateToDays(expected), n) << expected;
    std::string euro = DaysToEuroDate(n);
    // The round trip alone would still pass if both day-first functions left out the exchange.
    ASSERT_EQ(euro.substr(0, 2), std::string(expected + 3, 2)) << n;
    ASSERT_EQ(EuroDateToDays(euro), n) << euro;
  }
}

struct NormalizeCase {
  const char* typed;
  const char* normalized;
};

TEST(NormalizeDate, CompletesTypedDates) {
  // A four-character text has no complete second group, so "1 -2" gets only its month padded.
  const NormalizeCase cases[] = {
      {" 1- 5-85  ", "01-05-1985"},
      {"1 /5 /85  ", "01-05-1985"},
      {"12-25-1990", "12-25-1990"},
      {"  -  -19  ", "  -  -19  "},  // the blank date stays
      {"01-05-19  ", "01-05-19  "},  // a year left as 19 stays
      {"01-05-20  ", "01-05-20  "},
      {"01-05-5   ", "01-05-195 "},
      {"01-05-    ", "01-05-19  "},
      {"1", "1"},
      {"1 -2", "01-2"},
  };
  for (const auto& c : cases) {
    std::string t = c.typed;
    NormalizeDate(t);
    EXPECT_EQ(t, c.normalized) << c.typed;
  }
}

}  // namespace
}  // namespace dvx
