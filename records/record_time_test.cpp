/*
 * Checks the text form of instants against fixed microsecond counts, in both directions for the
 * form the store writes and by reading alone for the variants that servers and other programs
 * produce. Texts that must be refused have a list of their own.
 */
#include "records/record_time.h"

#include <gtest/gtest.h>

namespace dvx {
namespace {

TEST(RecordTime, WritesAndReadsTheSameInstant) {
  struct Case {
    int64_t micros;
    const char* text;
  };
  // -1 needs the floor division, and 29 February 2000 is the leap day of a century year.
  for (const Case& c :
       {Case{0, "1970-01-01 00:00:00.000000"}, Case{1, "1970-01-01 00:00:00.000001"},
        Case{-1, "1969-12-31 23:59:59.999999"}, Case{1'798'070'400'123'456, "2026-12-24 00:00:00.123456"},
        Case{951'782'400'000'000, "2000-02-29 00:00:00.000000"}}) {
    EXPECT_EQ(TimestampText(c.micros), c.text);
    // No case equals 42, so a parse that returns true without writing its result is caught.
    int64_t back = 42;
    ASSERT_TRUE(ParseTimestamp(c.text, back)) << c.text;
    EXPECT_EQ(back, c.micros) << c.text;
  }
}

TEST(RecordTime, ReadsWhatTheServersGiveBack) {
  int64_t micros = 0;
  ASSERT_TRUE(ParseTimestamp("2026-12-24 00:00:00", micros));  // PostgreSQL drops a zero fraction
  EXPECT_EQ(micros, 1'798'070'400'000'000);
  ASSERT_TRUE(ParseTimestamp("2026-12-24T00:00:00.5", micros));
  EXPECT_EQ(micros, 1'798'070'400'500'000);
  // These fail at different steps: "nan" is read as a number but is not finite, "+1" lacks an
  // offset digit, and "Zulu" is more than a "Z".
  for (const char* bad :
       {"", "2026-12-24", "2026-02-30 00:00:00", "2026-12-24 24:00:00", "2026-12-24 00:00:00+1",
        "2026/12/24 00:00:00", "2026-12-24 00:00:0x", "nan", "2026-12-24 00:00:00Zulu"})
    EXPECT_FALSE(ParseTimestamp(bad, micros)) << bad;
}

// Times another program wrote: SQL's CURRENT_TIMESTAMP, ISO with a zone, a
// time with an offset, seconds since 1970.
TEST(RecordTime, ReadsTimesOtherProgramsWrite) {
  struct Case {
    const char* text;
    int64_t micros;
  };
  // The offset is subtracted: 19:00 at -05 is midnight UTC of the next day.
  for (const Case& c :
       {Case{"2020-01-01 00:00:00", 1'577'836'800'000'000},
        Case{"2020-01-01T00:00:00Z", 1'577'836'800'000'000},
        Case{"2020-01-01 01:30:00+01:30", 1'577'836'800'000'000},
        Case{"2019-12-31 19:00:00-05", 1'577'836'800'000'000}, Case{"1577836800", 1'577'836'800'000'000},
        Case{"1577836800.25", 1'577'836'800'250'000}}) {
    int64_t micros = 0;
    ASSERT_TRUE(ParseTimestamp(c.text, micros)) << c.text;
    EXPECT_EQ(micros, c.micros) << c.text;
  }
}

}  // namespace
}  // namespace dvx
