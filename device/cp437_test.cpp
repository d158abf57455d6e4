#include "device/cp437.h"

#include <gtest/gtest.h>

namespace dvx {
namespace {

TEST(Cp437, TypedTextBecomesPageBytes) {
  struct Case {
    const char* utf8;
    std::string cp437;
  };
  const Case cases[] = {
      {"abc", "abc"},
      {"\xC3\xA9", "\x82"},          // é
      {"\xC2\xA3", "\x9C"},          // £
      {"\xE2\x94\x80", "\xC4"},      // box-drawing horizontal
      {"\xE2\x82\xAC", ""},          // € is not in the page: dropped
      {"a\xF0\x9F\x98\x80z", "az"},  // emoji dropped, neighbours kept
      {"a\x80z", "az"},              // stray continuation byte
      {"\t\r", "\t\r"},              // control characters stay controls
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToCp437(c.utf8), c.cp437) << c.utf8;
}

TEST(Cp437, EveryPrintableCodeRoundTrips) {
  for (int code = 32; code < 256; ++code) {
    if (code == 127) continue;
    std::string one(1, static_cast<char>(code));
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(one)), one) << code;
  }
}

}  // namespace
}  // namespace dvx
