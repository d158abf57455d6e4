#pragma once
// The library's list of forms of several pages: a text member FORMS.LST,
// one line a form, naming its first member and then the members that
// follow it as pages, separated by blanks ("LOAN LOAN2"), without ".FRM".
// `dvk build` writes a line for each source of more than one page; a host
// that offers a library's forms (the server) reads it.
#include <string>
#include <string_view>
#include <vector>

namespace dvx {

inline constexpr const char* kFormListMember = "FORMS.LST";

// Each line's members, upper case, ".FRM" dropped; blank lines skipped.
std::vector<std::vector<std::string>> ParseFormList(std::string_view text);

// The list with the line of `pages` (pages.front() the form) put in place
// of the form's earlier line, or added at the end.
std::string WithFormPages(std::string_view text, const std::vector<std::string>& pages);

}  // namespace dvx
