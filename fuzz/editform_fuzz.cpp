// EditForm over a whole form of the examples or of the demonstration: the
// first byte chooses the form, every three bytes after it make one event
// (a key of the key table, a character typed, a pointer move, a press, a
// release, a click, a key held or let go, ticks: fuzz/form_run.h), and the
// events run headless through a host's loop. Checks, after every call, the
// promises form_run.h lists: lengths, separators, the focus on the page,
// nothing active on a field left, windows that put back what they covered.
#include <cstdio>

#include "fuzz/form_run.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& forms = dvx::fuzz::KnownForms();
  dvx::fuzz::Check(!forms.empty(), "no forms to run: the example and demonstration libraries are missing");
  if (size == 0) return 0;
  const dvx::fuzz::FormFile& form = forms[data[0] % forms.size()];
  dvx::fuzz::FormLayout layout;
  std::string error;
  if (!dvx::fuzz::ReadLayout(form, layout, error)) dvx::fuzz::Fail(error);
  std::vector<std::string> lines;
  for (size_t at = 1; at + 2 < size; at += 3)
    lines.push_back(dvx::fuzz::EventLine(layout, data[at], data[at + 1], data[at + 2]));
  const dvx::fuzz::RunResult result = dvx::fuzz::RunForm(form, lines);
  if (!result.failure.empty()) {
    // Every line: the backend may have taken steps past the failure's line.
    std::fprintf(stderr, "%s", dvx::fuzz::ScriptText(form, lines, lines.size()).c_str());
    dvx::fuzz::Fail("line " + std::to_string(result.line) + ": " + result.failure);
  }
  return 0;
}
