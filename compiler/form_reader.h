#pragma once
// Reading a whole form source: the TOML text to a CompiledForm, with every
// mistake of every table reported, then the checks that look across fields.
#include <string_view>

#include "compiled_form.h"
#include "source_errors.h"

namespace dvx {

// False when the source has any mistake; `errors` then lists them all.
bool ReadFormSource(std::string_view text, CompiledForm& form, SourceErrors& errors);

// The ScreenMode words a source names as "ega" and "vga"; 0 is "any".
namespace screen_mode {
inline constexpr int16_t Ega = 5;
inline constexpr int16_t Vga = 8;
}  // namespace screen_mode

// The screen a form is drawn and checked on, from its header words.
FormScreen ScreenOf(int16_t screenMode, int16_t charHeight);

// A CharHeight the screen's text cells can have: 0 or 8 on any screen, 14
// only on EGA, 16 only on VGA.
bool CharHeightFits(int16_t screenMode, int16_t charHeight);

}  // namespace dvx
