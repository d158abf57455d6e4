#pragma once
// What the formula evaluator keeps for the life of a Context.
#include <optional>
#include <string>

namespace dvx {

struct EvaluatorState {
  // The text "@TODAY" stands for: the day number of the system date when
  // the context evaluated its first formula, kept for the rest of the run
  // (so it does not change at midnight). A host or a test may set it first.
  std::optional<std::string> today;
};

}  // namespace dvx
