/*
 * Turns a year typed as two digits into four inside a 10-character date text, and keeps the
 * setting that governs this as a short code in a page header. The setting and the record of which
 * digits were typed decide where the two digits are read. The rule then gives the century, and the
 * year is written back in place. The current year is passed in and matters only to the window
 * rule.
 */
#include "calc/century.h"

#include <cstdlib>

#include "calc/dates.h"

namespace dvx {
namespace {

constexpr size_t kYearAt = 6;  // 0-based: the century digits, then the year's last two
constexpr size_t kDateLength = 10;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void PutYear(std::string& text, int year) {
  const std::string digits = std::to_string(year);
  text.replace(kYearAt, 4, digits);
}

}  // namespace

int CompleteYear(int twoDigits, CenturyRule rule, int thisYear) {
  switch (rule) {
    case CenturyRule::Fixed19:
      return 1900 + twoDigits;
    case CenturyRule::Fixed20:
      return 2000 + twoDigits;
    case CenturyRule::Window:
      break;
  }
  // Starts in the century of the window's first year and moves on a century if that falls before
  // the window. For 2027 the window opens at 1977: 77 stays 1977, while 26 gives 1926 and so
  // becomes 2026.
  int year = (thisYear - 50) / 100 * 100 + twoDigits;
  if (year < thisYear - 50) year += 100;
  return year;
}

void CompleteCentury(std::string& text, const DateEntry& entry, DateTyping typed, int thisYear) {
  // The length check must come first, since offsets 6 to 9 are used below without further checks.
  if (entry.IsDefault() || text.size() != kDateLength) return;
  const char* y = text.data() + kYearAt;
  if (entry.typeCentury) {
    // Six digits typed: the two at the century's place are the year's last two.
    if (typed.century && IsDigit(y[0]) && IsDigit(y[1]) && y[2] == ' ' && y[3] == ' ')
      PutYear(text, CompleteYear((y[0] - '0') * 10 + (y[1] - '0'), entry.century, thisYear));
    return;
  }
  if (typed.year && !typed.century && IsDigit(y[2]) && IsDigit(y[3]))
    PutYear(text, CompleteYear((y[2] - '0') * 10 + (y[3] - '0'), entry.century, thisYear));
}

int ThisYear(const std::optional<std::string>& todayDayNumber) {
  // Both sources put the month first and the year at offset 6, whatever order the form's own dates
  // use.
  const std::string date = todayDayNumber ? DaysToDate(std::atoi(todayDayNumber->c_str())) : SystemDate();
  return std::atoi(date.c_str() + kYearAt);
}

std::optional<CenturyRule> CenturyRuleNamed(std::string_view name) {
  if (name == "19") return CenturyRule::Fixed19;
  if (name == "20") return CenturyRule::Fixed20;
  if (name == "window") return CenturyRule::Window;
  return std::nullopt;
}

std::string_view CenturyRuleName(CenturyRule rule) {
  switch (rule) {
    case CenturyRule::Fixed19:
      return "19";
    case CenturyRule::Fixed20:
      return "20";
    case CenturyRule::Window:
      break;
  }
  return "window";
}

namespace {

// The rule's letters in a header: "19", "20" or "W".
std::string_view RuleCode(CenturyRule rule) {
  return rule == CenturyRule::Window ? "W" : CenturyRuleName(rule);
}

}  // namespace

std::optional<DateEntry> FormDateEntry(const FieldDef& header) {
  const std::string_view text(header.FormatText.data(), header.FormatText.size());
  if (text.empty() || text[0] != 'C') return std::nullopt;
  for (CenturyRule rule : {CenturyRule::Fixed19, CenturyRule::Fixed20, CenturyRule::Window}) {
    const std::string code = "C" + std::string(RuleCode(rule));
    if (!text.starts_with(code)) continue;
    const std::string_view rest = text.substr(code.size());
    const bool typed = rest.starts_with("T");
    // Only blanks or NULs may follow the code, so "C20X" and "CWTT" name no setting. The explicit
    // length 2 keeps the NUL in the set.
    if (rest.substr(typed ? 1 : 0).find_first_not_of(std::string_view(" \0", 2)) != std::string_view::npos)
      return std::nullopt;
    return DateEntry{rule, typed};
  }
  return std::nullopt;
}

void SetFormDateEntry(FieldDef& header, const DateEntry& entry) {
  SetFixedText(header.FormatText,
               "C" + std::string(RuleCode(entry.century)) + (entry.typeCentury ? "T" : ""));
}

}  // namespace dvx
