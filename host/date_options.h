#pragma once
// The date-entry options of every program that edits forms (dvk run and
// demodvx): the century a two-digit year completes to and whether the
// cursor stops on the century digits.
#include <CLI/CLI.hpp>

#include "calc/century.h"

namespace dvx {

// --century 19|20|window and --type-century; without them the stored
// forms' rule (19, the cursor passing over the century).
void AddDateEntryOptions(CLI::App& command, DateEntry& entry);

}  // namespace dvx
