#pragma once
// How a library name becomes the file that is opened.
#include <string>
#include <string_view>

namespace dvx {

// Cuts the last path component at its last "." and appends ".DVK": the
// extension given is replaced ("v1.2.dvk" is "v1.2.DVK"), a directory such as
// "my.forms/" is kept. "" when nothing would stand before ".DVK" ("out/",
// ".dvk"), which no file is opened by.
std::string LibraryFileName(std::string_view library);

// `path` itself when it exists; otherwise the one entry of its directory
// whose name matches its last component ignoring the case of A-Z (the first
// in byte order when several do), since libraries made on DOS arrive as
// "DEMODVX.DVK"; `path` again when none matches.
std::string MatchFileCase(const std::string& path);

}  // namespace dvx
