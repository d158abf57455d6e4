#pragma once
// Dates as signed 16-bit day numbers: day 1 is 01-01-1980, day 0 is
// 12-31-1979. Every year divisible by four is a leap year, 1900 included.
// Text converts for the years 1900 to 2065; day numbers convert back from
// 01-01-1900 to 11-17-2065.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace dvx {

constexpr int16_t kBlankDay = -32767;  // the stored form of a blank date
constexpr int16_t kBadDay = -32768;    // what malformed date text converts to
constexpr int16_t kFirstDay = -29219;  // 01-01-1900
constexpr int16_t kLastDay = 31368;    // 11-17-2065
constexpr std::string_view kBlankDate = "  -  -19  ";

// Days before each month of a non-leap year, and the year's length.
constexpr std::array<int, 13> kMonthStart = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

// Completes a typed 10-character date in place: one-digit month and day
// groups get their "0", the separators become "-", a short year gets "19"
// before it (a year left as "19" or "20" stays). The length is unchanged.
void NormalizeDate(std::string& text);

// Month-day-year text to a day number; kBadDay for malformed text.
int16_t DateToDays(std::string_view text);

// A day number to MM-DD-YYYY; ten "%" outside kFirstDay..kLastDay.
std::string DaysToDate(int n);

// The same with day and month exchanged (DD-MM-YYYY).
int16_t EuroDateToDays(std::string_view text);
std::string DaysToEuroDate(int n);

// Today's date on this machine's clock, local time, as MM-DD-YYYY.
std::string SystemDate();

}  // namespace dvx
