// dvk pack LIB FILE...: a new library holding the files as members, named
// by their base names in upper case, in the order given.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "device/cp437.h"
#include "device/files.h"
#include "device/whole_file.h"
#include "forms/ascii_case.h"
#include "forms/library_format.h"
#include "forms/library_writer.h"
#include "host/library_text.h"
#include "tools/dvk/arguments.h"
#include "tools/dvk/command.h"
#include "tools/dvk/output_file.h"

namespace dvk {
namespace {

// The order of files becomes the order of the members in the library.
struct PackOptions {
  std::string library;
  std::vector<std::string> files;
};

// Gathers every file in memory and writes the library in one call at the end, so a bad name, a
// duplicate or an unreadable file ends the command with the library as it was. Members of an
// existing library are not read or kept.
int Pack(const PackOptions& options) {
  std::string library = options.library;
  // Works on a copy because LibraryPath may change the path it is given; the later checks and the
  // write must use the changed one.
  if (std::string problem = LibraryPath(library); !problem.empty()) return Fail(problem);
  std::vector<dvx::LibraryMember> members;
  std::set<std::string> names;
  for (const std::string& path : options.files) {
    // Folders do not count towards the name, so a/logo.pcx and b/LOGO.PCX both become LOGO.PCX and
    // the second is refused.
    const std::string base = std::filesystem::path(path).filename().string();
    std::string name = MemberName(base);
    // The conversion drops what the page lacks; the member would be misnamed.
    if (dvx::Cp437ToUtf8(name) != base)
      return Fail(path + ": a member name holds characters code page 437 lacks");
    // Must come after the comparison above: base keeps its own case, so an upper-cased logo.pcx
    // would no longer match it.
    dvx::UpperCaseAscii(name);
    // Counts code page characters, one byte each, not UTF-8 bytes. INVOICE1.FRM has 12 and fits;
    // INVOICE12.FRM has 13 and does not.
    if (name.empty() || name.size() > dvx::kMemberNameSize)
      return Fail(path + ": a member name has 1 to 12 characters");
    if (!names.insert(name).second) return Fail(path + ": a second member named " + TerminalText(name));
    // The library is replaced whole, so a file that is itself the library must not be among its
    // members.
    if (std::string problem = OutputIsInput(library, {path}); !problem.empty()) return Fail(problem);
    dvx::LibraryMember member{name, {}};
    if (std::string reason = dvx::ReadInputFile(path, member.bytes); !reason.empty())
      return Fail(path + ": " + reason);
    members.push_back(std::move(member));
  }
  if (int16_t error = dvx::WriteLibrary(library, members))
    return Fail(library + ": " + std::string(dvx::ErrorMessage(error)));
  return 0;
}

}  // namespace

// Parsing only fills the options and sets run; the packing happens when run is called.
void AddPackCommand(CLI::App& app, Runner& run) {
  auto options = std::make_shared<PackOptions>();
  CLI::App* command =
      app.add_subcommand("pack", "write a new library holding the files as members (replaced whole)");
  AddLibraryArgument(*command, options->library);
  command->add_option("FILE", options->files, "the members, named by their base names in upper case")
      ->required();
  command->callback([&run, options] { run = [options] { return Pack(*options); }; });
}

}  // namespace dvk
