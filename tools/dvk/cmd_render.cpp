// dvk render LIB FORM [PAGE...] -o FILE.png: the form as the engine shows it
// when no field has the focus (its picture and every field, blank or with
// preset values or a record), saved as PNG, page 2 on as FILE-2.png, ...
#include <memory>
#include <string>

#include "device/png.h"
#include "host/display_options.h"
#include "host/form_screen.h"
#include "host/library_text.h"
#include "tools/dvk/arguments.h"
#include "tools/dvk/command.h"
#include "tools/dvk/form_document.h"
#include "tools/dvk/output_file.h"

namespace dvk {
namespace {

// FILE.png for the first page, FILE-N.png for page N.
std::string PageFile(const std::string& output, size_t page) {
  // page counts from 0 and the file names from 1, so index 1 becomes -2.
  if (page == 0) return output;
  const size_t dot = output.rfind('.');
  const size_t slash = output.rfind('/');
  // A dot counts as the start of an extension only after the last slash. In "out.d/form" the dot
  // is at 3 and the slash at 5, so cut is the full length, 10, and the second page becomes
  // "out.d/form-2" rather than "out-2.d/form".
  const size_t cut =
      dot == std::string::npos || (slash != std::string::npos && dot < slash) ? output.size() : dot;
  return output.substr(0, cut) + "-" + std::to_string(page + 1) + output.substr(cut);
}

int Render(const DocumentOptions& options, const std::string& output) {
  if (!options.db.empty() && options.record == 0) return Fail("--db needs --record ID");
  auto ctx = std::make_unique<dvx::Context>();
  std::string library = options.library;
  // ResolveLibrary changes library in place, so the comparison with the output and both picture
  // steps below use the resolved name.
  if (std::string problem = ResolveLibrary(library); !problem.empty()) return Fail(problem);
  // Checked before anything is written, so that the PNG does not replace the library or the values
  // file it is made from.
  if (std::string problem = OutputIsInput(output, {library, options.valuesFile}); !problem.empty())
    return Fail(problem);
  LoadedForm form;
  if (std::string error = LoadDocumentForm(*ctx, options, form); !error.empty()) return Fail(error);
  std::vector<dvx::RenderedPage> pages;
  // All pages are rendered before the first is saved: a rendering error leaves no files, while a
  // failed write leaves the pages before it on disk.
  std::string error = dvx::RenderRecord(*ctx, form.fields, form.values,
                                        LibraryPicture(library, options.form, options.adapter), pages);
  if (!error.empty()) return Fail(error);
  for (size_t i = 0; i < pages.size(); ++i)
    if (!dvx::WritePng(PageFile(output, i), pages[i].screen, error)) return Fail(error);
  std::string note;
  // The picture is checked after the pages are saved, so damage makes the command fail but the PNG
  // files remain. A note alone is only a warning.
  const std::string damage = PictureCheck(*ctx, library, options.form, note);
  if (!note.empty()) Warn(note);
  if (!damage.empty()) return Fail(damage);
  return 0;
}

}  // namespace

void AddRenderCommand(CLI::App& app, Runner& run) {
  auto options = std::make_shared<DocumentOptions>();
  auto output = std::make_shared<std::string>();
  CLI::App* command = app.add_subcommand("render", "save the screen a form shows, with its fields, as PNG");
  AddLibraryArgument(*command, options->library);
  AddFormArgument(*command, options->form);
  command->add_option("PAGE", options->pages, "further form members, loaded as the next pages");
  command->add_option("-o,--output", *output, "the PNG file to write (page N as FILE-N.png)")->required();
  AddAdapterOption(*command, options->adapter);
  AddDocumentOptions(*command, *options);
  command->callback(
      [&run, options, output] { run = [options, output] { return Render(*options, *output); }; });
}

}  // namespace dvk
