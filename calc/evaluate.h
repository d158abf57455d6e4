#pragma once
// evaluate: the formula evaluator of calculated fields. It works by rewriting
// text: each step finds the leftmost occurrence of its operator, computes it
// from the number texts on either side and puts the result's number text in
// their place, so every intermediate value is rounded to 16 significant
// digits. The steps, in order: parenthesised groups (recursively), functions,
// factorials, sign pairs, powers (left to right), "*" "/" "\" MOD, "+" "-",
// comparisons ("=" ">" "<", of numbers or of quoted texts), AND, OR.
#include <span>
#include <string>
#include <string_view>

#include "calc_context.h"

namespace dvx {

// The longest formula evaluated: far more than a form's formula line and the
// values put in for its fields make, and short enough that no formula
// takes long.
inline constexpr size_t kLongestFormula = 10000;

// The value of `formula`. On failure (a division by zero, a function given
// a value outside its domain, a result that is not a finite double, an
// operand of "\", MOD, AND, OR or NOT that does not fit 32 bits, a factorial
// beyond 170!, unbalanced parentheses, an operator with nothing before it,
// a formula longer than kLongestFormula) it returns 0 and puts "%" before
// `formula`; otherwise `formula` is unchanged.
double Evaluate(CalcContext& ctx, std::string& formula);

// Whether the parentheses of `formula` pair up as the evaluator pairs them
// (quoted text included): a formula whose parentheses do not fails whatever
// values its fields hold.
bool ParenthesesPair(std::string_view formula);

// The words the evaluator knows: its functions and word operators, matched
// once it has raised the text to upper case, and its constants, matched
// exactly as written.
std::span<const std::string_view> FormulaKeywords();
std::span<const std::string_view> FormulaConstants();

}  // namespace dvx
