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
#include "forms/form_list.h"
#include "forms/libfile.h"
#include "forms/library_writer.h"
#include "host/library_text.h"
#include "tools/dvk/command.h"
#include "tools/dvk/output_file.h"
#include "tools/dvk/source_library.h"

namespace dvk {
namespace {

struct BuildOptions {
  std::vector<std::string> sources;
  std::string library;
};

// "a, b, c".
std::string Listed(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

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
  dvk::CompileReport report;
  CompileSources(options.sources, built, report);
  for (const std::string& m : report.warnings) std::cerr << PrintableText(m) << '\n';
  for (const std::string& m : report.messages) std::cerr << PrintableText(m) << '\n';
  if (!report.mistaken.empty())
    return Fail("nothing written: the messages above are for " + Listed(report.mistaken));

  std::string path = options.library;
  if (std::string problem = LibraryPath(path); !problem.empty()) return Fail(problem);
  if (std::string problem = OutputIsInput(path, options.sources); !problem.empty()) return Fail(problem);
  std::vector<dvx::LibraryMember> members;
  if (std::filesystem::exists(path)) {
    if (int status = ReadExisting(path, members); status != 0) return status;
  }
  std::vector<std::string> written;
  for (const dvx::LibraryMember& m : built) written.push_back(m.name);
  for (dvx::LibraryMember& m : built) {
    auto same = std::find_if(members.begin(), members.end(),
                             [&](const dvx::LibraryMember& e) { return e.name == m.name; });
    if (same != members.end()) {
      *same = std::move(m);
    } else {
      members.push_back(std::move(m));
    }
  }
  // A form of several pages is named in the library's list of forms, so a
  // host that offers the library's forms offers it as one.
  if (!report.multiPage.empty()) {
    auto list = std::find_if(members.begin(), members.end(),
                             [](const dvx::LibraryMember& e) { return e.name == dvx::kFormListMember; });
    if (list == members.end()) list = members.insert(members.end(), {dvx::kFormListMember, {}});
    std::string text(list->bytes.begin(), list->bytes.end());
    for (const auto& pages : report.multiPage) text = dvx::WithFormPages(text, pages);
    list->bytes.assign(text.begin(), text.end());
    written.push_back(dvx::kFormListMember);
  }
  if (int16_t error = dvx::WriteLibrary(path, members); error != 0)
    return Fail(path + ": " + std::string(dvx::ErrorMessage(error)));
  std::cout << PrintableText(path) << ": " << PrintableText(Listed(written)) << '\n';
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
                   "the form library (the extension becomes .DVK): created when missing, members of the same "
                   "names replaced")
      ->required();
  command->callback([&run, options] { run = [options] { return Build(*options); }; });
}

}  // namespace dvk
