#pragma once
// Drawing a form's picture with the engine's own services into an emulated
// display set to the form's screen, and reading it back as a PCX member.
#include <cstdint>
#include <string>
#include <vector>

#include "compiled_form.h"
#include "source_errors.h"

namespace dvx {

// The PCX member of the form's picture. `sourceDir` is where a base picture
// named in the source is looked for. A base PCX that the source draws
// nothing over (no background, steps, looks or palette) is taken byte for
// byte, so a picture keeps its exact file through a decompile and rebuild.
bool DrawFormPicture(const CompiledForm& form, const std::string& sourceDir, std::vector<uint8_t>& pcx,
                     SourceErrors& errors);

}  // namespace dvx
