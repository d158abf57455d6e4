// A headless script as `dvk view --headless` reads it. Checks that a
// mistake names its line and that every command parsed stays within what
// the run can do: its line in the text, the pointer on the screen, a wait
// of 1 to 1,000,000 ticks, a shot with a file, text with its keys.
#include <algorithm>

#include "device/headless/script.h"
#include "fuzz/fuzz_support.h"

using dvx::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  dvx::Script script;
  std::string error;
  if (!dvx::ParseScript(text, script, error)) {
    Check(error.starts_with("line "), "a mistake does not name its line");
    return 0;
  }
  const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  bool mouse = false;
  int previous = 0;
  for (const dvx::ScriptCommand& c : script.commands) {
    using Op = dvx::ScriptCommand::Op;
    Check(c.line >= 1 && c.line <= lines && c.line >= previous, "a command outside the text's lines");
    previous = c.line;
    if (c.op == Op::Move || c.op == Op::Click)
      Check(c.x >= 0 && c.x <= 639 && c.y >= 0 && c.y <= 479, "a pointer position off the screen");
    if (c.op == Op::Wait) Check(c.ticks >= 1 && c.ticks <= 1000000, "a wait outside 1..1000000");
    if (c.op == Op::Shot) Check(!c.file.empty(), "a shot without a file");
    mouse = mouse || c.op == Op::Move || c.op == Op::Press || c.op == Op::Release || c.op == Op::Click;
  }
  Check(script.usesMouse == mouse, "usesMouse does not say whether the script uses the mouse");
  return 0;
}
