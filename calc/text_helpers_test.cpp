/*
 * Checks blank detection, trimming and the two length-keeping writers at their edges: empty text,
 * embedded NULs, values too long and a start past the end.
 */
#include "calc/text_helpers.h"

#include <gtest/gtest.h>

namespace dvx {
namespace {

TEST(TextHelpers, IsBlank) {
  EXPECT_EQ(IsBlank(""), -1);
  EXPECT_EQ(IsBlank("   "), -1);
  // Without the length 3 the view would end at the NUL.
  EXPECT_EQ(IsBlank(std::string_view(" \0 ", 3)), -1);
  EXPECT_EQ(IsBlank("  x"), 0);
}

TEST(TextHelpers, TrimBlanksRemovesTrailingBlanksAndNuls) {
  EXPECT_EQ(TrimBlanks(std::string_view(" ab \0 \0", 7)), " ab");
  EXPECT_EQ(TrimBlanks("   "), "");
}

TEST(TextHelpers, PutLeftAndOverwriteKeepTheLength) {
  std::string t = "abcdef";
  PutLeft(t, "xy");
  EXPECT_EQ(t, "xy    ");
  PutLeft(t, "1234567890");
  EXPECT_EQ(t, "123456");
  Overwrite(t, 4, "xyz");
  EXPECT_EQ(t, "1234xy");
  Overwrite(t, 0, "abc", 2);
  EXPECT_EQ(t, "ab34xy");
  Overwrite(t, 9, "abc");
  EXPECT_EQ(t, "ab34xy");
}

}  // namespace
}  // namespace dvx
