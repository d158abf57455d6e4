// dvk eval FORMULA: the value of a formula as a calculated field computes
// it once its field references have become values, so form authors can try
// their formulas.
#include <iostream>
#include <memory>
#include <string>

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
  cmd->add_option(
         "FORMULA", *formula,
         "numbers, operators, functions and quoted texts (write -- before a formula that starts with -)")
      ->required();
  cmd->callback([&run, formula] {
    run = [formula] {
      dvx::Context ctx;
      std::string text = dvx::Utf8ToCp437(*formula);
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
