// dvk render LIB FORM -o FILE.png: the screen a form's picture makes when
// ShowFormImage shows it on the chosen adapter, saved as PNG.
#include <memory>
#include <string>

#include "device/files.h"
#include "device/png.h"
#include "forms/form_image.h"
#include "forms/libfile.h"
#include "tools/dvk/adapter_option.h"
#include "tools/dvk/command.h"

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
  std::string library = options.library, member = options.form + ".FRM";
  const std::string where = options.form + " in " + options.library;

  int16_t count = dvx::FormFieldCount(ctx, library, member);
  dvx::FieldDefs fields(static_cast<size_t>(count) + 1);
  dvx::FormValues values(count);
  int16_t error = 0;
  dvx::LoadForm(ctx, library, member, 0, fields, values, error);
  if (error == dvx::kMemberNotFound) return Fail("no form " + where);
  if (error != 0) return Fail(options.library + ": " + std::string(dvx::ErrorMessage(error)));

  std::string image = options.form + ".PCX";
  int16_t top = 0, page = 0;
  dvx::ShowFormImage(ctx, library, image, fields, top, 0, page, error);
  switch (error) {
    case 0: break;
    case dvx::kMemberNotFound: return Fail("no picture " + image + " for " + where);
    case dvx::kMonitorCannotShowForm:
      return Fail("the " + std::string(dvx::AdapterName(options.adapter)) + " adapter cannot show " + options.form);
    case dvx::kPictureUnreadable: return Fail("the picture " + image + " in " + options.library + " is unreadable");
    default: return Fail(options.library + ": " + std::string(dvx::ErrorMessage(error)));
  }

  std::string message;
  if (!dvx::SaveScreenPng(ctx, options.output, message)) return Fail(message);
  return 0;
}

}  // namespace

void AddRenderCommand(CLI::App& app, Runner& run) {
  auto options = std::make_shared<RenderOptions>();
  CLI::App* command = app.add_subcommand("render", "save the screen a form's picture makes as PNG");
  command->add_option("LIB", options->library, "the form library (.DVK)")->required();
  command->add_option("FORM", options->form, "the form's name, without an extension")->required();
  command->add_option("-o,--output", options->output, "the PNG file to write")->required();
  AddAdapterOption(*command, options->adapter);
  command->callback([&run, options] { run = [options] { return Render(*options); }; });
}

}  // namespace dvk
