#pragma once
// dvk run of form sources: they are compiled in memory and the members
// they make written as one library in a private temporary folder (never
// beside the sources), which the run loads as it loads any library, and
// which is made anew on every reload. The folder goes with the object.
#include <string>
#include <vector>

#include "forms/library_writer.h"

namespace dvk {

// Whether a path names a form source (NAME.form.toml) rather than a library.
bool IsFormSource(const std::string& path);

// What compiling sources said besides the members.
struct CompileReport {
  std::vector<std::string> messages;  // every mistake, "FILE:LINE: reason"
  std::vector<std::string> warnings;  // what is allowed but likely wrong
  std::vector<std::string> mistaken;  // the sources the messages are for
  // Each source's form members, where it makes more than one page.
  std::vector<std::vector<std::string>> multiPage;
};

// Compiles the sources into the members they make, in order: true, or
// false with every mistake in the report, a member two sources make among
// them.
bool CompileSources(const std::vector<std::string>& sources, std::vector<dvx::LibraryMember>& members,
                    CompileReport& report);

class SourceLibrary {
 public:
  SourceLibrary() = default;
  SourceLibrary(const SourceLibrary&) = delete;
  SourceLibrary& operator=(const SourceLibrary&) = delete;
  ~SourceLibrary();

  // Compiles the sources into the library: true, or false with every
  // mistake as "FILE:LINE: reason" (or what kept the library from being
  // written) and the library left as it was.
  bool Build(const std::vector<std::string>& sources, std::vector<std::string>& messages);

  const std::string& Library() const { return library_; }
  // The first source's first page, and every further page of the sources
  // in order, as dvk run's FORM and PAGE.
  const std::string& Form() const { return form_; }
  const std::vector<std::string>& Pages() const { return pages_; }

 private:
  std::string folder_;
  std::string library_;
  std::string form_;
  std::vector<std::string> pages_;
};

}  // namespace dvk
