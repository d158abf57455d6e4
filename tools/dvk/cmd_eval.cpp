// dvk eval FORMULA: the value of a formula as a calculated field computes
// it once its field references have become values, so form authors can try
// their formulas.
#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "calc/evaluate.h"
#include "calc/number_text.h"
#include "darvex/context.h"
#include "device/cp437.h"
#include "tools/dvk/command.h"

namespace dvk {

void AddEvalCommand(CLI::App& app, Runner& run) {
  CLI::App* cmd =
      app.add_subcommand("eval", "print the value of a formula, as a calculated field computes it");
  auto formula = std::make_shared<std::string>();
  CLI::Option* given =
      cmd->add_option("FORMULA", *formula, "numbers, operators, functions and quoted texts, as written");
  // A formula may start with a minus ("-(3)", "-x+1"): what the parser takes
  // for an unknown option is the formula.
  cmd->allow_extras();
  cmd->callback([&run, cmd, given, formula] {
    std::vector<std::string> extras = cmd->remaining();
    // The parser keeps the "--" that may stand before the formula.
    if (auto mark = std::find(extras.begin(), extras.end(), "--"); mark != extras.end()) extras.erase(mark);
    if (given->count() + extras.size() != 1) {
      run = [] { return Fail("eval takes one FORMULA (quote it as one argument)"); };
      return;
    }
    if (!extras.empty()) *formula = extras.front();
    run = [formula] {
      dvx::Context ctx;
      std::string text = dvx::Utf8ToCp437(*formula);
      if (text.size() > dvx::kLongestFormula)
        return Fail("the formula has " + std::to_string(text.size()) + " characters; the most evaluated is " +
                    std::to_string(dvx::kLongestFormula));
      const size_t length = text.size();
      double value = dvx::Evaluate(ctx, text);
      // A failure puts "%" before the formula.
      if (text.size() != length) return Fail("cannot evaluate: " + *formula);
      std::cout << dvx::BareNumberText(value) << '\n';
      return 0;
    };
  });
}

}  // namespace dvk
