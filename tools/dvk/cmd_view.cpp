// dvk view LIB FORM [--adapter NAME] [--headless --script FILE]: shows a
// form's picture in the window until Escape or the window is closed; with
// --headless it runs the script instead (its screenshots included) and ends
// with it. The first program over the whole device layer: it shows the
// form, resets the mouse, and waits between passes that found no input.
#include <memory>
#include <string>

#include "device/backend.h"
#include "device/headless/headless_backend.h"
#include "device/keyboard.h"
#include "device/keys.h"
#include "device/mouse.h"
#include "device/sdl/sdl_backend.h"
#include "host/connect.h"
#include "host/display_options.h"
#include "host/form_screen.h"
#include "tools/dvk/arguments.h"
#include "tools/dvk/command.h"

namespace dvk {
namespace {

constexpr int16_t kEscape = 27;

struct ViewOptions {
  std::string library;
  std::string form;
  dvx::Adapter adapter = dvx::Adapter::VgaColour;
  bool headless = false;
  bool anyScale = false;
  std::string script;
};

// The host's loop: every pass reads a key, and a pass that found none
// waits for input or the next tick. Escape and the backend's stop end it.
void RunUntilEscape(dvx::Context& ctx) {
  while (!ctx.stopRequested) {
    std::string key = dvx::ReadKey(ctx);
    if (dvx::KeyCode(key) == kEscape) return;
    if (key.empty()) dvx::WaitForEvent(ctx);
  }
}

int View(const ViewOptions& options) {
  // A script with a mistake is refused before anything starts.
  dvx::Script script;
  std::string error;
  if (options.headless && !dvx::LoadScript(options.script, script, error)) return Fail(error);

  auto ctx = std::make_unique<dvx::Context>();
  SetUpAdapter(*ctx, options.adapter);
  error = ShowFormPicture(*ctx, options.library, options.form, options.adapter);
  if (!error.empty()) return Fail(error);
  WarnOfPicture(*ctx, options.library, options.form);

  std::shared_ptr<dvx::HeadlessBackend> headless;
  if (!dvx::ConnectHost(*ctx, {.headless = options.headless, .anyScale = options.anyScale}, std::move(script),
                        headless, error))
    return Fail(error);
  dvx::InstallKeyHook(*ctx);
  dvx::MouseShow(*ctx);
  RunUntilEscape(*ctx);
  dvx::RemoveKeyHook(*ctx);
  if (headless && !headless->Failure().empty()) return Fail(options.script + ": " + headless->Failure());
  return 0;
}

}  // namespace

void AddViewCommand(CLI::App& app, Runner& run) {
  auto options = std::make_shared<ViewOptions>();
  CLI::App* command =
      app.add_subcommand("view", "show a form's picture in a window until Escape, or run a script on it");
  AddLibraryArgument(*command, options->library);
  AddFormArgument(*command, options->form);
  AddAdapterOption(*command, options->adapter);
  dvx::AddHeadlessOptions(*command, options->headless, options->script);
  dvx::AddAnyScaleOption(*command, options->anyScale);
  command->callback([&run, options] { run = [options] { return View(*options); }; });
}

}  // namespace dvk
