#pragma once
// Case as the engine knows it, in names, upper-case fields and formula words:
// only A-Z and a-z have one; every other code page 437 byte stays as it is.
#include <string>

namespace dvx {

inline char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

inline void UpperCaseAscii(std::string& text) {
  for (char& c : text) c = UpperAscii(c);
}

}  // namespace dvx
