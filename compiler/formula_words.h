#pragma once
// The words of a formula as loading and the evaluator see them: field
// names, numbers, function names, constants and operators. Used to find
// formulas that name fields the form does not have.
#include <string>
#include <string_view>
#include <vector>

namespace dvx {

// The words outside double-quoted text. A word is a run of characters that
// can stand in a field name: loading only replaces a name whose neighbours
// are a control character, a blank, punctuation up to "/", or "<", "=", ">".
std::vector<std::string> FormulaWords(std::string_view formula);

// True when the word needs no field: a number, or functions, constants and
// the word operators (AND, OR, MOD, NOT) written together with numbers.
bool IsFormulaKeyword(std::string_view word);

}  // namespace dvx
