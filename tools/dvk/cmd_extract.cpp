// dvk extract LIB MEMBER [-o FILE]: the member's bytes on standard output or
// in FILE. The member's name is never made into a path.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "darvex/context.h"
#include "device/files.h"
#include "forms/ascii_case.h"
#include "forms/libfile.h"
#include "host/library_text.h"
#include "tools/dvk/arguments.h"
#include "tools/dvk/command.h"
#include "tools/dvk/output_file.h"

namespace dvk {
namespace {

struct ExtractOptions {
  std::string library;
  std::string member;
  std::string output;
};

int Extract(const ExtractOptions& options) {
  dvx::Context ctx;
  std::string library = options.library;
  if (std::string problem = ResolveLibrary(library); !problem.empty()) return Fail(problem);
  if (!options.output.empty()) {
    if (std::string problem = OutputIsInput(options.output, {library}); !problem.empty())
      return Fail(problem);
  }
  std::string member = MemberName(options.member);
  std::vector<uint8_t> bytes;
  int16_t error = 0;
  // A form member gives what loading reads, so that packed again it loads the same.
  std::string upper = member;
  dvx::UpperCaseAscii(upper);
  if (upper.ends_with(".FRM")) {
    dvx::ReadFormMemberBytes(ctx, library, member, bytes, error);
  } else {
    dvx::ReadMember(ctx, library, member, bytes, error);
  }
  // A member that runs past the end of the file still gives what is there.
  if (error != 0 && error != dvx::error::InputPastEnd) return Fail(LibraryErrorText(library, member, error));
  const auto* data = reinterpret_cast<const char*>(bytes.data());
  const auto size = static_cast<std::streamsize>(bytes.size());
  if (options.output.empty()) {
    std::cout.write(data, size);
    std::cout.flush();
    if (!std::cout)
      return Fail("standard output: " + std::string(dvx::ErrorMessage(dvx::error::DeviceIoError)));
  } else {
    if (std::string problem = WriteOutput(options.output, bytes); !problem.empty()) return Fail(problem);
  }
  if (error != 0) return Fail(LibraryErrorText(library, member, error));
  return 0;
}

}  // namespace

void AddExtractCommand(CLI::App& app, Runner& run) {
  auto options = std::make_shared<ExtractOptions>();
  CLI::App* command = app.add_subcommand("extract", "write a member's bytes to standard output or a file");
  AddLibraryArgument(*command, options->library);
  command->add_option("MEMBER", options->member, "the member's name, such as INVOICE.PCX (any case)")
      ->required();
  command->add_option("-o,--output", options->output, "the file to write instead of standard output");
  command->callback([&run, options] { run = [options] { return Extract(*options); }; });
}

}  // namespace dvk
