#pragma once
// The century a date typed with a two-digit year gets: a host's setting.
// The stored forms' rule (19, the cursor passing over the century digits)
// is the default; a host may give a fixed 20, or a window of the hundred
// years around today, and let the cursor stop on the century.
#include <optional>
#include <string>
#include <string_view>

#include "../forms/fielddef.h"

namespace dvx {

enum class CenturyRule { Fixed19, Fixed20, Window };

struct DateEntry {
  CenturyRule century = CenturyRule::Fixed19;
  bool typeCentury = false;  // the cursor stops on the century digits

  bool IsDefault() const { return century == CenturyRule::Fixed19 && !typeCentury; }
  bool operator==(const DateEntry&) const = default;
};

// The four-digit year of a two-digit one (0..99): 19yy, 20yy, or the year
// from 50 years before `thisYear` to 49 after it.
int CompleteYear(int twoDigits, CenturyRule rule, int thisYear);

// What the user typed into a date field (month-day-year or day-month-year,
// 10 characters) this visit, and the text is completed by the setting when
// left: with the cursor stopping on the century, a year typed as two digits
// ("07-04-26  ") gets its century; with it passing over, two year digits
// typed without the century get the setting's century. Nothing changes
// under the default setting.
struct DateTyping {
  bool century = false;  // a key was typed at the century digits
  bool year = false;     // a key was typed at the last two year digits
};
void CompleteCentury(std::string& text, const DateEntry& entry, DateTyping typed, int thisYear);

// The year of the date the run takes as today (the host's, else the
// machine's): what the window is around.
int ThisYear(const std::optional<std::string>& todayDayNumber);

// "19", "20" or "window" as the setting's name; nullopt for anything else.
std::optional<CenturyRule> CenturyRuleNamed(std::string_view name);
std::string_view CenturyRuleName(CenturyRule rule);

// A form's own setting rides in its page header's FormatText, which the
// engine leaves alone: "C19", "C20" or "CW", then "T" when the cursor stops
// on the century. nullopt when the header names none.
std::optional<DateEntry> FormDateEntry(const FieldDef& header);
void SetFormDateEntry(FieldDef& header, const DateEntry& entry);

}  // namespace dvx
