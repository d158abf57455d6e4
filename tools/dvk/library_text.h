#pragma once
// How dvk's library commands show names and report library errors.
#include <cstdint>
#include <string>
#include <string_view>

namespace dvk {

// Code page 437 text for the terminal, in UTF-8; a NUL byte (a name padded
// with NULs) shows as "\0" instead of vanishing.
std::string TerminalText(std::string_view cp437);

// "LIB: " and the error's message; error 1 names the member that is missing.
std::string LibraryErrorText(std::string_view library, std::string_view member, int16_t error);

// A member name as typed (UTF-8) in the library's code page 437.
std::string MemberName(std::string_view typed);

}  // namespace dvk
