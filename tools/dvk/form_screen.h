#pragma once
// Loading a form and showing its picture as a host does before it edits the
// form: the work of every dvk command that puts a form on the screen.
#include <string>

#include "darvex/context.h"

namespace dvk {

// Loads FORM (the name without an extension) of the library and shows its
// picture on ctx's display, set up for `adapter` (SetUpAdapter). Returns ""
// or the message for "dvk: ": no such form or picture, an adapter that
// cannot show it, an unreadable picture, a library error.
std::string ShowFormPicture(dvx::Context& ctx, const std::string& library, const std::string& form,
                            dvx::Adapter adapter);

}  // namespace dvk
