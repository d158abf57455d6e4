#pragma once
// Small text routines the value conversions, the editor and the controls
// share. Texts are code page 437 bytes; only the letters a to z have case.
#include <cstdint>
#include <string>
#include <string_view>

namespace dvx {

// -1 when every character is a blank or a NUL (also for empty text), else 0.
int16_t IsBlank(std::string_view text);

// Raises each letter a to z that starts the text or follows a blank; a
// letter after a hyphen or a point stays as it is.
void CapitalizeWords(std::string& text);

// The text without its trailing blanks and NULs.
std::string TrimBlanks(std::string_view text);

// Letters a to z raised, every other byte kept.
void UpperCase(std::string& text);

// Puts `value` into `text` left-justified at the text's current length:
// blank padded on the right, or cut.
void PutLeft(std::string& text, std::string_view value);

// Overwrites text from 0-based `pos` with at most `count` characters of
// `value`, never past the end of the text (the text keeps its length).
void Overwrite(std::string& text, size_t pos, std::string_view value, size_t count = std::string::npos);

}  // namespace dvx
