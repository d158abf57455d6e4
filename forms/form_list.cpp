/*
 * Parses the list into rows of normalized names and rebuilds it from those rows, so an update also
 * normalizes the lines it leaves in place.
 */
#include "forms/form_list.h"

#include <sstream>

#include "forms/ascii_case.h"

namespace dvx {
namespace {

std::string PageName(std::string name) {
  UpperCaseAscii(name);
  // Upper-casing first lets "Intake2.frm" lose its extension too, giving INTAKE2.
  if (name.ends_with(".FRM")) name.resize(name.size() - 4);
  return name;
}

}  // namespace

std::vector<std::vector<std::string>> ParseFormList(std::string_view text) {
  std::vector<std::vector<std::string>> forms;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    // Extraction skips the CR that getline leaves, so CR LF and LF line ends parse alike.
    std::istringstream words(line);
    std::vector<std::string> pages;
    for (std::string w; words >> w;) pages.push_back(PageName(w));
    if (!pages.empty()) forms.push_back(std::move(pages));
  }
  return forms;
}

std::string WithFormPages(std::string_view text, const std::vector<std::string>& pages) {
  std::vector<std::vector<std::string>> forms = ParseFormList(text);
  std::vector<std::string> line;
  for (const std::string& p : pages) line.push_back(PageName(p));
  bool replaced = false;
  for (auto& f : forms) {
    // Parsed rows have a first name; `pages` must have one as well.
    if (f.front() != line.front()) continue;
    f = line;
    replaced = true;
  }
  if (!replaced) forms.push_back(line);
  std::string out;
  for (const auto& f : forms) {
    for (size_t i = 0; i < f.size(); ++i) out += (i == 0 ? "" : " ") + f[i];
    out += "\r\n";
  }
  return out;
}

}  // namespace dvx
