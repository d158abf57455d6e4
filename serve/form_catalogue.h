#pragma once
// Which forms a library offers: every form member (.FRM) is a form of its
// own, unless the library's list of forms (forms/form_list.h) names it as a
// later page of another.
#include <string>
#include <vector>

#include "darvex/context.h"

namespace dvx {

struct CatalogueForm {
  std::string name;                // the first member without ".FRM", UTF-8
  std::vector<std::string> pages;  // every member, the first included, without ".FRM"
};

// The library's forms in directory order; false with `error` when the
// library cannot be read or holds no form.
bool ReadCatalogue(Context& ctx, const std::string& library, std::vector<CatalogueForm>& forms,
                   std::string& error);

// The form of that name (any case), or null.
const CatalogueForm* FindForm(const std::vector<CatalogueForm>& forms, const std::string& name);

}  // namespace dvx
