// dvk render LIB FORM -o FILE.png: the screen a form's picture makes when
// ShowFormImage shows it on the chosen adapter, saved as PNG.
#include <memory>
#include <string>

#include "device/png.h"
#include "host/display_options.h"
#include "tools/dvk/arguments.h"
#include "tools/dvk/command.h"
#include "host/form_screen.h"
#include "host/library_text.h"
#include "tools/dvk/output_file.h"

namespace dvk {
namespace {

struct RenderOptions {
  std::string library;
  std::string form;
  std::string output;
  dvx::Adapter adapter = dvx::Adapter::VgaColour;
};

int Render(const RenderOptions& options) {
  dvx::Context ctx;
  SetUpAdapter(ctx, options.adapter);
  std::string library = options.library;
  if (std::string problem = ResolveLibrary(library); !problem.empty()) return Fail(problem);
  if (std::string problem = OutputIsInput(options.output, {library}); !problem.empty()) return Fail(problem);
  std::string error = ShowFormPicture(ctx, library, options.form, options.adapter);
  if (!error.empty()) return Fail(error);
  if (!dvx::SaveScreenPng(ctx, options.output, error)) return Fail(error);
  std::string note;
  const std::string damage = PictureCheck(ctx, library, options.form, note);
  if (!note.empty()) Warn(note);
  if (!damage.empty()) return Fail(damage);
  return 0;
}

}  // namespace

void AddRenderCommand(CLI::App& app, Runner& run) {
  auto options = std::make_shared<RenderOptions>();
  CLI::App* command = app.add_subcommand("render", "save the screen a form's picture makes as PNG");
  AddLibraryArgument(*command, options->library);
  AddFormArgument(*command, options->form);
  command->add_option("-o,--output", options->output, "the PNG file to write")->required();
  AddAdapterOption(*command, options->adapter);
  command->callback([&run, options] { run = [options] { return Render(*options); }; });
}

}  // namespace dvk
