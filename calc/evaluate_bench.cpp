// Evaluate on formulas as forms use them, after their references have
// become 23-character value texts, against muparser parsing and evaluating
// the same texts (its function names are lower case).
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/calc_test_support.h"
#include "calc/dvxcalc.h"
#include "calc/evaluate.h"

namespace {

using dvx::test::Join;

// A value text as recalculation writes it over a reference.
std::string V(const char* number) {
  std::string text = number;
  text.resize(dvx::kReferenceWidth, ' ');
  return text;
}

struct Formula {
  const char* name;
  std::string ours;
  std::string theirs;
};

std::vector<Formula> Formulas() {
  std::string total;
  for (const char* a : {" 449.85", " 129", " 149", " 1490.5", " 59", " 69", " 99.99", " 0", " 0", " 0"}) {
    total += Join({total.empty() ? "" : "+", V(a)});
  }
  std::vector<Formula> formulas = {
      {"line amount", Join({V(" 3"), "*", V(" 149.95")}), ""},
      {"total of ten", total, ""},
      {"discount", Join({"(", V(" 1234.5"), ">1000)*", V(" 1234.5"), "*", V(" 15"), "/100"}), ""},
      {"trigonometry", Join({"SIN(", V(" .5"), ")*COS(", V(" .25"), ")+ATN(", V(" 1"), ")"}), ""},
      {"nested parentheses",
       Join({"((1.5+", V(" 2.25"), ")*(3-", V(" .5"), "))/((4+", V(" 5"), ")*(6-7.5))"}), ""},
  };
  for (Formula& f : formulas) {
    f.theirs = f.ours;
    for (auto [upper, lower] : {std::pair{"SIN", "sin"}, {"COS", "cos"}, {"ATN", "atan"}}) {
      for (size_t p; (p = f.theirs.find(upper)) != std::string::npos;) f.theirs.replace(p, 3, lower);
    }
  }
  return formulas;
}

const Formula& Case(int i) {
  static const std::vector<Formula> formulas = Formulas();
  return formulas[static_cast<size_t>(i)];
}

void BM_Evaluate(benchmark::State& state) {
  const Formula& f = Case(static_cast<int>(state.range(0)));
  dvx::CalcContext ctx;
  std::string formula = f.ours;
  for (auto _ : state) benchmark::DoNotOptimize(dvx::Evaluate(ctx, formula));
  if (formula != f.ours) state.SkipWithError("the formula failed");
  state.SetLabel(f.name);
}

void BM_Muparser(benchmark::State& state) {
  const Formula& f = Case(static_cast<int>(state.range(0)));
  mu::Parser parser;
  for (auto _ : state) {
    parser.SetExpr(f.theirs);
    benchmark::DoNotOptimize(parser.Eval());
  }
  state.SetLabel(f.name);
}

// Long formulas of N characters: the time per character stays the same as N
// grows, since no step reads its text again for each operator.
void BM_LongFormula(benchmark::State& state) {
  const size_t length = static_cast<size_t>(state.range(1));
  const std::string_view unit = state.range(0) == 0 ? "e" : state.range(0) == 1 ? "+-" : "*e";
  std::string text = state.range(0) == 2 ? "e" : "";
  while (text.size() + unit.size() <= length) text += unit;
  dvx::CalcContext ctx;
  for (auto _ : state) {
    std::string formula = text;
    benchmark::DoNotOptimize(dvx::Evaluate(ctx, formula));
  }
  state.SetLabel(state.range(0) == 0 ? "e e e" : state.range(0) == 1 ? "+-+-" : "e*e*e");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_Evaluate)->DenseRange(0, 4);
BENCHMARK(BM_Muparser)->DenseRange(0, 4);
BENCHMARK(BM_LongFormula)->ArgsProduct({{0, 1, 2}, {1000, 10000}});

}  // namespace
