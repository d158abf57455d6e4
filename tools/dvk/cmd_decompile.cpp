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
#include "device/files.h"
#include "forms/libfile.h"
#include "forms/library_name.h"
#include "tools/dvk/command.h"
#include "tools/dvk/file_bytes.h"

namespace dvk {
namespace {

struct DecompileOptions {
  std::string library;
  std::string form;
  std::string directory;
};

int Decompile(const DecompileOptions& options) {
  std::string form = options.form;
  for (char& c : form) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (form.size() > 4 && form.ends_with(".FRM")) form.resize(form.size() - 4);

  dvx::Context ctx;
  std::string library = options.library;
  std::vector<dvx::DirectoryEntry> entries;
  int16_t error = 0;
  dvx::ReadLibraryDirectory(ctx, library, entries, error);
  if (error != 0) return Fail(options.library + ": " + std::string(dvx::ErrorMessage(error)));
  const std::vector<uint8_t> file = ReadFileBytes(library);
  auto find = [&](const std::string& name) {
    for (const dvx::DirectoryEntry& e : entries)
      if (e.name == name && e.offset >= 0 && e.offset <= static_cast<int64_t>(file.size())) return &e;
    return static_cast<const dvx::DirectoryEntry*>(nullptr);
  };

  const dvx::DirectoryEntry* frm = find(form + ".FRM");
  if (!frm) return Fail("no form " + form + " in " + options.library);
  dvx::FormMemberContents member;
  std::string memberName = frm->name;
  dvx::ReadFormMember(ctx, library, memberName, member, error);
  if (error == dvx::error::InputPastEnd)
    return Fail(form + ".FRM in " + options.library + ": the member cannot hold the records its count says");
  if (error != 0)
    return Fail(form + ".FRM in " + options.library + ": " + std::string(dvx::ErrorMessage(error)));

  // The picture goes beside the source as it is; without one the source
  // draws a blank picture.
  const dvx::DirectoryEntry* pcx = find(form + ".PCX");
  const std::string pictureFile = pcx ? form + ".pcx" : "";
  std::string source, problem;
  if (!dvx::DecompileForm(form, member, pictureFile, source, problem))
    return Fail("cannot describe " + form + ": " + problem);

  const std::filesystem::path dir(options.directory);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::string sourcePath = (dir / (form + ".form.toml")).string();
  if (!WriteFileBytes(sourcePath, std::span(reinterpret_cast<const uint8_t*>(source.data()), source.size())))
    return Fail("cannot write " + sourcePath);
  if (pcx) {
    const size_t from = static_cast<size_t>(pcx->offset);
    const size_t end = std::min(file.size(), from + static_cast<size_t>(std::max(pcx->size, 0)));
    const std::string picturePath = (dir / pictureFile).string();
    if (!WriteFileBytes(picturePath, std::span(file).subspan(from, end - from)))
      return Fail("cannot write " + picturePath);
  } else {
    std::cerr << "dvk: " << options.library << " has no " << form
              << ".PCX; the source draws a blank picture\n";
  }
  return 0;
}

}  // namespace

void AddDecompileCommand(CLI::App& app, Runner& run) {
  auto options = std::make_shared<DecompileOptions>();
  CLI::App* command =
      app.add_subcommand("decompile", "write a form of a library as a source and its picture");
  command->add_option("LIB", options->library, "the form library (.DVK)")->required();
  command->add_option("FORM", options->form, "the form's name")->required();
  command->add_option("-o,--output", options->directory, "the folder for FORM.form.toml and FORM.pcx")
      ->required();
  command->callback([&run, options] { run = [options] { return Decompile(*options); }; });
}

}  // namespace dvk
