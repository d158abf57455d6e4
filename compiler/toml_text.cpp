#include "compiler/toml_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "device/cp437.h"

namespace dvx {

std::string TomlText(std::string_view cp437) { return TomlString(Cp437ToUtf8(cp437)); }

std::string TomlString(std::string_view utf8) {
  std::string out = "\"";
  for (size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    // A no-break space (code 255 of the page) would read as a blank.
    if (utf8.substr(i, 2) == "\xC2\xA0") {
      out += "\\u00A0";
      ++i;
      continue;
    }
    auto u = static_cast<uint8_t>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04X", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

bool TomlReal(double value, std::string& text) {
  if (std::isnan(value)) return false;
  if (std::isinf(value)) {
    text = value > 0 ? "inf" : "-inf";
    return true;
  }
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return false;
  text.assign(buf, end);
  // TOML wants a point or an exponent in a float.
  if (text.find_first_of(".eE") == std::string::npos) text += ".0";
  return true;
}

}  // namespace dvx
