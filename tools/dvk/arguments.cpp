/*
 * Binds the positional LIB and FORM to the caller's strings, which CLI11 fills during parsing, so
 * they must outlive it.
 */
#include "tools/dvk/arguments.h"

namespace dvk {

void AddLibraryArgument(CLI::App& command, std::string& library) {
  command.add_option("LIB", library, "the form library (the extension becomes .DVK)")->required();
}

void AddFormArgument(CLI::App& command, std::string& form) {
  command.add_option("FORM", form, "the form, in any case (.FRM is added when it has no extension)")
      ->required();
}

}  // namespace dvk
