/*
 * Registers the date options on a command and later merges what was parsed with the form's own
 * setting. The parsed values land in the caller's DateOptions through references, so that object
 * must outlive the parse.
 */
#include "host/date_options.h"

#include <string>

namespace dvx {

void AddDateEntryOptions(CLI::App& command, DateOptions& options) {
  command
      .add_option_function<std::string>(
          "--century", [&options](const std::string& name) { options.century = CenturyRuleNamed(name); },
          "the century of a two-digit year: 19, 20, or window (within 50 years of today); the form's own, "
          "else 19, when not given")
      ->check(
          [](const std::string& name) {
            return CenturyRuleNamed(name) ? std::string() : "no century \"" + name + "\" (19, 20 or window)";
          },
          "19|20|window");
  command.add_flag("--type-century", options.typeCentury,
                   "the cursor stops on a date's century digits: eight digits give the year as typed");
}

DateEntry DateEntryFor(const FieldDef& header, const DateOptions& given) {
  DateEntry entry = FormDateEntry(header).value_or(DateEntry{});
  if (given.century) entry.century = *given.century;
  // The flag can only switch this on: without it, a form that stops on the century digits still
  // does.
  if (given.typeCentury) entry.typeCentury = true;
  return entry;
}

}  // namespace dvx
