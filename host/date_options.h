#pragma once
// The date-entry options of every program that edits forms (dvk run and
// demodvx): the century a two-digit year completes to and whether the
// cursor stops on the century digits.
#include <CLI/CLI.hpp>
#include <optional>

#include "calc/century.h"

namespace dvx {

// What the command line says: a century rule when --century is given, and
// --type-century.
struct DateOptions {
  std::optional<CenturyRule> century;
  bool typeCentury = false;
};

// --century 19|20|window and --type-century.
void AddDateEntryOptions(CLI::App& command, DateOptions& options);

// The setting a form is edited with: what the command line gives, else what
// the form names (its first page header), else the stored forms' rule (19,
// the cursor passing over the century).
DateEntry DateEntryFor(const FieldDef& header, const DateOptions& given);

}  // namespace dvx
