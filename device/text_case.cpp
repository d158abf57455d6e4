/*
 * Raises ASCII letters in place by subtracting 32, so the length and every byte outside a to z
 * stay unchanged.
 */
#include "device/text_case.h"

namespace dvx {

void CapitalizeWords(std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if ((i == 0 || text[i - 1] == ' ') && text[i] >= 'a' && text[i] <= 'z')
      text[i] = static_cast<char>(text[i] - 32);
  }
}

void UpperCase(std::string& text) {
  for (char& c : text) c = static_cast<char>(c - ((c >= 'a' && c <= 'z') ? 32 : 0));
}

}  // namespace dvx
