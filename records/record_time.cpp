/*
 * Converts between an instant, held as a signed count of microseconds since 1970 in UTC, and its
 * text. Writing splits the count by floor division into days, seconds within the day and a
 * fraction, and leaves the calendar to turn the days into a date. Reading tries the whole text as
 * a plain number first, then as a date and time at fixed positions whose tail goes to ReadOffset.
 */
#include "records/record_time.h"

#include <charconv>
#include <chrono>
#include <cmath>

namespace dvx {
namespace {

constexpr int64_t kMicrosPerSecond = 1'000'000;
constexpr int64_t kSecondsPerDay = 86'400;

// Floor division, so that instants before 1970 fall on the right day.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// The length is tested before a character is touched, and signs and blanks are refused. After
// false, `value` may hold part of the number.
bool Digits(std::string_view text, size_t at, size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// What may follow a time of day: nothing, "Z", or an offset from UTC as
// "+HH", "+HHMM" or "+HH:MM" (or "-").
bool ReadOffset(std::string_view text, int64_t& seconds) {
  seconds = 0;
  if (text.empty() || text == "Z") return true;
  int hours = 0, minutes = 0;
  if ((text[0] != '+' && text[0] != '-') || !Digits(text, 1, 2, hours) || hours > 23) return false;
  // Digits has proved three characters, so substr(3) cannot throw. "+01:30" leaves ":30" here,
  // then "30".
  std::string_view rest = text.substr(3);
  if (!rest.empty() && rest[0] == ':') rest.remove_prefix(1);
  if (!rest.empty() && (rest.size() != 2 || !Digits(rest, 0, 2, minutes) || minutes > 59)) return false;
  // "-05:30" gives -(5 * 3600 + 30 * 60) = -19800.
  seconds = (hours * 3600 + minutes * 60) * (text[0] == '-' ? -1 : 1);
  return true;
}

}  // namespace

int64_t NowMicroseconds() {
  using namespace std::chrono;
  // system_clock counts from 1970 in UTC, so no zone is applied; it can step back when the
  // machine's clock is set.
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::string TimestampText(int64_t microseconds) {
  using namespace std::chrono;
  // With -1 the seconds are -1 and the fraction 999999, then the days are -1 and inDay is 86399:
  // 1969-12-31 23:59:59.999999. Plain division would give negative parts.
  const int64_t seconds = FloorDiv(microseconds, kMicrosPerSecond);
  const int64_t fraction = microseconds - seconds * kMicrosPerSecond;
  const int64_t days = FloorDiv(seconds, kSecondsPerDay);
  const int64_t inDay = seconds - days * kSecondsPerDay;
  const year_month_day date{sys_days{std::chrono::days{days}}};
  // Written digit by digit, not by snprintf: a listing writes two times a
  // record. A year beyond four digits keeps its every digit.
  const int year = static_cast<int>(date.year());
  std::string text = std::to_string(year < 0 ? -year : year);
  if (text.size() < 4) text.insert(0, 4 - text.size(), '0');
  if (year < 0) text.insert(0, 1, '-');
  const size_t at = text.size();
  text += "-00-00 00:00:00.000000";
  // Fills from the last digit back, keeping leading zeros. Positions count from the end of the
  // year, so a longer year shifts them all.
  auto put = [&text, at](size_t from, size_t digits, int64_t value) {
    for (size_t i = at + from + digits; i-- > at + from; value /= 10)
      text[i] = static_cast<char>('0' + value % 10);
  };
  put(1, 2, static_cast<unsigned>(date.month()));
  put(4, 2, static_cast<unsigned>(date.day()));
  put(7, 2, inDay / 3600);
  put(10, 2, inDay / 60 % 60);
  put(13, 2, inDay % 60);
  put(16, 6, fraction);
  return text;
}

// `microseconds` is written only when the result is true.
bool ParseTimestamp(std::string_view text, int64_t& microseconds) {
  using namespace std::chrono;
  // SQLite keeps a number written into a TIMESTAMP column as a number.
  double seconds = 0;
  // The number must use up the whole text: a date parses as 2026 and stops at its first hyphen, so
  // it falls through to the fixed layout.
  if (auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
      ec == std::errc() && end == text.data() + text.size() && !text.empty()) {
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e14) return false;
    microseconds = static_cast<int64_t>(std::llround(seconds * kMicrosPerSecond));
    return true;
  }
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // The size test must stay first, as it keeps the indexing after it in range.
  if (text.size() < 19 || text[4] != '-' || text[7] != '-' || (text[10] != ' ' && text[10] != 'T') ||
      text[13] != ':' || text[16] != ':' || !Digits(text, 0, 4, y) || !Digits(text, 5, 2, mo) ||
      !Digits(text, 8, 2, d) || !Digits(text, 11, 2, h) || !Digits(text, 14, 2, mi) ||
      !Digits(text, 17, 2, s))
    return false;
  int64_t fraction = 0;
  size_t at = 19;
  if (at < text.size() && text[at] == '.') {
    // ".5" adds 5 * 100000. After six digits the scale is 0, so further digits are cut off, not
    // rounded.
    int64_t scale = 100'000;
    for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, scale /= 10)
      fraction += (text[at] - '0') * scale;
  }
  int64_t offsetSeconds = 0;
  if (!ReadOffset(text.substr(at), offsetSeconds)) return false;
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // Checked before sys_days, which would carry 30 February over into March.
  if (!date.ok() || h > 23 || mi > 59 || s > 59) return false;
  const int64_t days = sys_days{date}.time_since_epoch().count();
  microseconds = ((days * 24 + h) * 60 + mi) * 60 * kMicrosPerSecond + s * kMicrosPerSecond + fraction -
                 offsetSeconds * kMicrosPerSecond;
  return true;
}

}  // namespace dvx
