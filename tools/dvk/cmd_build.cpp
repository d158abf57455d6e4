// dvk build SOURCE... -o LIB: compiles form sources and adds the members
// they make (NAME.FRM, NAME.PCX) to a library, created when missing; members
// of the same names are replaced, all others kept. A source with a mistake
// is refused: every mistake is printed as FILE:LINE: message and nothing
// is written.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "darvex/context.h"
#include "device/files.h"
#include "device/whole_file.h"
#include "forms/libfile.h"
#include "forms/library_writer.h"
#include "tools/dvk/command.h"
#include "tools/dvk/library_text.h"
#include "tools/dvk/output_file.h"
#include "tools/dvk/source_library.h"

namespace dvk {
namespace {

struct BuildOptions {
  std::vector<std::string> sources;
  std::string library;
};

// The members of an existing library, in directory order, read by their
// directory entries so that no stored name is lost.
int ReadExisting(const std::string& path, std::vector<dvx::LibraryMember>& members) {
  dvx::Context ctx;
  std::string name = path;
  std::vector<dvx::DirectoryEntry> entries;
  int16_t error = 0;
  if (std::string reason = dvx::InputFileProblem(path); !reason.empty()) return Fail(path + ": " + reason);
  dvx::ReadLibraryDirectory(ctx, name, entries, error);
  if (error != 0) return Fail(path + " is no form library: " + std::string(dvx::ErrorMessage(error)));
  std::vector<uint8_t> file;
  if (std::string reason = dvx::ReadInputFile(path, file); !reason.empty()) return Fail(path + ": " + reason);
  for (const dvx::DirectoryEntry& e : entries) {
    if (e.offset < 0 || e.size < 0 || int64_t{e.offset} + e.size > static_cast<int64_t>(file.size()))
      return Fail(path + " is damaged: " + TerminalText(e.name) + " reaches past its end");
    members.push_back(
        {e.name, std::vector<uint8_t>(file.begin() + e.offset, file.begin() + e.offset + e.size)});
  }
  return 0;
}

int Build(const BuildOptions& options) {
  std::vector<dvx::LibraryMember> built;
  std::vector<std::string> messages;
  CompileSources(options.sources, built, messages);
  for (const std::string& m : messages) std::cerr << PrintableText(m) << '\n';
  if (!messages.empty()) return Fail("nothing written: the sources have mistakes");

  std::string path = options.library;
  if (std::string problem = LibraryPath(path); !problem.empty()) return Fail(problem);
  if (std::string problem = OutputIsInput(path, options.sources); !problem.empty()) return Fail(problem);
  std::vector<dvx::LibraryMember> members;
  if (std::filesystem::exists(path)) {
    if (int status = ReadExisting(path, members); status != 0) return status;
  }
  for (dvx::LibraryMember& m : built) {
    auto same = std::find_if(members.begin(), members.end(),
                             [&](const dvx::LibraryMember& e) { return e.name == m.name; });
    if (same != members.end()) {
      *same = std::move(m);
    } else {
      members.push_back(std::move(m));
    }
  }
  if (int16_t error = dvx::WriteLibrary(path, members); error != 0)
    return Fail(path + ": " + std::string(dvx::ErrorMessage(error)));
  return 0;
}

}  // namespace

void AddBuildCommand(CLI::App& app, Runner& run) {
  auto options = std::make_shared<BuildOptions>();
  CLI::App* command =
      app.add_subcommand("build", "compile form sources into a library's NAME.FRM and NAME.PCX members");
  command->add_option("SOURCE", options->sources, "form sources (NAME.form.toml)")->required();
  command
      ->add_option("-o,--output", options->library,
                   "the library (.DVK): created when missing, members of the same names replaced")
      ->required();
  command->callback([&run, options] { run = [options] { return Build(*options); }; });
}

}  // namespace dvk
