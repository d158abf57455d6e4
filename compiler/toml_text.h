#pragma once
// Writing values as TOML text that reads back exactly.
#include <string>
#include <string_view>

namespace dvx {

// A basic string, control characters escaped.
std::string TomlString(std::string_view utf8);

// A code page 437 text as a basic string.
std::string TomlText(std::string_view cp437);

// The shortest text that reads back bit for bit; false for a NaN, whose
// payload TOML cannot carry.
bool TomlReal(double value, std::string& text);

}  // namespace dvx
