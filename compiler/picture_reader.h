#pragma once
// Reading the picture part of a form source: [picture] (background, base
// picture, palette, whether control fields get their looks) and the
// [[draw]] steps in order.
#include <toml++/toml.h>

#include "compiled_form.h"
#include "source_errors.h"

namespace dvx {

void ReadPicture(const toml::table& root, PictureSource& picture, SourceErrors& errors);

}  // namespace dvx
