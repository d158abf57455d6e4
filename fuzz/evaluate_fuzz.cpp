// A formula as a calculated field hands it to the evaluator. Checks the
// evaluator's contract: a finite value and the formula unchanged, or 0 and
// the formula marked with "%"; the same answer every time and whatever
// blanks stand before it.
#include <cmath>
#include <cstring>

#include "calc/calc_context.h"
#include "calc/evaluate.h"
#include "fuzz/fuzz_support.h"

using dvx::fuzz::Check;

namespace {

// Evaluates a copy; whether it failed, by the contract's mark.
bool Failed(dvx::CalcContext& ctx, const std::string& formula, double& value) {
  std::string text = formula;
  value = dvx::Evaluate(ctx, text);
  if (text == formula) {
    Check(std::isfinite(value), "a value that is not finite");
    return false;
  }
  Check(text == "%" + formula, "a failed formula is not marked with a leading %");
  Check(value == 0, "a failed formula does not give 0");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static dvx::CalcContext ctx;
  ctx.evaluator.today = "17000";  // a fixed day, so every run is the same
  const std::string formula(reinterpret_cast<const char*>(data), size);
  double value = 0, again = 0, blanked = 0;
  const bool failed = Failed(ctx, formula, value);
  Check(Failed(ctx, formula, again) == failed && std::memcmp(&again, &value, sizeof value) == 0,
        "the same formula gives another answer");
  Check(Failed(ctx, "  " + formula, blanked) == failed && std::memcmp(&blanked, &value, sizeof value) == 0,
        "leading blanks change the answer");
  return 0;
}
