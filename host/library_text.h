#pragma once
// How dvk names libraries and members and shows names and library errors.
#include <cstdint>
#include <string>
#include <string_view>

namespace dvk {

// UTF-8 text made safe for the terminal: every control character (codes
// below 32 and 127) shows escaped, NUL as "\0" and the others as "\x1B",
// so no library or source can send the terminal a command.
std::string PrintableText(std::string_view utf8);

// Code page 437 text for the terminal: in UTF-8, escaped as PrintableText.
std::string TerminalText(std::string_view cp437);

// "LIB: " and the error's message; error 1 names the member that is missing.
std::string LibraryErrorText(std::string_view library, std::string_view member, int16_t error);

// A member name as typed (UTF-8) in the library's code page 437.
std::string MemberName(std::string_view typed);

// A form as typed (UTF-8, any case, with or without ".FRM") as its form
// member's name in code page 437, upper case, ".FRM" added when the name
// has no extension: the one lookup of every command that takes a FORM.
std::string FormMemberName(std::string_view typed);

// The picture member beside a form member: its extension becomes ".PCX".
std::string PictureMemberName(std::string_view formMember);

// Makes `library` the file the engine opens for it (the extension becomes
// ".DVK", a name differing only in case is found), whether it exists or
// not. Returns "" or the message for "dvk: " (no name before the extension).
std::string LibraryPath(std::string& library);

// LibraryPath, then checks that it is a regular file dvk may read.
// Returns "" or the message for "dvk: ".
std::string ResolveLibrary(std::string& library);

}  // namespace dvk
