/*
 * Turns a library name into the path to open, in two independent steps. LibraryFileName works on
 * the text alone, while MatchFileCase asks the file system and may swap in the spelling of an
 * entry it finds.
 */
#include "forms/library_name.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "forms/ascii_case.h"

namespace dvx {
namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

}  // namespace

std::string LibraryFileName(std::string_view library) {
  size_t slash = library.find_last_of('/');
  size_t base = slash == std::string_view::npos ? 0 : slash + 1;
  size_t dot = library.rfind('.');
  // A dot before `base` belongs to a directory: in "my.forms/demo" it is at 2 and `base` is 9, so
  // nothing is cut.
  if (dot == std::string_view::npos || dot < base) dot = library.size();
  if (dot == base) return "";
  return std::string(library.substr(0, dot)) + ".DVK";
}

std::string MatchFileCase(const std::string& path) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) == 0) return path;
  size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  std::string_view base =
      slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return path;
  std::optional<std::string> best;
  while (dirent* e = ::readdir(d)) {
    std::string_view entry = e->d_name;
    // readdir promises no order, so keeping the smallest match makes the choice repeatable.
    if (EqualIgnoringCase(entry, base) && (!best || entry < *best)) best = std::string(entry);
  }
  ::closedir(d);
  if (!best) return path;
  return slash == std::string::npos ? *best : path.substr(0, slash + 1) + *best;
}

}  // namespace dvx
