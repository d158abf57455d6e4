/*
 * Pins down which bytes change: letters after a hyphen, apostrophe, point or doubled blanks, and
 * the neighbours of a to z.
 */
#include "device/text_case.h"

#include <gtest/gtest.h>

namespace dvx {
namespace {

TEST(TextCase, CapitalizeWords) {
  std::string t = "mary-ann o'neil";
  CapitalizeWords(t);
  EXPECT_EQ(t, "Mary-ann O'neil");
  t = "a.b c  d \x84x";
  CapitalizeWords(t);
  EXPECT_EQ(t, "A.b C  D \x84x");
}

TEST(TextCase, UpperCaseRaisesOnlyAToZ) {
  std::string t = "abz{`\x84 Q1";
  UpperCase(t);
  EXPECT_EQ(t, "ABZ{`\x84 Q1");
}

}  // namespace
}  // namespace dvx
