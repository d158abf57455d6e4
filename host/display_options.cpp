/*
 * Registers the display options on a command, writing parsed values through references to the
 * caller's variables, and applies the chosen adapter to a context. The variables must therefore
 * live until parsing is done.
 */
#include "host/display_options.h"

#include <string>

#include "device/adapter.h"
#include "device/video_mode.h"
#include "forms/form_image.h"

namespace dvx {

void AddAdapterOption(CLI::App& command, Adapter& adapter) {
  // A copy, which the check below captures by value, because that check runs during parsing, after
  // this function has returned.
  const std::string names(dvx::kAdapterNames);
  command
      .add_option_function<std::string>(
          "--adapter", [&adapter](const std::string& name) { adapter = *dvx::ParseAdapter(name); },
          "the display adapter to emulate (vga by default)")
      ->check(
          [names](const std::string& name) {
            // An unknown name is refused here before the option's function runs, which is why that
            // function can dereference ParseAdapter's result without testing it.
            return dvx::ParseAdapter(name) ? std::string()
                                           : "no adapter \"" + name + "\" (one of " + names + ")";
          },
          names);
}

void AddHeadlessOptions(CLI::App& command, bool& headless, std::string& script) {
  CLI::Option* noWindow = command.add_flag("--headless", headless, "no window: input comes from --script");
  CLI::Option* scriptFile =
      command.add_option("--script", script, "the script a headless run follows (see the README)");
  noWindow->needs(scriptFile);
  scriptFile->needs(noWindow);
}

void AddAnyScaleOption(CLI::App& command, bool& anyScale) {
  command.add_flag("--any-scale", anyScale,
                   "let the window's picture fill it at any size (whole multiples of 640 x 480 otherwise)");
}

void SetUpAdapter(Context& ctx, Adapter adapter) {
  // The adapter has to be selected first, since DetectVideo examines the same context; the monitor
  // type set so far is passed to MonitorTypeOf as well.
  dvx::SelectAdapter(ctx, adapter);
  ctx.settings[dvx::setting::MonitorType] =
      dvx::MonitorTypeOf(dvx::DetectVideo(ctx), ctx.settings[dvx::setting::MonitorType]);
}

}  // namespace dvx
