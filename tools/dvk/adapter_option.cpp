/*
 * Registers the adapter option with CLI11 and later applies the chosen adapter to a context.
 */
#include "tools/dvk/adapter_option.h"

#include <string>

#include "device/adapter.h"
#include "device/video_mode.h"
#include "forms/form_image.h"

namespace dvk {

void AddAdapterOption(CLI::App& command, dvx::Adapter& adapter) {
  const std::string names(dvx::kAdapterNames);
  // The check runs before the option's function, so the dereference there meets only names
  // ParseAdapter knows. `adapter` is held by reference and must live until parsing ends.
  command
      .add_option_function<std::string>(
          "--adapter", [&adapter](const std::string& name) { adapter = *dvx::ParseAdapter(name); },
          "the display adapter to emulate (vga by default)")
      ->check(
          [names](const std::string& name) {
            return dvx::ParseAdapter(name) ? std::string()
                                           : "no adapter \"" + name + "\" (one of " + names + ")";
          },
          names);
}

void SetUpAdapter(dvx::Context& ctx, dvx::Adapter adapter) {
  // The adapter is selected first, because DetectVideo then examines the same context.
  dvx::SelectAdapter(ctx, adapter);
  ctx.settings[dvx::setting::MonitorType] =
      dvx::MonitorTypeOf(dvx::DetectVideo(ctx), ctx.settings[dvx::setting::MonitorType]);
}

}  // namespace dvk
