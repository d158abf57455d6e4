#pragma once
// The form compiler: one *.form.toml file to the library members it makes,
// NAME.FRM (one member per page) and NAME.PCX. Nothing is made from a
// source with a mistake; every mistake comes back as "FILE:LINE: message".
#include <string>
#include <vector>

#include "../forms/library_writer.h"

namespace dvx {

bool CompileFormFile(const std::string& path, std::vector<LibraryMember>& members,
                     std::vector<std::string>& messages);

}  // namespace dvx
