/*
 * Converts names between the typed UTF-8 and the library's code page 437, derives member and file
 * names from them, and words errors for the terminal. A typed form passes through FormMemberName
 * first, and PictureMemberName then works on its result.
 */
#include "host/library_text.h"

#include <cstdio>

#include "device/cp437.h"
#include "device/files.h"
#include "device/whole_file.h"
#include "forms/ascii_case.h"
#include "forms/libfile.h"
#include "forms/library_name.h"

namespace dvk {

std::string PrintableText(std::string_view utf8) {
  std::string shown;
  shown.reserve(utf8.size());
  for (char c : utf8) {
    // Unsigned, so the bytes of a multi-byte UTF-8 character, all 0x80 or above, are not mistaken
    // for control codes and pass through unchanged.
    const auto code = static_cast<unsigned char>(c);
    if (code == 0) {
      shown += "\\0";
    } else if (code < 32 || code == 127) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
      shown += escaped;
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string TerminalText(std::string_view cp437) { return PrintableText(dvx::Cp437ToUtf8(cp437)); }

std::string LibraryErrorText(std::string_view library, std::string_view member, int16_t error) {
  if (error == dvx::error::MemberNotFound)
    return "no member " + TerminalText(member) + " in " + std::string(library);
  return std::string(library) + ": " + std::string(dvx::ErrorMessage(error));
}

std::string MemberName(std::string_view typed) { return dvx::Utf8ToCp437(typed); }

std::string FormMemberName(std::string_view typed) {
  std::string name = MemberName(typed);
  dvx::UpperCaseAscii(name);
  // Any dot counts as an extension: "orders" becomes ORDERS.FRM, while "orders.old" stays
  // ORDERS.OLD.
  if (name.find('.') == std::string::npos) name += ".FRM";
  return name;
}

std::string PictureMemberName(std::string_view formMember) {
  // Only the part after the last dot is replaced, so A.B.FRM gives A.B.PCX; a name without a dot
  // is kept whole and gets the extension added.
  return std::string(formMember.substr(0, formMember.rfind('.'))) + ".PCX";
}

std::string LibraryPath(std::string& library) {
  std::string file = dvx::LibraryFileName(library);
  if (file.empty()) return library + ": a library needs a name before its extension";
  library = dvx::MatchFileCase(file);
  return "";
}

std::string ResolveLibrary(std::string& library) {
  // From here on `library` holds the resolved file name, even when the check below fails.
  if (std::string problem = LibraryPath(library); !problem.empty()) return problem;
  if (std::string reason = dvx::InputFileProblem(library); !reason.empty()) return library + ": " + reason;
  return "";
}

}  // namespace dvk
