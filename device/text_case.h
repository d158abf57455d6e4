#pragma once
// Letter case in texts: only a to z have a case; every other code page 437
// byte stays as it is. Here at the bottom so that both the value conversions
// and the controls can use them.
#include <string>

namespace dvx {

// Raises each letter a to z that starts the text or follows a blank; a
// letter after a hyphen or a point stays as it is.
void CapitalizeWords(std::string& text);

// Letters a to z raised, every other byte kept.
void UpperCase(std::string& text);

}  // namespace dvx
