/*
 * Runs formula texts through Evaluate and compares the numbers that come back with literal values.
 * Tables of Case go through ExpectExact or ExpectAbout, and both rely on Value to report a formula
 * that failed. Failing formulas call Evaluate directly, since there the "%" put in front is the
 * expected outcome. The CalcContext of a test keeps the text of today's date between calls, so
 * sharing one or making a new one matters only to that date.
 */
#include "calc/evaluate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <string>

namespace dvx {
namespace {

struct Case {
  const char* formula;
  double value;
};

// Evaluates `formula` and checks that it succeeded: the formula unchanged.
double Value(CalcContext& ctx, const char* formula) {
  // Evaluate marks a failure in the text it is given, so it works on a copy. Without the
  // comparison, a failure would pass wherever the expected value is 0, as for "2>3".
  std::string f = formula;
  double v = Evaluate(ctx, f);
  EXPECT_EQ(f, formula) << "failed";
  return v;
}

void ExpectExact(std::initializer_list<Case> cases) {
  CalcContext ctx;
  for (const Case& c : cases) EXPECT_EQ(Value(ctx, c.formula), c.value) << c.formula;
}

// The tolerance is absolute, so it has to suit the size of the values: 1e292 is tight for 170!,
// which is about 7e306.
void ExpectAbout(std::initializer_list<Case> cases, double tolerance) {
  CalcContext ctx;
  for (const Case& c : cases) EXPECT_NEAR(Value(ctx, c.formula), c.value, tolerance) << c.formula;
}

TEST(Evaluate, Arithmetic) {
  // In "2^3^2" the leftmost power gives 8, then 8^2 gives 64. In "1E-5^2" the scan to the left
  // keeps "1E-5" together as one operand.
  ExpectExact({
      {"1+2*3", 7},
      {"(1+2)*3", 9},
      {"2^3^2", 64},  // powers from left to right
      {"-2^2", 4},    // the sign belongs to the number
      {"2^-1", 0.5},
      {"5--3", 8},
      {"5+-3", 2},
      {"1-2-3", -4},
      {"10-2*3", 4},
      {"2*-3", -6},
      {"-(2+3)", -5},
      {" 2 * 3 ", 6},
      {"1.5E3+1", 1501},
      {"1D2*2", 200},
      {"1E-5^2", 1e-10},
      {"10/4", 2.5},
      {"((2+3)*(4-1))^2", 225},
      {"2*(3+(4*5))", 46},
      {"+5", 5},
      {"5*", 5},  // an operator in the last position is not one
      {"", 0},
  });
}

TEST(Evaluate, IntermediateResultsAreRoundedToSixteenDigits) {
  // 1/3 is written back as 0.3333333333333333 before it is multiplied, hence the nines. The same
  // rounding makes 0.1+0.2 exactly 0.3, which plain doubles do not give.
  ExpectExact({{"1/3*3", 0.9999999999999999}, {"2/3", 0.6666666666666667}, {"0.1+0.2", 0.3}});
}

TEST(Evaluate, IntegerDivisionAndMod) {
  // Both operands are rounded to integers first, ties to even; the quotient is then cut toward
  // zero and the remainder takes the sign of the left operand. MOD shares a step with "*", so
  // "2*10MOD3" is 20 MOD 3.
  ExpectExact({
      {"7\\2", 3},
      {"-7\\2", -3},
      {"7.5\\2", 4},  // 7.5 rounds to 8
      {"6.5\\2", 3},  // 6.5 rounds to 6
      {"10 MOD 3", 1},
      {"-7 MOD 3", -1},
      {"8.5 MOD 3", 2},
      {"2*10MOD3", 2},
      {"2147483647.4 MOD 2", 1},
  });
}

TEST(Evaluate, Factorials) {
  // A "!" with no digits before it counts as 0!. Factorials come before powers, so "2^3!" is 2^6.
  ExpectExact({{"5!", 120}, {"0!", 1}, {"!", 1}, {"3!+1", 7}, {"2^3!", 64}, {"20!", 2432902008176640000.0}});
  ExpectAbout({{"170!", 7.257415615307994e306}}, 1e292);
}

TEST(Evaluate, Functions) {
  ExpectExact({{"SIN(PI/2)", 1},
               {"CLG 1000", 3},
               {"SQR 16", 4},
               {"ABS -3", 3},
               {"NOT 0", -1},
               {"NOT 5", -6},
               {"NOT 2147483647", -2147483648.0},
               {"sin(0)", 0}});
  // The values are given to four decimals, so the tolerance is half a unit of the last one.
  // ARCSEC(-2) is -0.8571 - 1.5708, while ARCCSC(-2) takes half pi off twice.
  ExpectAbout(
      {
          {"ARCTANH(0.5)", 0.5493}, {"ARCCOT(1)", 2.3562},
          {"ARCCOT(-1)", 0.7854},   {"ARCSEC(2)", 0.8571},
          {"ARCCSC(2)", 0.8571},    {"ARCSEC(-2)", -2.4279},
          {"ARCCSC(-2)", -3.9987},  {"ARCCOS(0.5)", 1.0472},
          {"ARCSINH(1)", 0.8814},   {"ARCCOSH(2)", 1.3170},
          {"ARCSECH(0.5)", 1.3170}, {"ARCCSCH(1)", 0.8814},
          {"ARCCOTH(2)", 0.5493},   {"TANH(0.5)", 0.4621},
          {"SINH 1", 1.1752},       {"SECH 0", 1},
          {"COTH 1", 1.3130},       {"SEC 0", 1},
          {"CSC(PI/2)", 1},         {"COT(PI/4)", 1},
          {"ATN 1", 0.7854},        {"EXP 1", 2.7183},
          {"LOG 10", 2.3026},
      },
      5e-5);
  // A function takes only the number directly after it.
  ExpectAbout({{"SIN 2*3", std::sin(2.0) * 3}, {"SIN(2*3)", std::sin(6.0)}}, 1e-15);
  CalcContext ctx;
  double v = Value(ctx, "SIN PI");
  // The double nearest to pi lies just below it, so the sine is about 1.2e-16. The tolerance must
  // stay far below that, or 0 would pass.
  EXPECT_NEAR(v, std::sin(3.14159265358979323846), 1e-30);
  EXPECT_GT(v, 0);
}

TEST(Evaluate, ComparisonsAndLogic) {
  // True is -1, which has every bit set, so the bitwise AND and OR also work on comparison
  // results. "1<2<3" compares -1 with 3.
  ExpectExact({
      {"3>2", -1},
      {"2>3", 0},
      {"2=2", -1},
      {"2<2", 0},
      {"(3>2) AND (1<2)", -1},
      {"1<2<3", -1},
      {"3 > 2 = -1", -1},
      {"12 AND 10", 8},
      {"12 OR 3", 15},
      {"1 OR 2 AND 3", 3},  // every AND before any OR
      {"-1 AND 5", 5},
      {"-2147483648.5 AND -1", -2147483648.0},
      {"NOT(3>2)", 0},
  });
}

TEST(Evaluate, QuotedTexts) {
  ExpectExact({
      {"\"ABC\"=\"abc\"", -1},  // the whole text is raised to upper case
      {"\"AB \"=\"AB\"", 0},    // blanks inside quotes count
      {"\"A B\"=\"A B\"", -1},
      {"\"ABC\"<\"ABD\"", -1},
      {"\"AB\"<\"ABC\"", -1},  // a beginning of the other is smaller
      {"\"B\">\"ABC\"", -1},
      {"(\"X\"=\"X\")*2", -2},
      {"\"PI\"=\"PI\"", -1},  // a constant inside quotes stays
      {"\"e\"=\"E\"", -1},
      {"\"X\"=\"X\" AND PI>3", -1},
      // Operators inside quotes are worked like any other: A+B becomes A0B.
      {"\"A+B\"=\"A0B\"", -1},
  });
}

TEST(Evaluate, LowerCaseEIsTheConstant) {
  CalcContext ctx;
  // The digits of the constant land between the 1 and the 3, which makes the single number
  // 12.718281828459045235363.
  EXPECT_DOUBLE_EQ(Value(ctx, "1e3"), 12.718281828459045);  // 1, e, 3
  EXPECT_EQ(Value(ctx, "1E3"), 1000);
}

TEST(Evaluate, FailuresMarkTheFormulaAndGiveZero) {
  // ARCSIN(1) divides by the root of 0. "5\0.3" passes the first zero check, but 0.3 then rounds
  // to 0. In ")1+2(" the counts agree, yet no ")" follows the "(".
  for (const char* formula : {
           "171!",
           "12345!",
           "ARCSIN(1)",
           "ARCCOS(1)",
           "ARCSEC(1)",
           "ARCSIN(2)",
           "LOG 0",
           "LOG -1",
           "SQR -4",
           "CLG 0",
           "CSCH 0",
           "COT 0",
           "EXP 1000",
           "NOT 3000000000",
           "NOT -2147483649",
           "1/0",
           "(1/0)+1",
           "5\\0",
           "5\\0.3",
           "5 MOD 0",
           "2147483648\\1",
           "3000000000 AND 1",
           "1 OR 2147483648",
           "0^-1",
           "(-8)^(1/3)",
           "2^1024",
           "1D308*10",
           "1D999",
           "-1D308-1D308",
           "(1+2",
           "1+2)",
           ")1+2(",
           "%5",
           "*5",
           "^2",
           "=3",
           "\"ABC\"=5",
           "2*(3+(1/0))",
       }) {
    CalcContext ctx;
    std::string f = formula;
    EXPECT_EQ(Evaluate(ctx, f), 0) << formula;
    // Only the outermost call adds the mark, so a failure deep inside "2*(3+(1/0))" still gives
    // one "%", and "%5" becomes "%%5".
    EXPECT_EQ(f, std::string("%") + formula);
  }
}

TEST(Evaluate, NestingIsBounded) {
  CalcContext ctx;
  // Each pair costs one recursive evaluation; 150 stays under the limit of 200.
  std::string deep = std::string(150, '(') + "1+1" + std::string(150, ')');
  EXPECT_EQ(Evaluate(ctx, deep), 2);
  std::string hostile = std::string(100000, '(') + "1+1" + std::string(100000, ')');
  EXPECT_EQ(Evaluate(ctx, hostile), 0);
  EXPECT_EQ(hostile[0], '%');
}

// A run of signs between two numbers ends as the pair rules leave it,
// however long it is.
TEST(Evaluate, RunsOfSigns) {
  auto between = [](std::string run) { return "5" + run + "3"; };
  std::string plusMinus;
  for (int i = 0; i < 2000; ++i) plusMinus += "+-";
  struct Run {
    std::string signs;
    double value;
  };
  CalcContext ctx;
  // An odd count of "-" leaves 5-3, an even count 5+3, wherever the "+" signs stand.
  for (const Run& r :
       {Run{"+-", 2}, Run{"-+", 2}, Run{"---", 2}, Run{"-+-", 8}, Run{"--+", 8}, Run{"+--", 8}, Run{"-++", 2},
        Run{"++-", 2}, Run{"+-+", 2}, Run{std::string(1001, '-'), 2}, Run{std::string(1000, '-'), 8},
        Run{"-" + std::string(999, '+'), 2}, Run{plusMinus, 8}, Run{plusMinus + "-", 2}}) {
    std::string formula = between(r.signs);
    EXPECT_EQ(Value(ctx, formula.c_str()), r.value) << r.signs.substr(0, 20);
  }
}

// Long formulas give what their steps give; past the limit they fail.
TEST(Evaluate, LongFormulasAndTheLimit) {
  CalcContext ctx;
  std::string sum = "1";
  while (sum.size() + 2 <= kLongestFormula) sum += "+1";
  // The loop stops at 9999 characters, which hold 5000 ones: 9999 / 2 + 1.
  EXPECT_EQ(Value(ctx, sum.c_str()), static_cast<double>(sum.size() / 2 + 1));
  std::string product = "e";
  while (product.size() + 2 <= kLongestFormula) product += "*1";
  EXPECT_NEAR(Value(ctx, product.c_str()), 2.718281828459045, 1e-15);
  // The limit applies to the formula as given, before each "e" grows to 22 characters. The value
  // is that of the text up to the second point.
  EXPECT_NEAR(Value(ctx, std::string(kLongestFormula, 'e').c_str()), 2.718281828459045, 1e-15);
  std::string tooLong(kLongestFormula + 1, '1');
  EXPECT_EQ(Evaluate(ctx, tooLong), 0);
  EXPECT_EQ(tooLong[0], '%');
}

TEST(ParenthesesPair, AsTheEvaluatorPairsThem) {
  for (const char* paired : {"", "1", "()", "(1)", "(1)+(2)", "((1)*(2))"})
    EXPECT_TRUE(ParenthesesPair(paired)) << paired;
  CalcContext ctx;
  // Equal counts are not enough, as ")(" shows, and parentheses inside quotes count too. Evaluate
  // must refuse each of these as well, which ties the two functions together.
  for (const char* unpaired : {"((1", "1)", ")(", "1)+(2", "(1))(", "\"(\"=\"a\"", "\"(\"+(1)"}) {
    EXPECT_FALSE(ParenthesesPair(unpaired)) << unpaired;
    std::string f = unpaired;
    Evaluate(ctx, f);
    EXPECT_EQ(f[0], '%') << unpaired << " evaluates";
  }
}

// Day 1 is 1 January 1980. The count is made with chrono so that it does not depend on the
// evaluator's own date code.
int DaysSince1979(const std::tm& t) {
  using namespace std::chrono;
  sys_days d = year{t.tm_year + 1900} / month{static_cast<unsigned>(t.tm_mon + 1)} /
               day{static_cast<unsigned>(t.tm_mday)};
  return static_cast<int>((d - sys_days{year{1979} / December / 31}).count());
}

TEST(Evaluate, TodayIsTheSystemDateTakenOnce) {
  CalcContext ctx;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  EXPECT_EQ(Value(ctx, "@TODAY"), DaysSince1979(local));
  ASSERT_TRUE(ctx.evaluator.today.has_value());

  // Once taken it stays, whatever the clock says later.
  CalcContext earlier;
  // Evaluate fills this in only when it is empty, so a value set beforehand fixes the date.
  earlier.evaluator.today = "1832";
  EXPECT_EQ(Value(earlier, "@TODAY+30"), 1862);
  // Constants are replaced before the text is raised to upper case, so this name is never matched;
  // the formula still succeeds and reads as 0.
  EXPECT_EQ(Value(earlier, "@today"), 0) << "the name is matched exactly";
}

}  // namespace
}  // namespace dvx
