/*
 * Checks how a formula is cut into words and which words can stand without a field.
 */
#include "compiler/formula_words.h"

#include <gtest/gtest.h>

namespace dvx {
namespace {

TEST(FormulaWords, SplitWhereLoadingRecognisesNames) {
  using Words = std::vector<std::string>;
  EXPECT_EQ(FormulaWords("QTY*PRICE"), (Words{"QTY", "PRICE"}));
  EXPECT_EQ(FormulaWords("(A>B) AND C<=D"), (Words{"A", "B", "AND", "C", "D"}));
  EXPECT_EQ(FormulaWords("NAME=\"Mr Smith\"+X"), (Words{"NAME", "X"}));  // quoted text is no word
  EXPECT_EQ(FormulaWords("Q^2+A\\B;C"), (Words{"Q^2", "A\\B;C"}));       // ^, \ and ; join words
  // The point and the sign both separate, which is why "5E" must count as a number below.
  EXPECT_EQ(FormulaWords("1.5E+3"), (Words{"1", "5E", "3"}));
}

TEST(FormulaWords, KeywordsNeedNoField) {
  for (const char* word :
       {"SIN", "sin", "ARCCOSH", "PI", "e", "@TODAY", "MOD", "NOT", "2", "5E", "1D5", "ABS2", "SQRPI"})
    EXPECT_TRUE(IsFormulaKeyword(word)) << word;
  // Constants keep their case, unlike functions; "SINX" and "2X" leave an X over.
  for (const char* word : {"QTY", "pi", "E", "SINX", "TODAY", "2X"})
    EXPECT_FALSE(IsFormulaKeyword(word)) << word;
}

}  // namespace
}  // namespace dvx
