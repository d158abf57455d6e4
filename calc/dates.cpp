#include "calc/dates.h"

#include <cstdio>
#include <ctime>
#include <utility>

namespace dvx {
namespace {

// Reads one digit of a date text at `pos`, passing over one "/" or "-" and
// then one "." before it. False when the text ends first. A character that
// is no digit still gives a value; the round trip through DaysToDate shows
// such text up.
bool ReadDateDigit(std::string_view text, size_t& pos, int& digit) {
  if (pos < text.size() && (text[pos] == '/' || text[pos] == '-')) ++pos;
  if (pos < text.size() && text[pos] == '.') ++pos;
  if (pos >= text.size()) return false;
  digit = static_cast<unsigned char>(text[pos++]) - '0';
  return true;
}

bool ReadTwoDigits(std::string_view text, size_t& pos, int& value) {
  int high = 0;
  int low = 0;
  if (!ReadDateDigit(text, pos, high) || !ReadDateDigit(text, pos, low)) return false;
  value = high * 10 + low;
  return true;
}

void AppendTwoDigits(std::string& out, int value) {
  out += static_cast<char>('0' + value / 10);
  out += static_cast<char>('0' + value % 10);
}

// Day and month change places: the first two characters and the two that
// start at position 4 when the third is a separator, else at position 3.
std::string ExchangeDayAndMonth(std::string text) {
  if (text.size() < 3) return text;
  size_t other = static_cast<unsigned char>(text[2]) < '0' ? 3 : 2;
  if (text.size() < other + 2) return text;
  std::swap(text[0], text[other]);
  std::swap(text[1], text[other + 1]);
  return text;
}

}  // namespace

void NormalizeDate(std::string& text) {
  for (size_t group : {size_t{0}, size_t{3}}) {
    if (group + 2 > text.size()) break;
    char a = text[group];
    char b = text[group + 1];
    if ((a == ' ') != (b == ' ')) {
      text[group] = '0';
      text[group + 1] = a == ' ' ? b : a;
    }
  }
  if (text.size() > 2) text[2] = '-';
  if (text.size() > 5) text[5] = '-';
  if (text.size() <= 6) return;
  std::string year;
  for (size_t i = 6; i < text.size(); ++i) {
    if (text[i] != ' ') year += text[i];
  }
  if (year.size() < 4 && year != "19" && year != "20") {
    std::string completed = "19" + year;
    for (size_t i = 0; i < completed.size() && 6 + i < text.size(); ++i) text[6 + i] = completed[i];
  }
}

int16_t DateToDays(std::string_view text) {
  size_t pos = 0;
  int month = 0;
  int day = 0;
  int year = 0;
  if (!ReadTwoDigits(text, pos, month) || !ReadTwoDigits(text, pos, day)) return kBadDay;
  if (!ReadTwoDigits(text, pos, year)) return kBadDay;
  if (month < 1 || month > 12 || day < 1 || day > 31) return kBadDay;
  if (pos >= text.size()) {
    year += 1900;
  } else {
    int low = 0;
    if (!ReadTwoDigits(text, pos, low)) return kBadDay;
    year = year * 100 + low;
    if (year < 1900 || year > 2065) return kBadDay;
  }
  int h = year - 1900;
  int leapDays = h >= 80 ? (h - 77) / 4 : (h - 80) / 4;
  int n = (h - 80) * 365 + leapDays + kMonthStart[static_cast<size_t>(month - 1)] + day;
  if (h % 4 == 0 && month > 2) ++n;
  return static_cast<int16_t>(n);
}

std::string DaysToDate(int n) {
  if (n < kFirstDay || n > kLastDay) return std::string(10, '%');
  // Counted from 01-01-1900 every four years are one cycle of 1461 days
  // whose first year is the leap year.
  int d = n - kFirstDay;
  int year = 1900 + 4 * (d / 1461);
  d %= 1461;
  bool leap = d < 366;
  if (!leap) {
    d -= 366;
    year += 1 + d / 365;
    d %= 365;
  }
  int month = 1;
  auto monthStart = [leap](int m) {
    return kMonthStart[static_cast<size_t>(m - 1)] + (leap && m > 2 ? 1 : 0);
  };
  while (month < 12 && d >= monthStart(month + 1)) ++month;
  int day = d - monthStart(month) + 1;

  std::string out;
  out.reserve(10);
  AppendTwoDigits(out, month);
  out += '-';
  AppendTwoDigits(out, day);
  out += '-';
  AppendTwoDigits(out, year / 100);
  AppendTwoDigits(out, year % 100);
  return out;
}

int16_t EuroDateToDays(std::string_view text) {
  if (text.empty() || text.size() > 10) return kBadDay;
  return DateToDays(ExchangeDayAndMonth(std::string(text)));
}

std::string DaysToEuroDate(int n) { return ExchangeDayAndMonth(DaysToDate(n)); }

std::string SystemDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
  return text;
}

}  // namespace dvx
