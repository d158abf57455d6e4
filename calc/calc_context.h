#pragma once
// The calc layer's part of the Context.
#include "../forms/forms_context.h"
#include "evaluator_state.h"

namespace dvx {

struct CalcContext;

// Draws a notes, scrolling-text or scroll-bar field without the focus. Those
// fields are drawn by their controls, which live above this layer, so the
// layer that knows them installs the drawing here.
using ControlFieldPainter = void (*)(CalcContext& ctx, int field, const FormValues& values,
                                     FieldDefs& fields);

struct CalcContext : FormsContext {
  EvaluatorState evaluator;
  // Unset (a context without the editor): PrintFields leaves such fields alone.
  ControlFieldPainter paintControlField = nullptr;
};

}  // namespace dvx
