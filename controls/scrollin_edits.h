#pragma once
// The scrolling input's edits of its fixed-length text, free of the screen:
// every edit keeps the text's length.
#include <cstdint>
#include <string>

namespace dvx {

// Whether a typed character passes the filter (scroll_filter::...); the
// character is upper-cased first by the upper-case filter.
bool FilterAccepts(int16_t filter, uint8_t character);

// Puts c at index (0-based) and moves the rest one place right; the last
// character drops off. Nothing happens past the end.
void InsertDropping(std::string& text, size_t index, char c);

// Removes the character at index (0-based), moving the rest one place left
// and filling the last place with a blank. Nothing happens past the end.
void RemoveFilling(std::string& text, size_t index);

// The index (from 1) just after the last non-blank character; 1 for a blank text.
int16_t AfterLastNonBlank(const std::string& text);

}  // namespace dvx
