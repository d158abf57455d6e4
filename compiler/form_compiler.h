#pragma once
// The form compiler: one *.form.toml file to the library members it makes,
// NAME.FRM (one member per page) and NAME.PCX. Nothing is made from a
// source with a mistake; every mistake comes back as "FILE:LINE: message".
// What is made but may not be meant (fields of different pages over each
// other) comes back in `warnings` as "FILE:LINE: warning: message".
#include <string>
#include <vector>

#include "../forms/library_writer.h"

namespace dvx {

bool CompileFormFile(const std::string& path, std::vector<LibraryMember>& members,
                     std::vector<std::string>& messages, std::vector<std::string>* warnings = nullptr);

}  // namespace dvx
