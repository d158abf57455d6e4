#pragma once
// Small text routines the value conversions and the editor share (letter
// case is device/text_case.h, where the controls reach it too). Texts are
// code page 437 bytes.
#include <cstdint>
#include <string>
#include <string_view>

#include "../device/text_case.h"

namespace dvx {

// -1 when every character is a blank or a NUL (also for empty text), else 0.
int16_t IsBlank(std::string_view text);

// The text without its trailing blanks and NULs.
std::string TrimBlanks(std::string_view text);

// Puts `value` into `text` left-justified at the text's current length:
// blank padded on the right, or cut.
void PutLeft(std::string& text, std::string_view value);

// Overwrites text from 0-based `pos` with at most `count` characters of
// `value`, never past the end of the text (the text keeps its length).
void Overwrite(std::string& text, size_t pos, std::string_view value, size_t count = std::string::npos);

}  // namespace dvx
