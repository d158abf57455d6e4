// dvk decompile LIB FORM -o DIR: writes DIR/FORM.form.toml and the picture
// as DIR/FORM.pcx, from any library, such that dvk build of the source makes
// the same records, help and formula lines and picture.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "compiler/form_decompiler.h"
#include "darvex/context.h"
#include "device/cp437.h"
#include "device/files.h"
#include "device/whole_file.h"
#include "forms/libfile.h"
#include "forms/pcx.h"
#include "forms/pcx_header.h"
#include "host/form_screen.h"
#include "host/library_text.h"
#include "tools/dvk/arguments.h"
#include "tools/dvk/command.h"
#include "tools/dvk/output_file.h"

namespace dvk {
namespace {

struct DecompileOptions {
  std::string library;
  std::string form;
  std::string directory;
};

// Checks everything it can before writing: it finds the form member in the library's directory,
// reads its records, turns them into source text, and only then makes the folder and writes the
// source, followed by the picture. A failure up to that point leaves the disk untouched; a failure
// while writing the picture leaves the source behind.
int Decompile(const DecompileOptions& options) {
  const std::string formMember = FormMemberName(options.form);
  // Cuts at the last dot, so only the extension goes. This spelling is in the library's code page;
  // name is the one for file names and the source, shownForm the one for messages.
  const std::string form = formMember.substr(0, formMember.rfind('.'));
  // The source and the file names hold the form's name in UTF-8.
  const std::string name = dvx::Cp437ToUtf8(form);
  const std::string shownForm = TerminalText(form);

  dvx::Context ctx;
  std::string library = options.library;
  if (std::string problem = ResolveLibrary(library); !problem.empty()) return Fail(problem);
  std::vector<dvx::DirectoryEntry> entries;
  int16_t error = 0;
  dvx::ReadLibraryDirectory(ctx, library, entries, error);
  if (error != 0) return Fail(library + ": " + std::string(dvx::ErrorMessage(error)));
  // The whole file is needed besides the directory: find tests offsets against its size, and the
  // picture's bytes are copied straight out of it.
  std::vector<uint8_t> file;
  if (std::string reason = dvx::ReadInputFile(library, file); !reason.empty())
    return Fail(library + ": " + reason);
  // Gives the first entry of that name whose offset lies within the file, or null. An entry with
  // an offset outside is passed over, so a later one of the same name can still be found. The
  // pointer leads into entries, which must not change while frm and pcx are in use.
  auto find = [&](const std::string& name) {
    for (const dvx::DirectoryEntry& e : entries)
      if (e.name == name && e.offset >= 0 && e.offset <= static_cast<int64_t>(file.size())) return &e;
    // The cast gives both returns the same type, which the lambda's deduced return type needs.
    return static_cast<const dvx::DirectoryEntry*>(nullptr);
  };

  const dvx::DirectoryEntry* frm = find(formMember);
  if (!frm) return Fail("no form " + shownForm + " in " + library);
  dvx::FormMemberContents member;
  std::string memberName = frm->name;
  dvx::ReadFormMember(ctx, library, memberName, member, error);
  if (error == dvx::error::InputPastEnd)
    return Fail(shownForm + ".FRM in " + library + ": the member cannot hold the records its count says");
  if (error != 0)
    return Fail(shownForm + ".FRM in " + library + ": " + std::string(dvx::ErrorMessage(error)));

  // The picture goes beside the source as it is; without one the source
  // draws a blank picture.
  const dvx::DirectoryEntry* pcx = find(PictureMemberName(formMember));
  const std::string pictureFile = pcx ? name + ".pcx" : "";
  std::string source, problem;
  if (!dvx::DecompileForm(name, member, pictureFile, source, problem))
    return Fail("cannot describe " + shownForm + ": " + problem);

  const std::filesystem::path dir(options.directory);
  const std::string sourcePath = (dir / (name + ".form.toml")).string();
  const std::string picturePath = (dir / (name + ".pcx")).string();
  // Both paths are tested before the folder is made or a byte is written, so a refusal cannot come
  // between the two files.
  for (const std::string& output : {sourcePath, picturePath})
    if (std::string refusal = OutputIsInput(output, {library}); !refusal.empty()) return Fail(refusal);
  // With an error code the call does not throw; a folder that could not be made shows as the
  // failed write of the source below.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (std::string failure = WriteOutput(sourcePath, source); !failure.empty()) return Fail(failure);
  if (!problem.empty()) Warn(problem);
  if (pcx) {
    // find has ensured 0 <= offset <= file size, so end - from cannot wrap. The size is clamped
    // instead of refused: in a file of 1000 bytes, an entry at 900 with size 300 gives the 100
    // bytes that are there, and a negative size gives none.
    const size_t from = static_cast<size_t>(pcx->offset);
    const size_t end = std::min(file.size(), from + static_cast<size_t>(std::max(pcx->size, 0)));
    const std::span<const uint8_t> picture = std::span(file).subspan(from, end - from);
    if (std::string failure = WriteOutput(picturePath, picture); !failure.empty()) return Fail(failure);
    // Written as it is; a picture the build will refuse or show cut short is named.
    const std::string where = TerminalText(pcx->name) + " in " + library;
    if (std::string refusal = dvx::FormPictureFileRefusal(picture); !refusal.empty())
      Warn(where + " " + refusal + "; dvk build refuses the source until it is replaced");
  } else {
    // A missing picture is only noted; the command still succeeds.
    std::cerr << "dvk: " << PrintableText(library) << " has no " << shownForm
              << ".PCX; the source draws a blank picture\n";
  }
  return 0;
}

}  // namespace

// The callback only stores the work in run. The options are held by a shared pointer that the
// stored function copies, so they outlive this call.
void AddDecompileCommand(CLI::App& app, Runner& run) {
  auto options = std::make_shared<DecompileOptions>();
  CLI::App* command =
      app.add_subcommand("decompile", "write a form of a library as a source and its picture");
  AddLibraryArgument(*command, options->library);
  AddFormArgument(*command, options->form);
  command->add_option("-o,--output", options->directory, "the folder for FORM.form.toml and FORM.pcx")
      ->required();
  command->callback([&run, options] { run = [options] { return Decompile(*options); }; });
}

}  // namespace dvk
