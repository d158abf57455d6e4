/*
 * Finds a library, loads one or more of its forms into a single array, and shows or checks the
 * picture that belongs to a form. Loading comes before showing, because ShowFormImage works on the
 * loaded fields. Each function reports failure as a message and success as "", so a caller passes
 * on the first text that is not empty. The library name is resolved on a local copy and the
 * caller's string stays as typed.
 */
#include "host/form_screen.h"

#include "forms/form_image.h"
#include "forms/libfile.h"
#include "forms/pcx_header.h"
#include "host/library_text.h"

namespace dvk {

std::string LoadForms(dvx::Context& ctx, const std::string& libraryName,
                      const std::vector<std::string>& forms, LoadedForm& loaded) {
  std::string file = libraryName;
  if (std::string problem = ResolveLibrary(file); !problem.empty()) return problem;
  // Each form's header and fields, sized first, then loaded in turn.
  std::vector<int16_t> counts;
  // Each form takes its field count plus one slot, and a negative count is taken as 0. Forms with
  // 12 and 5 fields need 13 + 6 = 19 slots, indexes 0 to 18, and the second starts at 13.
  size_t total = 0;
  for (const std::string& form : forms) {
    // Fresh copies for each form, so nothing a call does to its arguments carries over to the next
    // one.
    std::string library = file, member = FormMemberName(form);
    const int16_t count = dvx::FormFieldCount(ctx, library, member);
    counts.push_back(count);
    total += static_cast<size_t>(std::max<int16_t>(count, 0)) + 1;
  }
  // Whatever the caller's LoadedForm held before is replaced. If a later form fails to load, the
  // forms before it remain in the array.
  loaded.fields.assign(total, dvx::FieldDef{});
  loaded.values = dvx::FormValues(static_cast<int>(total) - 1);
  int start = 0;
  for (size_t i = 0; i < forms.size(); ++i) {
    std::string library = file, member = FormMemberName(forms[i]);
    int16_t error = 0;
    dvx::LoadForm(ctx, library, member, start, loaded.fields, loaded.values, error);
    if (error == dvx::error::MemberNotFound)
      return "no form " + TerminalText(member.substr(0, member.rfind('.'))) + " in " + file;
    if (error != 0) return LibraryErrorText(library, member, error);
    // Must advance by the same amount as was added to the total above, or forms would overlap or
    // run past the array.
    start += std::max<int16_t>(counts[i], 0) + 1;
  }
  return "";
}

namespace {

// The picture member's bytes; "" or the message for a library error. A
// member cut short by the library's own end is what it holds.
std::string ReadPicture(dvx::FormsContext& ctx, std::string& library, std::string& image,
                        std::vector<uint8_t>& bytes) {
  int16_t error = 0;
  dvx::ReadMember(ctx, library, image, bytes, error);
  // Reading past the library's end is let through with the bytes that were there, so that
  // FormPictureFileRefusal can judge them.
  if (error != 0 && error != dvx::error::InputPastEnd) return LibraryErrorText(library, image, error);
  return "";
}

}  // namespace

std::string ShowLoadedPicture(dvx::FormsContext& ctx, const std::string& libraryName,
                              const std::string& typedForm, dvx::FieldDefs& fields, dvx::Adapter adapter) {
  std::string library = libraryName;
  if (std::string problem = ResolveLibrary(library); !problem.empty()) return problem;
  const std::string member = FormMemberName(typedForm);
  // The name without its extension, used only in messages.
  const std::string form = member.substr(0, member.rfind('.'));
  std::string image = PictureMemberName(member);
  int16_t top = 0, page = 0, error = 0;
  dvx::ShowFormImage(ctx, library, image, fields, top, 0, page, error);
  switch (error) {
    case 0:
      return "";
    case dvx::error::MemberNotFound:
      return "no picture " + TerminalText(image) + " for " + TerminalText(form) + " in " + library +
             " (a later page of a form has none: it shows on its first page's picture)";
    case dvx::error::MonitorCannotShowForm:
      return "the " + std::string(dvx::AdapterName(adapter)) + " adapter cannot show " + TerminalText(form);
    // The error code alone does not say what is wrong, so the member is read again and its bytes
    // examined for a reason; the general wording serves when none is found.
    case dvx::error::PictureUnreadable: {
      std::vector<uint8_t> bytes;
      if (std::string problem = ReadPicture(ctx, library, image, bytes); !problem.empty()) return problem;
      const std::string refusal = dvx::FormPictureFileRefusal(bytes);
      return TerminalText(image) + " in " + library + " " + (refusal.empty() ? "is unreadable" : refusal);
    }
    default:
      return LibraryErrorText(library, image, error);
  }
}

std::string ShowFormPicture(dvx::Context& ctx, const std::string& library, const std::string& form,
                            dvx::Adapter adapter) {
  LoadedForm loaded;
  std::string error = LoadForms(ctx, library, {form}, loaded);
  // The picture is attempted only when the form loaded, as it needs the form's fields.
  return error.empty() ? ShowLoadedPicture(ctx, library, form, loaded.fields, adapter) : error;
}

std::string PictureCheck(dvx::Context& ctx, const std::string& libraryName, const std::string& form,
                         std::string& note) {
  std::string library = libraryName, image = PictureMemberName(FormMemberName(form));
  std::vector<uint8_t> bytes;
  if (std::string problem = ReadPicture(ctx, library, image, bytes); !problem.empty()) return problem;
  const std::string where = TerminalText(image) + " in " + library + " ";
  // The fixed-size span below needs at least a whole header, so shorter bytes skip the note and go
  // straight to the refusal test.
  if (bytes.size() >= dvx::kPcxHeaderSize) {
    std::string said =
        dvx::FormPictureNote(dvx::DecodePcxHeader(std::span(bytes).first<dvx::kPcxHeaderSize>()));
    // The note is written only when there is something to say and is never cleared here, so the
    // caller should pass in an empty one. It can be set even when a refusal is returned.
    if (!said.empty()) note = where + said;
  }
  const std::string refusal = dvx::FormPictureFileRefusal(bytes);
  return refusal.empty() ? "" : where + refusal;
}

}  // namespace dvk
