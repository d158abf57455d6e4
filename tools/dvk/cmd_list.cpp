// dvk list LIB: one line per directory entry, in directory order: the
// member's name, its size and its offset in bytes.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "darvex/context.h"
#include "forms/libfile.h"
#include "forms/library_format.h"
#include "host/library_text.h"
#include "tools/dvk/arguments.h"
#include "tools/dvk/command.h"

namespace dvk {
namespace {

int List(const std::string& libraryArgument) {
  dvx::Context ctx;
  std::string library = libraryArgument;
  if (std::string problem = ResolveLibrary(library); !problem.empty()) return Fail(problem);
  std::vector<dvx::DirectoryEntry> entries;
  int16_t error = 0;
  dvx::ReadLibraryDirectory(ctx, library, entries, error);
  // A damaged directory still shows the entries before the damage.
  for (const dvx::DirectoryEntry& e : entries) {
    std::string name = TerminalText(e.name);
    // Pad by characters, not UTF-8 bytes; a NUL shows as two.
    size_t width = e.name.size() + static_cast<size_t>(std::count(e.name.begin(), e.name.end(), '\0'));
    name.append(width < 12 ? 12 - width : 0, ' ');
    char numbers[40];
    std::snprintf(numbers, sizeof numbers, " %10d %10d", e.size, e.offset);
    std::cout << name << numbers << '\n';
  }
  if (error != 0) return Fail(LibraryErrorText(library, "", error));
  // Entries that lie outside the file: a damaged library, or no library.
  std::error_code ec;
  const auto length = static_cast<int64_t>(std::filesystem::file_size(library, ec));
  const int64_t dataStart = dvx::kEntryCountSize + dvx::kDirectoryEntrySize * int64_t(entries.size());
  size_t outside = 0;
  const dvx::DirectoryEntry* first = nullptr;
  for (const dvx::DirectoryEntry& e : entries) {
    if (e.size >= 0 && e.offset >= dataStart && int64_t{e.offset} + e.size <= length) continue;
    if (outside++ == 0) first = &e;
  }
  if (outside != 0)
    return Fail(library + " is damaged or no library: " + std::to_string(outside) + " of its " +
                std::to_string(entries.size()) + " entries point past its " + std::to_string(length) +
                " bytes or into its directory (the first: " + TerminalText(first->name) + ")");
  return 0;
}

}  // namespace

void AddListCommand(CLI::App& app, Runner& run) {
  auto library = std::make_shared<std::string>();
  CLI::App* command = app.add_subcommand("list", "list the members of a library: name, size and offset");
  AddLibraryArgument(*command, *library);
  command->callback([&run, library] { run = [library] { return List(*library); }; });
}

}  // namespace dvk
