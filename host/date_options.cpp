#include "host/date_options.h"

#include <string>

namespace dvx {

void AddDateEntryOptions(CLI::App& command, DateEntry& entry) {
  command
      .add_option_function<std::string>(
          "--century", [&entry](const std::string& name) { entry.century = *CenturyRuleNamed(name); },
          "the century of a two-digit year: 19 (the default), 20, or window (within 50 years of today)")
      ->check(
          [](const std::string& name) {
            return CenturyRuleNamed(name) ? std::string() : "no century \"" + name + "\" (19, 20 or window)";
          },
          "19|20|window");
  command.add_flag("--type-century", entry.typeCentury,
                   "the cursor stops on a date's century digits: eight digits give the year as typed");
}

}  // namespace dvx
