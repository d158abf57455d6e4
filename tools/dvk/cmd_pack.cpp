// dvk pack LIB FILE...: a new library holding the files as members, named
// by their base names in upper case, in the order given.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "darvex/context.h"
#include "device/cp437.h"
#include "device/files.h"
#include "forms/ascii_case.h"
#include "forms/library_format.h"
#include "forms/library_writer.h"
#include "tools/dvk/command.h"
#include "tools/dvk/library_text.h"

namespace dvk {
namespace {

struct PackOptions {
  std::string library;
  std::vector<std::string> files;
};

// The whole file through the engine's file services, so that failures read
// as the engine's error messages. Returns 0 or the error number.
int16_t ReadWholeFile(dvx::DeviceContext& ctx, const std::string& path, std::vector<uint8_t>& bytes) {
  int16_t handle;
  dvx::OpenFile(ctx, path, handle);
  if (dvx::FileErrorFlag(ctx)) return dvx::FileErrorNumber(ctx);
  bytes.assign(static_cast<size_t>(dvx::FileLength(ctx, handle)), 0);
  int16_t error = dvx::FileErrorNumber(ctx);
  if (error == 0 && !bytes.empty()) {
    dvx::ReadFarBlock(ctx, handle, bytes);
    error = dvx::FileErrorNumber(ctx);
  }
  dvx::CloseFile(ctx, handle);
  return error;
}

int Pack(const PackOptions& options) {
  dvx::Context ctx;
  std::vector<dvx::LibraryMember> members;
  std::set<std::string> names;
  for (const std::string& path : options.files) {
    const std::string base = std::filesystem::path(path).filename().string();
    std::string name = MemberName(base);
    // The conversion drops what the page lacks; the member would be misnamed.
    if (dvx::Cp437ToUtf8(name) != base)
      return Fail(path + ": a member name holds characters code page 437 lacks");
    dvx::UpperCaseAscii(name);
    if (name.empty() || name.size() > dvx::kMemberNameSize)
      return Fail(path + ": a member name has 1 to 12 characters");
    if (!names.insert(name).second) return Fail(path + ": a second member named " + TerminalText(name));
    dvx::LibraryMember member{name, {}};
    if (int16_t error = ReadWholeFile(ctx, path, member.bytes))
      return Fail(path + ": " + std::string(dvx::ErrorMessage(error)));
    members.push_back(std::move(member));
  }
  if (int16_t error = dvx::WriteLibrary(options.library, members))
    return Fail(options.library + ": " + std::string(dvx::ErrorMessage(error)));
  return 0;
}

}  // namespace

void AddPackCommand(CLI::App& app, Runner& run) {
  auto options = std::make_shared<PackOptions>();
  CLI::App* command = app.add_subcommand("pack", "write a new library holding the files as members");
  command
      ->add_option("LIB", options->library, "the library to write (replaced whole, under exactly this name)")
      ->required();
  command->add_option("FILE", options->files, "the members, named by their base names in upper case")
      ->required();
  command->callback([&run, options] { run = [options] { return Pack(*options); }; });
}

}  // namespace dvk
