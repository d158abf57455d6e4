#pragma once
// The arguments that many dvk commands take, each with one name and one
// help text wherever it appears.
#include <CLI/CLI.hpp>
#include <string>

namespace dvk {

// LIB, a form library, required. The command reads it through
// ResolveLibrary, or writes it through LibraryPath, so the name means the
// same file to every command (library_text.h).
void AddLibraryArgument(CLI::App& command, std::string& library);

// FORM, a form of the library, required; FormMemberName makes it the
// member's name.
void AddFormArgument(CLI::App& command, std::string& form);

}  // namespace dvk
