// dvk: build, inspect, render and run Darvex forms.
#include <iostream>
#include <string>

#include "host/form_screen.h"
#include "host/library_text.h"
#include "tools/dvk/command.h"

namespace dvk {

int Fail(std::string_view message) {
  // Messages may quote typed names or file text, so escaping happens here for all of them.
  std::cerr << "dvk: " << PrintableText(message) << '\n';
  return 1;
}

void Warn(std::string_view message) { std::cerr << "dvk: warning: " << PrintableText(message) << '\n'; }

void WarnOfPicture(dvx::Context& ctx, const std::string& library, const std::string& form) {
  std::string note;
  const std::string damage = PictureCheck(ctx, library, form, note);
  if (!note.empty()) Warn(note);
  if (!damage.empty()) Warn(damage);
}

}  // namespace dvk

int main(int argc, char** argv) {
  CLI::App app{"dvk: build, inspect, render, print and run Darvex forms"};
  app.set_version_flag("--version", std::string("dvk ") + DVK_VERSION);
  app.require_subcommand(1);
  dvk::Runner run;
  dvk::AddListCommand(app, run);
  dvk::AddPackCommand(app, run);
  dvk::AddExtractCommand(app, run);
  dvk::AddShowCommand(app, run);
  dvk::AddEvalCommand(app, run);
  dvk::AddBuildCommand(app, run);
  dvk::AddDecompileCommand(app, run);
  dvk::AddViewCommand(app, run);
  dvk::AddRunCommand(app, run);
  dvk::AddRenderCommand(app, run);
  dvk::AddPrintCommand(app, run);
  dvk::AddPictureCommand(app, run);
  dvk::AddRecordsCommand(app, run);
  dvk::AddServeCommand(app, run);
  dvk::AddUsersCommand(app, run);
  // CLI11 would only say that a command is required.
  auto known = [&app](const std::string& name) {
    for (const CLI::App* command : app.get_subcommands({}))
      if (command->get_name() == name) return true;
    return false;
  };
  if (argc > 1 && argv[1][0] != '-' && !known(argv[1]))
    return dvk::Fail(std::string("no command \"") + argv[1] + "\" (dvk --help lists them)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Usage mistakes exit 1 with a dvk: message; --help exits 0.
    if (e.get_exit_code() == 0) return app.exit(e);
    return dvk::Fail(e.what());
  }
  return run ? run() : 0;
}
