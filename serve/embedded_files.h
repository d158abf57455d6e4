#pragma once
// The page's files, built into the program (cmake/DvxEmbedFiles.cmake).
#include <string_view>

namespace dvx {

// The bytes of the embedded file of that base name ("page.js"), empty for
// none.
std::string_view EmbeddedFile(std::string_view name);

}  // namespace dvx
