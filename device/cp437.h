#pragma once
// Code page 437 is the engine's character set: every string inside it is
// bytes of this page. These convert at the edges (terminal, JSON, typed
// text, scripts), and nowhere else.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dvx {

// The Unicode code point that the glyph of a code page 437 byte shows.
// Codes 1 to 31 and 127 are the page's pictures (smileys, arrows, the house).
char32_t Cp437ToUnicode(uint8_t code);

// The code page 437 byte for a code point, or nothing when the page lacks it.
std::optional<uint8_t> UnicodeToCp437(char32_t point);

// Whole strings. Code 0 becomes U+0000. Going back, a character the page
// lacks (or a malformed UTF-8 sequence) is dropped.
std::string Cp437ToUtf8(std::string_view text);
std::string Utf8ToCp437(std::string_view text);

// Utf8ToCp437, or nothing when a character had to be dropped.
std::optional<std::string> Utf8ToCp437Exactly(std::string_view text);

// The text as the screen shows it: codes 1 to 31 and 127 as the page's
// pictures (0x15 is U+00A7), not as control characters. Utf8ToCp437
// reads each picture back to its byte.
std::string Cp437GlyphsToUtf8(std::string_view text);

}  // namespace dvx
