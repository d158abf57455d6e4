/*
 * Builds the list of forms a library offers, joining those that its form list names as pages of
 * one form. Member names are compared in the library's own character set and converted to UTF-8
 * only on the way out. FindForm then looks a form up by name in the finished list.
 */
#include "serve/form_catalogue.h"

#include <algorithm>
#include <set>

#include "device/cp437.h"
#include "forms/ascii_case.h"
#include "forms/form_list.h"
#include "forms/libfile.h"
#include "host/library_text.h"

namespace dvx {
namespace {

std::string Upper(std::string text) {
  UpperCaseAscii(text);
  return text;
}

// Cuts at the last dot, so "A.B.FRM" gives "A.B".
std::string WithoutExtension(const std::string& member) { return member.substr(0, member.rfind('.')); }

}  // namespace

bool ReadCatalogue(Context& ctx, const std::string& library, std::vector<CatalogueForm>& forms,
                   std::string& error) {
  std::string file = library;
  if (error = dvk::ResolveLibrary(file); !error.empty()) return false;
  std::vector<DirectoryEntry> entries;
  int16_t code = 0;
  ReadLibraryDirectory(ctx, file, entries, code);
  if (code != 0) {
    error = dvk::LibraryErrorText(file, "", code);
    return false;
  }
  std::vector<std::string> members;
  for (const DirectoryEntry& e : entries)
    if (Upper(e.name).ends_with(".FRM")) members.push_back(Upper(WithoutExtension(e.name)));

  // The page lists, when the library has them.
  std::string listName = kFormListMember;
  std::vector<uint8_t> bytes;
  ReadMember(ctx, file, listName, bytes, code);
  std::vector<std::vector<std::string>> lists;
  std::set<std::string> laterPages;
  // With any other code `lists` stays empty and each form stands alone with itself as its one
  // page.
  if (code == 0)
    lists = ParseFormList(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  for (const auto& pages : lists) {
    for (const std::string& w : pages) {
      if (std::find(members.begin(), members.end(), w) != members.end()) continue;
      error = std::string(kFormListMember) + " in " + file + " names " + dvk::TerminalText(w) +
              ", which is no form of the library";
      return false;
    }
    // This and front() below need each list to hold at least one page.
    laterPages.insert(pages.begin() + 1, pages.end());
  }
  // Cleared only now, so the failures above leave the caller's list as it was.
  forms.clear();
  for (const std::string& m : members) {
    // With members A, B and C and the list A, B, the result is A with pages A and B, and C with
    // page C.
    if (laterPages.contains(m)) continue;
    auto list = std::find_if(lists.begin(), lists.end(), [&](const auto& l) { return l.front() == m; });
    CatalogueForm form{Cp437ToUtf8(m), {}};
    for (const std::string& p : list != lists.end() ? *list : std::vector<std::string>{m})
      form.pages.push_back(Cp437ToUtf8(p));
    forms.push_back(std::move(form));
  }
  if (forms.empty()) {
    error = file + " holds no form";
    return false;
  }
  return true;
}

// The result points into `forms` and holds only until that vector changes; null means no such
// form.
const CatalogueForm* FindForm(const std::vector<CatalogueForm>& forms, const std::string& name) {
  const std::string wanted = Upper(name);
  for (const CatalogueForm& f : forms)
    if (Upper(f.name) == wanted) return &f;
  return nullptr;
}

}  // namespace dvx
