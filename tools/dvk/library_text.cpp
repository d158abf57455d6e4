#include "tools/dvk/library_text.h"

#include "device/cp437.h"
#include "device/files.h"
#include "forms/libfile.h"

namespace dvk {

std::string TerminalText(std::string_view cp437) {
  std::string shown;
  size_t from = 0;
  for (size_t nul = cp437.find('\0'); nul != std::string_view::npos; nul = cp437.find('\0', from)) {
    shown += dvx::Cp437ToUtf8(cp437.substr(from, nul - from)) + "\\0";
    from = nul + 1;
  }
  return shown + dvx::Cp437ToUtf8(cp437.substr(from));
}

std::string LibraryErrorText(std::string_view library, std::string_view member, int16_t error) {
  if (error == dvx::error::MemberNotFound)
    return "no member " + TerminalText(member) + " in " + std::string(library);
  return std::string(library) + ": " + std::string(dvx::ErrorMessage(error));
}

std::string MemberName(std::string_view typed) { return dvx::Utf8ToCp437(typed); }

}  // namespace dvk
