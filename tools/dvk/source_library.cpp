/*
 * Turns form sources into a library file that a run can load. CompileSources gathers the members
 * of the sources and reports the mistakes; Build calls it, writes the members into a temporary
 * folder made when first needed, and then notes which forms the library holds. Later builds reuse
 * the folder, and the destructor removes it.
 */
#include "tools/dvk/source_library.h"

#include <cstdlib>
#include <filesystem>
#include <map>

#include "compiler/form_compiler.h"
#include "device/files.h"

namespace dvk {
namespace {

constexpr std::string_view kSourceExtension = ".form.toml";

std::string TemporaryFolder(std::string& error) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/dvk-run-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    error = pattern + ": " + std::string(dvx::ErrorMessage(dvx::ErrorNumberOfErrno(errno, pattern)));
    return "";
  }
  return pattern;
}

}  // namespace

bool IsFormSource(const std::string& path) { return path.ends_with(kSourceExtension); }

SourceLibrary::~SourceLibrary() {
  // With an error_code, remove_all reports a failure instead of throwing, which in a destructor
  // would end the program.
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

bool CompileSources(const std::vector<std::string>& sources, std::vector<dvx::LibraryMember>& members,
                    CompileReport& report) {
  std::map<std::string, std::string> madeBy;  // member name -> source
  for (const std::string& source : sources) {
    // Both lists grow from source to source; these marks tell which members and messages belong to
    // this one.
    const size_t first = members.size(), said = report.messages.size();
    if (dvx::CompileFormFile(source, members, report.messages, &report.warnings)) {
      std::vector<std::string> pages;
      for (size_t i = first; i < members.size(); ++i) {
        // emplace keeps the first source of a name, so the message about a later one can name it.
        auto [it, fresh] = madeBy.emplace(members[i].name, source);
        if (!fresh)
          report.messages.push_back(source + ": " + members[i].name + " is also made by " + it->second);
        if (members[i].name.ends_with(".FRM")) pages.push_back(members[i].name);
      }
      if (pages.size() > 1) report.multiPage.push_back(std::move(pages));
    }
    if (report.messages.size() > said) report.mistaken.push_back(source);
  }
  return report.messages.empty();
}

bool SourceLibrary::Build(const std::vector<std::string>& sources, std::vector<std::string>& messages) {
  std::vector<dvx::LibraryMember> members;
  CompileReport report;
  const bool compiled = CompileSources(sources, members, report);
  messages.insert(messages.end(), report.messages.begin(), report.messages.end());
  if (!compiled) return false;
  std::string error;
  if (folder_.empty() && (folder_ = TemporaryFolder(error)).empty()) {
    messages.push_back(error);
    return false;
  }
  const std::string library = folder_ + "/SOURCES.DVK";
  if (int16_t code = dvx::WriteLibrary(library, members); code != 0) {
    messages.push_back(library + ": " + std::string(dvx::ErrorMessage(code)));
    return false;
  }
  // Reached only once the library is written, so a failed Build leaves the earlier path, form and
  // pages in place. Members A.FRM, B.FRM and C.FRM give the form A.FRM and the pages B.FRM and
  // C.FRM.
  library_ = library;
  form_.clear();
  pages_.clear();
  for (const dvx::LibraryMember& m : members) {
    if (!m.name.ends_with(".FRM")) continue;
    if (form_.empty()) {
      form_ = m.name;
    } else {
      pages_.push_back(m.name);
    }
  }
  return true;
}

}  // namespace dvk
