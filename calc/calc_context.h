#pragma once
// The calc layer's part of the Context.
#include "calc/evaluator_state.h"
#include "forms/forms_context.h"

namespace dvx {

struct CalcContext : FormsContext {
  EvaluatorState evaluator;
};

}  // namespace dvx
